// Draws the card pictures for project1: three sheets of 18 faces with a file of their
// Slovak names each, the card back, one preview card per set and the application icon
// in several sizes. The sheets, the back and the previews are drawn twice: at 100-pixel
// tiles and, for screens of twice the density, at 200-pixel tiles as name@2x.bmp, the
// same drawing with every coordinate doubled.
//
//   cardart DATA_DIR NOTO_EMOJI_DIR
//
// It prints the two faces of each set that look most alike, and refuses to write a set
// whose closest pair are near-duplicates or whose named animals are too pale on their sky.
//
// Pictures come from the Noto Emoji artwork as SVG (NOTO_EMOJI_DIR holds the icon set's
// icons.json and chars.json, as the npm package @iconify-json/noto ships them), drawn by
// rsvg-convert; names come from DejaVu Sans Bold, loaded from its Debian path so the output
// never depends on fontconfig's choice. Nothing random or time dependent goes in, so every
// run writes the same bytes.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRadialGradient>
#include <QStringList>

#include "likeness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

constexpr int Tile = 100;
constexpr int TilesPerSheet = 18;

const char *const NameFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Pixel size at which an emoji's SVG is drawn before it is scaled down to its place on a
// tile: over twice the largest picture on a 200-pixel tile.
constexpr int EmojiPixelSize = 512;

struct Subject {
    const char *emoji; // UTF-8, a single code point or a ZWJ sequence
    const char *name;  // Slovak name: printed on set 3, read aloud on every set
};
using Faces = std::array<Subject, TilesPerSheet>;

// Set 1: whole-body animals whose outline alone gives them away, none of them carrying
// anything (a harness or a saddle turns into a stray loop in black).
const Faces Silhouettes = {{
    {"🦆", "Kačica"},
    {"🦒", "Žirafa"},
    {"🐈", "Mačka"},
    {"🐎", "Kôň"},
    {"🐇", "Zajac"},
    {"🐿", "Veverička"},
    {"🦖", "Tyranosaurus"},
    {"🐓", "Kohút"},
    {"🦋", "Motýľ"},
    {"🦀", "Krab"},
    {"🦘", "Klokan"},
    {"🦩", "Plameniak"},
    {"🦇", "Netopier"},
    {"🐬", "Delfín"},
    {"🦂", "Škorpión"},
    {"🐜", "Mravec"},
    {"🦔", "Ježko"},
    {"🐧", "Tučniak"},
}};

// Set 2: heads in colour, each on a ground of its own colour chosen to stand apart
// from the animal, so that the colour alone already narrows the search.
struct Head {
    Subject subject;
    QRgb ground;
};
const std::array<Head, TilesPerSheet> Heads = {{
    {{"🐶", "Pes"}, 0x1e63d6},
    {{"🐱", "Mačka"}, 0x7e57c2},
    {{"🐰", "Zajac"}, 0x43a047},
    {{"🦊", "Líška"}, 0x00897b},
    {{"🐻", "Medveď"}, 0xfdd835},
    {{"🐼", "Panda"}, 0xe53935},
    {{"🦁", "Lev"}, 0x4fc3f7},
    {{"🐮", "Krava"}, 0xc0e040},
    {{"🐷", "Prasa"}, 0x1a237e},
    {{"🐸", "Žaba"}, 0xf8a5c2},
    {{"🐔", "Sliepka"}, 0x8d5524},
    {{"🐴", "Kôň"}, 0x263238},
    {{"🦓", "Zebra"}, 0xfb8c00},
    {{"🫎", "Los"}, 0xf5f5f5},
    {{"🐙", "Chobotnica"}, 0xb2f0d8},
    {{"🐦", "Vták"}, 0x9e9e9e},
    {{"🦉", "Sova"}, 0xc5b3f0},
    {{"🐭", "Myš"}, 0xd81b90},
}};

// Set 3: whole animals with their names, each in colours of its own.
const Faces Named = {{
    {"🦒", "Žirafa"},
    {"🦔", "Ježko"},
    {"🐘", "Slon"},
    {"🐧", "Tučniak"},
    {"🐒", "Opica"},
    {"🐟", "Ryba"},
    {"🦕", "Dinosaurus"},
    {"🦋", "Motýľ"},
    {"🐖", "Prasa"},
    {"🪼", "Medúza"},
    {"🐞", "Lienka"},
    {"🐝", "Včela"},
    {"🐓", "Kohút"},
    {"🦚", "Páv"},
    {"🦆", "Kačica"},
    {"🦍", "Gorila"},
    {"🐎", "Kôň"},
    {"🐍", "Had"},
}};

