// Draws the card pictures for project1: three sheets of 18 faces, the card back,
// one preview card per set and the application icon in several sizes.
//
//   cardart DATA_DIR [CONTACT_SHEET.png]
//
// Pictures come from Noto Color Emoji, names from DejaVu Sans Bold. Both fonts are
// loaded from their Debian paths, so the output never depends on fontconfig's choice.
// Nothing random or time dependent goes in, so every run writes the same bytes.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

constexpr int Tile = 100;
constexpr int TilesPerSheet = 18;

const char *const EmojiFontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
const char *const NameFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Pixel size of the emoji bitmaps in Noto Color Emoji; drawing at it avoids resampling
// before our own scaling to the tile.
constexpr int EmojiPixelSize = 136;

struct Subject {
    char32_t emoji;
    const char *name; // Slovak name, printed on set 3 only
};

// Set 1: whole-body animals whose outline alone gives them away.
const Subject Silhouettes[TilesPerSheet] = {
    {U'\U0001F986', "kačica"},    {U'\U0001F992', "žirafa"},       {U'\U0001F42B', "ťava"},
    {U'\U0001F408', "mačka"},     {U'\U0001F9AE', "pes"},          {U'\U0001F40E', "kôň"},
    {U'\U0001F407', "zajac"},     {U'\U0001F98C', "jeleň"},        {U'\U0001F43F', "veverička"},
    {U'\U0001F401', "myš"},       {U'\U0001F996', "tyranosaurus"}, {U'\U0001F413', "kohút"},
    {U'\U0001F98B', "motýľ"},     {U'\U0001F980', "krab"},         {U'\U0001F998', "klokan"},
    {U'\U0001F9A9', "plameniak"}, {U'\U0001F987', "netopier"},     {U'\U0001F42C', "delfín"},
};

// Set 2: animal heads in colour.
const Subject Heads[TilesPerSheet] = {
    {U'\U0001F436', "pes"},   {U'\U0001F431', "mačka"}, {U'\U0001F42D', "myš"},
    {U'\U0001F430', "zajac"}, {U'\U0001F98A', "líška"}, {U'\U0001F43B', "medveď"},
    {U'\U0001F43C', "panda"}, {U'\U0001F428', "koala"}, {U'\U0001F42F', "tiger"},
    {U'\U0001F981', "lev"},   {U'\U0001F42E', "krava"}, {U'\U0001F437', "prasa"},
    {U'\U0001F438', "žaba"},  {U'\U0001F435', "opica"}, {U'\U0001F414', "sliepka"},
    {U'\U0001F434', "kôň"},   {U'\U0001F989', "sova"},  {U'\U0001F984', "jednorožec"},
};

// Set 3: animals with their names, which between them use every Slovak diacritic
// the game is likely to meet (Ť Ž ž č ô ľ ď í á ý).
const Subject Named[TilesPerSheet] = {
    {U'\U0001F42A', "Ťava"},     {U'\U0001F992', "Žirafa"},     {U'\U0001F994', "Ježko"},
    {U'\U0001F418', "Slon"},     {U'\U0001F408', "Mačka"},      {U'\U0001F415', "Pes"},
    {U'\U0001F40E', "Kôň"},      {U'\U0001F98A', "Líška"},      {U'\U0001F989', "Sova"},
    {U'\U0001F427', "Tučniak"},  {U'\U0001F407', "Zajac"},      {U'\U0001F43B', "Medveď"},
    {U'\U0001F412', "Opica"},    {U'\U0001F41F', "Ryba"},       {U'\U0001F422', "Korytnačka"},
    {U'\U0001F40A', "Krokodíl"}, {U'\U0001F995', "Dinosaurus"}, {U'\U0001F98B', "Motýľ"},
};

// Light backgrounds for set 2, one per card so that pairs are easier to spot.
const QRgb Pastels[TilesPerSheet] = {
    0xffd6e8, 0xd7ecff, 0xfff1c2, 0xe2f7d4, 0xffe0cc, 0xe8defc, 0xd2f4f0, 0xfde2f3, 0xf0f4c3,
    0xdde7ff, 0xffe9d6, 0xd9f5e4, 0xfff6d8, 0xece3f7, 0xd6f0fa, 0xfbe3d8, 0xe4f2d5, 0xf9dcf0,
};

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