[[noreturn]] void fail(const QString &message) {
    std::fprintf(stderr, "cardart: %s\n", qPrintable(message));
    std::exit(1);
}

QString loadFont(const char *path) {
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(path));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty())
        fail(QStringLiteral("cannot load font %1").arg(path));
    return families.first();
}

QFont exactFont(const QString &family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    // A missing glyph must stay missing (and be caught) rather than come from another font.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont boldFont(const QString &family, int pixelSize) {
    QFont font = exactFont(family, pixelSize);
    font.setWeight(QFont::Bold);
    return font;
}

// Smallest rectangle holding every pixel with noticeable alpha.
QRect opaqueBounds(const QImage &image) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The Noto Emoji artwork as SVG, looked up by code point.
class EmojiSource {
public:
    explicit EmojiSource(const QDir &dir)
        : icons_(readJson(dir.filePath(QStringLiteral("icons.json")))),
          chars_(readJson(dir.filePath(QStringLiteral("chars.json")))) {}

    // The SVG document of one emoji, a single code point (a variation selector is ignored).
    QByteArray svg(const QString &text) const {
        QStringList points;
        for (const char32_t c : text.toUcs4())
            if (c != 0xfe0f)
                points << QString::number(uint(c), 16);
        const QString key = points.join(QLatin1Char('-'));
        QString name = chars_.value(key).toString();
        const QJsonObject icons = icons_.value(QStringLiteral("icons")).toObject();
        const QJsonObject aliases = icons_.value(QStringLiteral("aliases")).toObject();
        if (!icons.contains(name) && aliases.contains(name))
            name = aliases.value(name).toObject().value(QStringLiteral("parent")).toString();
        const QJsonObject icon = icons.value(name).toObject();
        if (name.isEmpty() || icon.isEmpty())
            fail(QStringLiteral("emoji %1 (U+%2) is missing from the artwork").arg(text, key));
        const auto side = [&](const char *what) {
            return icon.value(QLatin1String(what))
                .toInt(icons_.value(QLatin1String(what)).toInt(16));
        };
        return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                              "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                              "viewBox=\"0 0 %1 %2\">%3</svg>")
            .arg(side("width"))
            .arg(side("height"))
            .arg(icon.value(QStringLiteral("body")).toString())
            .toUtf8();
    }

private:
    static QJsonObject readJson(const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read %1").arg(path));
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (!document.isObject())
            fail(QStringLiteral("%1 is no JSON object").arg(path));
        return document.object();
    }

    QJsonObject icons_;
    QJsonObject chars_;
};

// One emoji on a transparent canvas, cropped to its visible pixels.
QImage renderEmoji(const EmojiSource &source, const char *emoji) {
    const QString text = QString::fromUtf8(emoji);
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"),
               {QStringLiteral("--width=%1").arg(EmojiPixelSize),
                QStringLiteral("--height=%1").arg(EmojiPixelSize), QStringLiteral("--format=png")});
    rsvg.write(source.svg(text));
    rsvg.closeWriteChannel();
    if (!rsvg.waitForFinished(60000) || rsvg.exitStatus() != QProcess::NormalExit ||
        rsvg.exitCode() != 0)
        fail(QStringLiteral("rsvg-convert could not draw %1: %2")
                 .arg(text, QString::fromLocal8Bit(rsvg.readAllStandardError())));
    const QImage canvas = QImage::fromData(rsvg.readAllStandardOutput(), "PNG")
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect bounds = opaqueBounds(canvas);
    if (bounds.isEmpty())
        fail(QStringLiteral("emoji %1 drew nothing").arg(text));
    return canvas.copy(bounds);
}

// The same shape in one flat colour, keeping the soft edges.
QImage flatten(const QImage &image, QColor colour) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = qAlpha(line[x]);
            line[x] =
                qRgba(colour.red() * a / 255, colour.green() * a / 255, colour.blue() * a / 255, a);
        }
    }
    return out;
}

// Draws the picture as large as it fits into box, centred, keeping its proportions.
// Scaling happens in one smooth step to the device's own pixels, so small tiles stay
// sharp and a 2x tile gets twice the pixels of the picture, not the 1x ones doubled.
QRectF drawFitted(QPainter &p, const QImage &picture, const QRectF &box) {
    const qreal scale = p.device()->devicePixelRatioF();
    const QSize size = picture.size().scaled((box.size() * scale).toSize(), Qt::KeepAspectRatio);
    QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(scale);
    const QSizeF placed = QSizeF(size) / scale;
    const QRectF target(box.center().x() - placed.width() / 2.0,
                        box.center().y() - placed.height() / 2.0, placed.width(), placed.height());
    p.drawImage(target.topLeft(), scaled);
    return target;
}

// A tile of Tile x Tile logical pixels at `scale` device pixels to each: every drawing
// on it is given in the coordinates of a 100-pixel tile.
QImage newTile(QColor fill, int scale) {
    QImage tile(Tile * scale, Tile * scale, QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(scale);
    tile.fill(fill);
    return tile;
}

// Ink of a picture in pixels: the sum of its opacity.
double inkArea(const QImage &image) {
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(line[x]) / 255.0;
    }
    return ink;
}

// Silhouettes are drawn to cover about this many pixels, so that a compact bat and a long
// dolphin look equally big; thin shapes stop growing when they touch the box.
constexpr double SilhouetteInk = 3000;

QImage silhouetteTile(const QImage &emoji, int scale) {
    QImage tile = newTile(Qt::white, scale);
    QPainter p(&tile);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A one-pixel grey edge, as filled strips: a stroked outline would shift at 2x.
    const QColor edge(0xc8, 0xc8, 0xc8);
    p.fillRect(QRect(0, 0, Tile, 1), edge);
    p.fillRect(QRect(0, Tile - 1, Tile, 1), edge);
    p.fillRect(QRect(0, 0, 1, Tile), edge);
    p.fillRect(QRect(Tile - 1, 0, 1, Tile), edge);
    const qreal box = 84;
    const qreal fit = std::min(box / emoji.width(), box / emoji.height());
    const qreal shrink = std::min(fit, std::sqrt(SilhouetteInk / inkArea(emoji)));
    const qreal side = box * shrink / fit;
    drawFitted(p, flatten(emoji, Qt::black),
               QRectF(Tile / 2.0 - side / 2, Tile / 2.0 - side / 2, side, side));
    return tile;
}

// The light rim every card face and the back share.
constexpr int Rim = 4;
const QColor RimColour(0xf4, 0xf1, 0xe8);

QImage colourTile(const QImage &emoji, QRgb ground, int scale) {
    QImage tile = newTile(RimColour, scale);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(QRect(Rim, Rim, Tile - 2 * Rim, Tile - 2 * Rim), QColor(ground));

    // A soft shadow lifts the picture off the ground.
    const QRectF box(11, 10, 78, 78);
    p.setOpacity(0.22);
    drawFitted(p, flatten(emoji, QColor(20, 15, 30)), box.translated(2, 3));
    p.setOpacity(1.0);
    drawFitted(p, emoji, box);
    return tile;
}

// The horse's tan coat turned white (its mane, eye and outline stay), so set 2 has a
// white horse to show on its preview.
QImage whiteCoat(const QImage &image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QColor c = QColor::fromRgba(line[x]);
            const int hue = c.hsvHue();
            if (c.alpha() == 0 || hue < 15 || hue > 45 || c.value() < 170)
                continue;
            // Keep the shading: the lighter the tan, the whiter the coat.
            const int grey = std::clamp(150 + (c.value() - 170) * 105 / 85, 0, 255);
            line[x] = qRgba(grey, grey, std::min(255, grey + 6), c.alpha());
        }
    }
    return out;
}

// Set 3 layout: a framed picture and the name beneath it, kept clear of the card's edge.
const QRectF NamedFrame(6, 5, 88, 70);
constexpr int NameMargin = 7;
const QRectF NameBox(NameMargin, 76, Tile - 2 * NameMargin, 18);
const QColor SkyColour(0xdc, 0xf0, 0xff);
// Share of an animal's pixels that must stand out from the sky.
constexpr double MinimumContrast = 0.75;