// One emoji on a transparent canvas, cropped to its visible pixels.
QImage renderEmoji(const QString &family, char32_t codepoint) {
    const QFont font = exactFont(family, EmojiPixelSize);
    if (!QFontMetrics(font).inFontUcs4(codepoint))
        fail(QStringLiteral("emoji U+%1 is missing from the font").arg(uint(codepoint), 0, 16));

    QImage canvas(EmojiPixelSize * 2, EmojiPixelSize * 2, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.drawText(canvas.rect(), Qt::AlignCenter, QString::fromUcs4(&codepoint, 1));
    }
    const QRect bounds = opaqueBounds(canvas);
    if (bounds.isEmpty())
        fail(QStringLiteral("emoji U+%1 rendered empty").arg(uint(codepoint), 0, 16));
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
// Scaling happens in one smooth step so small tiles stay sharp.
QRectF drawFitted(QPainter &p, const QImage &picture, const QRectF &box) {
    const QSize size = picture.size().scaled(box.size().toSize(), Qt::KeepAspectRatio);
    const QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRectF target(box.center().x() - size.width() / 2.0,
                        box.center().y() - size.height() / 2.0, size.width(), size.height());
    p.drawImage(target.topLeft(), scaled);
    return target;
}

QImage newTile(QColor fill) {
    QImage tile(Tile, Tile, QImage::Format_ARGB32_Premultiplied);
    tile.fill(fill);
    return tile;
}

QImage silhouetteTile(const QImage &emoji) {
    QImage tile = newTile(Qt::white);
    QPainter p(&tile);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawFitted(p, flatten(emoji, Qt::black), QRectF(8, 8, 84, 84));
    return tile;
}

QImage colourTile(const QImage &emoji, QRgb pastel) {
    QImage tile = newTile(Qt::white);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    QRadialGradient glow(50, 46, 62);
    glow.setColorAt(0.0, QColor(255, 255, 255));
    glow.setColorAt(0.55, QColor(pastel).lighter(104));
    glow.setColorAt(1.0, QColor(pastel).darker(106));
    p.fillRect(tile.rect(), glow);

    // A soft shadow lifts the picture off the background.
    const QRectF box(10, 9, 80, 80);
    p.setOpacity(0.18);
    const QImage shadow = flatten(emoji, QColor(40, 30, 60));
    drawFitted(p, shadow, box.translated(2, 3));
    p.setOpacity(1.0);
    drawFitted(p, emoji, box);
    return tile;
}

// Largest pixel size at which every name fits the width.
int namePixelSize(const QString &family, const Subject (&subjects)[TilesPerSheet], int width) {
    for (int size = 17; size >= 8; --size) {
        const QFontMetrics metrics(boldFont(family, size));
        bool fits = true;
        for (const Subject &s : subjects)
            fits = fits && metrics.horizontalAdvance(QString::fromUtf8(s.name)) <= width;
        if (fits)
            return size;
    }
    fail(QStringLiteral("names do not fit on a card"));
}

QImage namedTile(const QImage &emoji, const QString &name, const QFont &nameFont) {
    const QFontMetrics metrics(nameFont);
    for (const QChar c : name) {
        if (!metrics.inFont(c))
            fail(QStringLiteral("letter %1 of %2 is missing from the font").arg(c).arg(name));
    }

    QImage tile = newTile(QColor(0xfb, 0xf3, 0xe0));
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Card edge.
    p.setPen(QPen(QColor(0xc9, 0xa8, 0x6a), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 98, 98));

    // Wooden frame with a gilt inner edge around a sky-coloured picture.
    const QRectF frame(6, 5, 88, 70);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8a, 0x55, 0x2b));
    p.drawRoundedRect(frame, 4, 4);
    const QRectF picture = frame.adjusted(4, 4, -4, -4);
    p.setBrush(QColor(0xe8, 0xc5, 0x6a));
    p.drawRect(picture.adjusted(-1, -1, 1, 1));
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0.0, QColor(0xd6, 0xee, 0xff));
    sky.setColorAt(1.0, QColor(0xf4, 0xfb, 0xff));
    p.setBrush(sky);
    p.drawRect(picture);
    drawFitted(p, emoji, picture.adjusted(3, 3, -3, -3));

    p.setFont(nameFont);
    p.setPen(QColor(0x3a, 0x24, 0x12));
    p.drawText(QRectF(2, 76, 96, 22), Qt::AlignHCenter | Qt::AlignVCenter, name);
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