// Largest pixel size at which every name fits between the margins.
int namePixelSize(const QString &family, const Faces &subjects) {
    for (int size = 17; size >= 8; --size) {
        const QFontMetrics metrics(boldFont(family, size));
        bool fits = metrics.height() <= NameBox.height() + 2;
        for (const Subject &s : subjects)
            fits = fits &&
                   metrics.boundingRect(QString::fromUtf8(s.name)).width() <= NameBox.width() - 2;
        if (fits)
            return size;
    }
    fail(QStringLiteral("names do not fit on a card"));
}

QImage namedTile(const QImage &emoji, const QString &name, const QFont &nameFont, int scale) {
    const QFontMetrics metrics(nameFont);
    for (const QChar c : name) {
        if (!metrics.inFont(c))
            fail(QStringLiteral("letter %1 of %2 is missing from the font").arg(c).arg(name));
    }

    QImage tile = newTile(QColor(0xfb, 0xf3, 0xe0), scale);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Card edge.
    p.setPen(QPen(QColor(0xc9, 0xa8, 0x6a), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 98, 98));

    // Wooden frame with a gilt inner edge around a sky-coloured picture.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8a, 0x55, 0x2b));
    p.drawRoundedRect(NamedFrame, 4, 4);
    const QRectF picture = NamedFrame.adjusted(4, 4, -4, -4);
    p.setBrush(QColor(0xe8, 0xc5, 0x6a));
    p.drawRect(picture.adjusted(-1, -1, 1, 1));
    p.setBrush(SkyColour);
    p.drawRect(picture);
    drawFitted(p, emoji, picture.adjusted(3, 3, -3, -3));

    p.setFont(nameFont);
    p.setPen(QColor(0x3a, 0x24, 0x12));
    p.drawText(NameBox, Qt::AlignHCenter | Qt::AlignVCenter, name);
    return tile;
}

// Card back: a dark blue diamond lattice inside a white and gold border.
void paintBack(QPainter &p, const QRectF &card) {
    // Sizes are in hundredths of the shorter side, so the back also fits a tall card.
    const qreal u = std::min(card.width(), card.height()) / 100.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xf1, 0xe8));
    p.drawRect(card);
    const QRectF field = card.adjusted(5 * u, 5 * u, -5 * u, -5 * u);
    p.setBrush(QColor(0x14, 0x24, 0x5c));
    p.drawRect(field);

    p.setClipRect(field);
    p.setBrush(QColor(0x22, 0x3d, 0x8c));
    const qreal step = 15 * u;
    const int reach = int(std::max(field.width(), field.height()) / step / 2) + 1;
    for (int row = -reach; row <= reach; ++row) {
        for (int col = -reach; col <= reach; ++col) {
            const QPointF c(field.center().x() + col * step, field.center().y() + row * step);
            const qreal r = step / 2 - 1.2 * u;
            const QPointF diamond[4] = {
                {c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}};
            p.drawPolygon(diamond, 4);
        }
    }
    p.setBrush(QColor(0xd9, 0xb2, 0x4c));
    for (int row = -reach; row <= reach; ++row) {
        for (int col = -reach; col <= reach; ++col) {
            const QPointF c(field.center().x() + (col + 0.5) * step,
                            field.center().y() + (row + 0.5) * step);
            p.drawEllipse(c, 1.3 * u, 1.3 * u);
        }
    }
    p.setClipping(false);

    // Centre medallion.
    const QPointF mid = field.center();
    p.setBrush(QColor(0xf4, 0xf1, 0xe8));
    p.drawEllipse(mid, 15 * u, 15 * u);
    p.setBrush(QColor(0x14, 0x24, 0x5c));
    p.drawEllipse(mid, 12.5 * u, 12.5 * u);
    p.setBrush(QColor(0xd9, 0xb2, 0x4c));
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const qreal r = (i % 2 ? 4.2 : 10) * u;
        const QPointF pt(mid.x() + r * std::cos(angle), mid.y() - r * std::sin(angle));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xd9, 0xb2, 0x4c), 1.5 * u));
    p.drawRect(field.adjusted(-1.5 * u, -1.5 * u, 1.5 * u, 1.5 * u));
    p.restore();
}

QImage backTile(int scale) {
    QImage tile = newTile(Qt::white, scale);
    QPainter p(&tile);
    paintBack(p, QRectF(0, 0, Tile, Tile));
    return tile;
}

// Two overlapping cards: the back tilted left behind a face tilted right.
QImage icon(int size, const QImage &face) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(size / 256.0, size / 256.0);

    const QRectF card(-70, -92, 140, 184);
    const auto cardShape = [&] {
        QPainterPath path;
        path.addRoundedRect(card, 14, 14);
        return path;
    };

    p.save();
    p.translate(98, 126);
    p.rotate(-14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawPath(cardShape().translated(4, 6));
    p.setClipPath(cardShape());
    paintBack(p, card);
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x0c, 0x16, 0x3a), 3));
    p.drawPath(cardShape());
    p.restore();

    p.save();
    p.translate(158, 130);
    p.rotate(9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPath(cardShape().translated(5, 7));
    p.setBrush(QColor(0xff, 0xfb, 0xf0));
    p.setPen(QPen(QColor(0x8a, 0x55, 0x2b), 3));
    p.drawPath(cardShape());
    drawFitted(p, face, card.adjusted(14, 24, -14, -24));
    p.restore();
    return image;
}

// Small icons are drawn on the pixel grid, upright and plain, so that two card shapes
// with crisp edges remain: a dark back and a light face with one bold heart.
QImage smallIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(size / 16.0, size / 16.0);

    p.fillRect(QRect(1, 3, 9, 12), QColor(0x0c, 0x16, 0x3a));
    p.fillRect(QRect(2, 4, 7, 10), QColor(0x22, 0x3d, 0x8c));
    p.fillRect(QRect(4, 7, 3, 3), QColor(0xd9, 0xb2, 0x4c));

    p.fillRect(QRect(6, 1, 9, 12), QColor(0x8a, 0x55, 0x2b));
    p.fillRect(QRect(7, 2, 7, 10), QColor(0xff, 0xfb, 0xf0));
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath heart;
    heart.moveTo(10.5, 10.2);
    heart.cubicTo(7.2, 7.8, 7.6, 4.2, 9.2, 4.3);
    heart.cubicTo(9.9, 4.3, 10.4, 4.9, 10.5, 5.5);
    heart.cubicTo(10.6, 4.9, 11.1, 4.3, 11.8, 4.3);
    heart.cubicTo(13.4, 4.2, 13.8, 7.8, 10.5, 10.2);
    p.fillPath(heart, QColor(0xd3, 0x2f, 0x2f));
    return image;
}

void saveBmp(const QImage &image, const QString &path) {
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        fail(QStringLiteral("cannot write %1").arg(path));
}

void savePng(const QImage &image, const QString &path) {
    // A fully transparent pixel keeps whatever colour the painter's code path left
    // in it, which differs between processors; clear it so the file never does.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (qAlpha(line[x]) == 0)
                line[x] = 0;
    }
    if (!out.save(path, "PNG"))
        fail(QStringLiteral("cannot write %1").arg(path));
}