QImage backTile() {
    QImage tile = newTile(Qt::white);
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

QImage sheet(const std::vector<QImage> &tiles) {
    QImage out(Tile * TilesPerSheet, Tile, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    for (int k = 0; k < TilesPerSheet; ++k)
        p.drawImage(Tile * k, 0, tiles[k]);
    return out;
}

int indexOf(const Subject (&subjects)[TilesPerSheet], char32_t emoji) {
    for (int k = 0; k < TilesPerSheet; ++k) {
        if (subjects[k].emoji == emoji)
            return k;
    }
    fail(QStringLiteral("preview subject missing"));
}

// Everything on one page, twice the size, for looking over by eye.
void writeContactSheet(const QString &path, const std::vector<QImage> (&sets)[3],
                       const QImage &back, const QImage (&previews)[3],
                       const std::vector<QImage> &icons) {
    const int scale = 1, cell = Tile * scale + 8;
    QImage page(std::max(cell * 10, 600), cell * 7 + 280, QImage::Format_RGB32);
    page.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&page);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const auto put = [&](const QImage &img, int col, int row) {
        p.drawImage(QRect(col * cell + 4, row * cell + 4, Tile * scale, Tile * scale), img);
    };
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < TilesPerSheet; ++k)
            put(sets[s][k], k % 9, s * 2 + k / 9);
    }
    put(back, 0, 6);
    for (int i = 0; i < 3; ++i)
        put(previews[i], 2 + i, 6);
    // Icons at their real size, then the same icons enlarged on a light and a dark strip.
    int x = 4;
    const int y = cell * 7 + 4;
    p.fillRect(0, y - 4, page.width(), 270, QColor(0xf0, 0xf0, 0xf0));
    p.fillRect(0, y + 266 / 2, page.width(), 270 / 2, QColor(0x30, 0x30, 0x30));
    for (const QImage &ic : icons) {
        p.drawImage(x, y, ic);
        p.drawImage(x, y + 266 / 2 + 2, ic);
        x += ic.width() + 12;
    }
    savePng(page, path);
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2)
        fail(QStringLiteral("usage: cardart DATA_DIR [CONTACT_SHEET.png]"));
    const QDir data(QString::fromLocal8Bit(argv[1]));
    if (!data.exists() || !QDir().mkpath(data.filePath(QStringLiteral("icons"))))
        fail(QStringLiteral("no data directory at %1").arg(data.path()));

    const QString emojiFamily = loadFont(EmojiFontPath);
    const QString nameFamily = loadFont(NameFontPath);

    std::vector<QImage> sets[3];
    for (const Subject &s : Silhouettes)
        sets[0].push_back(silhouetteTile(renderEmoji(emojiFamily, s.emoji)));
    for (int k = 0; k < TilesPerSheet; ++k)
        sets[1].push_back(colourTile(renderEmoji(emojiFamily, Heads[k].emoji), Pastels[k]));
    const QFont nameFont = boldFont(nameFamily, namePixelSize(nameFamily, Named, 92));
    for (const Subject &s : Named)
        sets[2].push_back(
            namedTile(renderEmoji(emojiFamily, s.emoji), QString::fromUtf8(s.name), nameFont));

    for (int s = 0; s < 3; ++s)
        saveBmp(sheet(sets[s]), data.filePath(QStringLiteral("kartix%1.bmp").arg(s + 1)));

    const QImage back = backTile();
    saveBmp(back, data.filePath(QStringLiteral("pozadie.bmp")));

    const QImage previews[3] = {
        sets[0][indexOf(Silhouettes, U'\U0001F413')],
        sets[1][indexOf(Heads, U'\U0001F434')],
        sets[2][indexOf(Named, U'\U0001F995')],
    };
    for (int i = 0; i < 3; ++i)
        saveBmp(previews[i], data.filePath(QStringLiteral("preview%1.bmp").arg(i + 1)));

    const QImage iconFace = renderEmoji(emojiFamily, U'\U0001F434');
    std::vector<QImage> icons;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icons.push_back(icon(size, iconFace));
        savePng(icons.back(), data.filePath(QStringLiteral("icons/project1-%1.png").arg(size)));
    }

    if (argc > 2)
        writeContactSheet(QString::fromLocal8Bit(argv[2]), sets, back, previews, icons);
    return 0;
}