QImage sheet(const std::vector<QImage> &tiles, int scale) {
    QImage out(Tile * TilesPerSheet * scale, Tile * scale, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(scale);
    QPainter p(&out);
    for (int k = 0; k < TilesPerSheet; ++k)
        p.drawImage(Tile * k, 0, tiles[k]);
    return out;
}

int indexOf(const Faces &subjects, const char *emoji) {
    for (int k = 0; k < TilesPerSheet; ++k) {
        if (QByteArray(subjects[k].emoji) == emoji)
            return k;
    }
    fail(QStringLiteral("preview subject missing"));
}

void writeNames(const Faces &subjects, const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write %1").arg(path));
    for (const Subject &s : subjects)
        file.write(QByteArray(s.name) + '\n');
    if (!file.flush())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Tells the two faces of a set that come closest, and stops when they are near-duplicates.
void reportClosestPair(const std::vector<QImage> &tiles, const Faces &subjects, const QRect &area,
                       const char *setName) {
    std::vector<likeness::Digest> digests;
    for (const QImage &tile : tiles)
        digests.push_back(likeness::digest(tile, area));
    int first = 0, second = 1;
    likeness::Distance closest{1, 1};
    for (int i = 0; i < TilesPerSheet; ++i) {
        for (int j = i + 1; j < TilesPerSheet; ++j) {
            const likeness::Distance d = likeness::distance(digests[i], digests[j]);
            if (d.combined() < closest.combined()) {
                closest = d;
                first = i;
                second = j;
            }
        }
    }
    std::printf("%s: closest pair %d %s / %d %s, distance %.3f (colour %.3f, shape %.3f)\n",
                setName, first, subjects[first].name, second, subjects[second].name,
                closest.combined(), closest.colour, closest.shape);
    if (closest.combined() < likeness::NearDuplicate)
        fail(QStringLiteral("%1: faces %2 and %3 look alike").arg(setName).arg(first).arg(second));
}

// Share of the picture's visible pixels that stand out from the ground behind it.
double contrastWith(const QImage &emoji, QColor ground) {
    const QImage image = emoji.convertToFormat(QImage::Format_ARGB32);
    double visible = 0, standing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            const double a = qAlpha(px) / 255.0;
            visible += a;
            if (likeness::differs(px, ground.rgb()))
                standing += a;
        }
    }
    return standing / visible;
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3)
        fail(QStringLiteral("usage: cardart DATA_DIR NOTO_EMOJI_DIR"));
    const QDir data(QString::fromLocal8Bit(argv[1]));
    if (!data.exists() || !QDir().mkpath(data.filePath(QStringLiteral("icons"))))
        fail(QStringLiteral("no data directory at %1").arg(data.path()));
    const EmojiSource emojis{QDir(QString::fromLocal8Bit(argv[2]))};
    const QString nameFamily = loadFont(NameFontPath);

    Faces headSubjects;
    for (int k = 0; k < TilesPerSheet; ++k)
        headSubjects[k] = Heads[k].subject;
    const int whiteHorse = indexOf(headSubjects, "🐴");

    // Each emoji is drawn once, for both scales.
    std::vector<QImage> pictures[3];
    for (const Subject &s : Silhouettes)
        pictures[0].push_back(renderEmoji(emojis, s.emoji));
    for (int k = 0; k < TilesPerSheet; ++k) {
        QImage head = renderEmoji(emojis, Heads[k].subject.emoji);
        pictures[1].push_back(k == whiteHorse ? whiteCoat(head) : head);
    }
    double weakest = 1;
    int weakestTile = 0;
    for (int k = 0; k < TilesPerSheet; ++k) {
        pictures[2].push_back(renderEmoji(emojis, Named[k].emoji));
        const double contrast = contrastWith(pictures[2].back(), SkyColour);
        if (contrast < weakest) {
            weakest = contrast;
            weakestTile = k;
        }
    }
    std::printf("kartix3: weakest contrast %s, %.0f%% of the animal stands out from the sky\n",
                Named[weakestTile].name, weakest * 100);
    if (weakest < MinimumContrast)
        fail(QStringLiteral("%1 is too pale on its sky").arg(Named[weakestTile].name));
    const QFont nameFont = boldFont(nameFamily, namePixelSize(nameFamily, Named));

    const Faces *const subjects[3] = {&Silhouettes, &headSubjects, &Named};
    for (const int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QStringLiteral(".bmp") : QStringLiteral("@2x.bmp");
        std::vector<QImage> sets[3];
        for (int k = 0; k < TilesPerSheet; ++k) {
            sets[0].push_back(silhouetteTile(pictures[0][k], scale));
            sets[1].push_back(colourTile(pictures[1][k], Heads[k].ground, scale));
            sets[2].push_back(
                namedTile(pictures[2][k], QString::fromUtf8(Named[k].name), nameFont, scale));
        }
        for (int s = 0; s < 3; ++s) {
            const QString name = QStringLiteral("kartix%1").arg(s + 1);
            reportClosestPair(sets[s], *subjects[s], likeness::comparedArea(s, scale),
                              qPrintable(name + suffix.chopped(4)));
            saveBmp(sheet(sets[s], scale), data.filePath(name + suffix));
            if (scale == 1)
                writeNames(*subjects[s], data.filePath(name + QStringLiteral("-names.txt")));
        }

        saveBmp(backTile(scale), data.filePath(QStringLiteral("pozadie") + suffix));

        const QImage previews[3] = {
            sets[0][indexOf(Silhouettes, "🐓")],
            sets[1][whiteHorse],
            sets[2][indexOf(Named, "🦕")],
        };
        for (int i = 0; i < 3; ++i)
            saveBmp(previews[i], data.filePath(QStringLiteral("preview%1").arg(i + 1) + suffix));
    }

    const QImage iconFace = renderEmoji(emojis, "🐴");
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        savePng(size <= 32 ? smallIcon(size) : icon(size, iconFace),
                data.filePath(QStringLiteral("icons/project1-%1.png").arg(size)));
    }
    return 0;
}
