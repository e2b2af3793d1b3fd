// Checks the committed card pictures in data/: sizes and 24-bit BMP headers the game's
// loader relies on, that every face can be told apart from every other face of its set
// and from the card back, at 1x and in the 2x pictures beside them, that the 2x pictures
// show what the 1x ones do, and the files of face names beside the sheets.

#include "likeness.h"
#include "platform/core/picture.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QStringDecoder>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int Tile = 100;
constexpr int TilesPerSheet = 18;

QString dataPath(const QString &name) {
    return QStringLiteral(DATA_DIR "/") + name;
}

// Bits per pixel from a BMP header, or -1 when the file is not an uncompressed BMP.
int bmpBitsPerPixel(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(54);
    if (head.size() < 54 || !head.startsWith("BM"))
        return -1;
    const auto byte = [&](int i) { return quint32(quint8(head[i])); };
    const quint32 bits = byte(28) | byte(29) << 8;
    const quint32 compression = byte(30) | byte(31) << 8 | byte(32) << 16 | byte(33) << 24;
    return compression == 0 ? int(bits) : -1;
}

// Share of pixels whose colour differs clearly (some channel by more than 40 of 255).
double differingShare(const QImage &a, const QImage &b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > 40 || qAbs(qGreen(p) - qGreen(q)) > 40 ||
                qAbs(qBlue(p) - qBlue(q)) > 40)
                ++differing;
        }
    }
    return double(differing) / (a.width() * a.height());
}

// Two pictures count as different when over 2% of their pixels differ clearly.
bool clearlyDifferent(const QImage &a, const QImage &b) {
    return differingShare(a, b) > 0.02;
}

// Share of pixels that differ clearly from the top-left one; a blank tile has 0.
double detailShare(const QImage &tile) {
    QImage flat(tile.size(), tile.format());
    flat.fill(tile.pixel(0, 0));
    return differingShare(tile, flat);
}

QImage loadRgb(const QString &path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QList<QImage> sheetTiles(const QImage &sheet, int scale = 1) {
    QList<QImage> tiles;
    const int side = Tile * scale;
    for (int k = 0; k < TilesPerSheet; ++k)
        tiles << sheet.copy(side * k, 0, side, side);
    return tiles;
}

// The name of the 1x picture's file at `scale`.
QString atScale(const QString &file, int scale) {
    return scale == 1 ? file
                      : QString(file).replace(QStringLiteral(".bmp"), QStringLiteral("@2x.bmp"));
}

// Share of the compared area that stands out from the face's ground.
double figureShare(const likeness::Digest &digest) {
    double sum = 0;
    for (const double cell : digest.shape)
        sum += cell;
    return sum / digest.shape.size();
}

} // namespace

class TestCardArt : public QObject {
    Q_OBJECT

private slots:
    void back_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
    }

    void back() {
        QFETCH(int, scale);
        const QString path = dataPath(atScale(QStringLiteral("pozadie.bmp"), scale));
        QCOMPARE(bmpBitsPerPixel(path), 24);
        const QImage back = loadRgb(path);
        QCOMPARE(back.size(), QSize(Tile, Tile) * scale);
        QVERIFY2(detailShare(back) > 0.05, "the back has no pattern");
    }

    void sheet_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("scale");
        for (const int scale : {1, 2}) {
            const QByteArray at = scale == 1 ? "" : " 2x";
            QTest::newRow("silhouettes" + at)
                << atScale(QStringLiteral("kartix1.bmp"), scale) << 0 << scale;
            QTest::newRow("colour" + at)
                << atScale(QStringLiteral("kartix2.bmp"), scale) << 1 << scale;
            QTest::newRow("named" + at)
                << atScale(QStringLiteral("kartix3.bmp"), scale) << 2 << scale;
        }
    }

    void sheet() {
        QFETCH(QString, file);
        QFETCH(int, set);
        QFETCH(int, scale);
        const QString path = dataPath(file);
        QCOMPARE(bmpBitsPerPixel(path), 24);
        const QImage sheet = loadRgb(path);
        QCOMPARE(sheet.size(), QSize(Tile * TilesPerSheet, Tile) * scale);

        const QImage back = loadRgb(dataPath(atScale(QStringLiteral("pozadie.bmp"), scale)));
        QCOMPARE(back.size(), QSize(Tile, Tile) * scale);

        const QList<QImage> tiles = sheetTiles(sheet, scale);
        for (int i = 0; i < TilesPerSheet; ++i) {
            const QByteArray tile = QByteArray::number(i);
            QVERIFY2(detailShare(tiles[i]) > 0.05, "blank tile " + tile);
            QVERIFY2(clearlyDifferent(tiles[i], back), "tile " + tile + " looks like the back");
            for (int j = i + 1; j < TilesPerSheet; ++j)
                QVERIFY2(clearlyDifferent(tiles[i], tiles[j]),
                         "tiles " + tile + " and " + QByteArray::number(j) + " look alike");
        }

        // No two faces a child could take for one another, judged on colour and silhouette.
        std::vector<likeness::Digest> digests;
        for (const QImage &tile : tiles)
            digests.push_back(likeness::digest(tile, likeness::comparedArea(set, scale)));
        for (int i = 0; i < TilesPerSheet; ++i) {
            for (int j = i + 1; j < TilesPerSheet; ++j) {
                const likeness::Distance d = likeness::distance(digests[i], digests[j]);
                QVERIFY2(d.combined() >= likeness::NearDuplicate,
                         qPrintable(QStringLiteral("faces %1 and %2 are near-duplicates: "
                                                   "distance %3 (colour %4, shape %5)")
                                        .arg(i)
                                        .arg(j)
                                        .arg(d.combined(), 0, 'f', 3)
                                        .arg(d.colour, 0, 'f', 3)
                                        .arg(d.shape, 0, 'f', 3)));
            }
        }
    }

    // Each 2x picture shows what its 1x one does, in the same place: shrunk to
    // 100 pixels it is far nearer to it than any two faces of a set may be.
    void doublesShowTheSame_data() {
        QTest::addColumn<QString>("file");
        for (const char *file : {"kartix1.bmp", "kartix2.bmp", "kartix3.bmp", "pozadie.bmp",
                                 "preview1.bmp", "preview2.bmp", "preview3.bmp"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }

    void doublesShowTheSame() {
        QFETCH(QString, file);
        const QImage once = loadRgb(dataPath(file));
        const QImage twice = loadRgb(dataPath(atScale(file, 2)));
        QCOMPARE(twice.size(), once.size() * 2);
        const QImage shrunk =
            twice.scaled(once.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (int x = 0; x < once.width(); x += Tile) {
            const QRect tile(x, 0, Tile, Tile);
            const likeness::Distance d =
                likeness::distance(likeness::digest(once.copy(tile), likeness::comparedArea(1)),
                                   likeness::digest(shrunk.copy(tile), likeness::comparedArea(1)));
            QVERIFY2(d.combined() < likeness::NearDuplicate / 4,
                     qPrintable(QStringLiteral("tile %1 differs: distance %2")
                                    .arg(x / Tile)
                                    .arg(d.combined(), 0, 'f', 3)));
        }
        // The game's loader takes it as the same picture.
        QVERIFY(!platform::TBitmap::LoadFromFile(dataPath(file)).Double().isNull());
    }

    // The silhouettes look about equally big: a compact bat is drawn smaller than its box
    // allows, a thin flamingo as large as it allows.
    void silhouettesOfOneSize() {
        const QList<QImage> tiles = sheetTiles(loadRgb(dataPath(QStringLiteral("kartix1.bmp"))));
        QCOMPARE(tiles.size(), TilesPerSheet);
        QList<double> shares;
        for (const QImage &tile : tiles)
            shares << figureShare(likeness::digest(tile, likeness::comparedArea(0)));
        const auto [smallest, largest] = std::minmax_element(shares.begin(), shares.end());
        QVERIFY2(*largest <= 2.0 * *smallest,
                 qPrintable(QStringLiteral("face %1 covers %2, face %3 only %4")
                                .arg(largest - shares.begin())
                                .arg(*largest)
                                .arg(smallest - shares.begin())
                                .arg(*smallest)));
    }

    // Each colour face has a ground of its own, so that its colour alone already tells.
    void colourGroundsOwn() {
        const QList<QImage> tiles = sheetTiles(loadRgb(dataPath(QStringLiteral("kartix2.bmp"))));
        QCOMPARE(tiles.size(), TilesPerSheet);
        QList<QRgb> grounds;
        for (const QImage &tile : tiles)
            grounds << likeness::groundColour(tile, likeness::comparedArea(1));
        for (int i = 0; i < TilesPerSheet; ++i) {
            for (int j = i + 1; j < TilesPerSheet; ++j)
                QVERIFY2(
                    likeness::differs(grounds[i], grounds[j]),
                    qPrintable(
                        QStringLiteral("faces %1 and %2 share a ground colour").arg(i).arg(j)));
        }
    }

    // Every named animal stands out from its sky, and every name keeps clear of the edge.
    void namedFaces() {
        const QList<QImage> tiles = sheetTiles(loadRgb(dataPath(QStringLiteral("kartix3.bmp"))));
        QCOMPARE(tiles.size(), TilesPerSheet);
        constexpr int margin = 6;
        const QRect inner(margin, margin, Tile - 2 * margin, Tile - 2 * margin);
        for (int k = 0; k < TilesPerSheet; ++k) {
            const QByteArray tile = QByteArray::number(k);
            const likeness::Digest picture = likeness::digest(tiles[k], likeness::comparedArea(2));
            QVERIFY2(figureShare(picture) > 0.12, "the animal on tile " + tile + " is faint");
            // Below the frame only the name is dark.
            for (int y = 76; y < Tile; ++y) {
                for (int x = 0; x < Tile; ++x) {
                    if (!inner.contains(x, y) && qGray(tiles[k].pixel(x, y)) < 128)
                        QFAIL("the name on tile " + tile + " comes within " +
                              QByteArray::number(margin) + " px of the edge");
                }
            }
        }
    }

    // One Slovak name a line for each face, in card order, for reading the cards aloud.
    void faceNames_data() {
        QTest::addColumn<QString>("file");
        for (int s = 1; s <= 3; ++s)
            QTest::newRow(qPrintable(QString::number(s)))
                << QStringLiteral("kartix%1-names.txt").arg(s);
    }

    void faceNames() {
        QFETCH(QString, file);
        QFile names(dataPath(file));
        QVERIFY(names.open(QIODevice::ReadOnly));
        const QByteArray bytes = names.readAll();
        QVERIFY2(!bytes.contains('\r'), "lines end in LF only");
        QVERIFY(bytes.endsWith('\n'));
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        QVERIFY2(!utf8.hasError(), "not UTF-8");
        const QStringList lines = text.chopped(1).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), TilesPerSheet);
        for (const QString &line : lines) {
            QVERIFY2(!line.trimmed().isEmpty() && line == line.trimmed(), qPrintable(line));
            QVERIFY2(line.at(0).isUpper(), qPrintable(line));
        }
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), TilesPerSheet);
    }

    void preview_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheetFile");
        QTest::addColumn<int>("scale");
        for (const int scale : {1, 2}) {
            const QByteArray at = scale == 1 ? "" : " 2x";
            QTest::newRow("silhouettes" + at)
                << atScale("preview1.bmp", scale) << atScale("kartix1.bmp", scale) << scale;
            QTest::newRow("colour" + at)
                << atScale("preview2.bmp", scale) << atScale("kartix2.bmp", scale) << scale;
            QTest::newRow("named" + at)
                << atScale("preview3.bmp", scale) << atScale("kartix3.bmp", scale) << scale;
        }
    }

    // A preview is a card of its own set, so it must match one tile of that sheet.
    void preview() {
        QFETCH(QString, file);
        QFETCH(QString, sheetFile);
        QFETCH(int, scale);
        const QString path = dataPath(file);
        QCOMPARE(bmpBitsPerPixel(path), 24);
        const QImage preview = loadRgb(path);
        const int side = Tile * scale;
        QCOMPARE(preview.size(), QSize(side, side));

        const QImage sheet = loadRgb(dataPath(sheetFile));
        QCOMPARE(sheet.size(), QSize(side * TilesPerSheet, side));
        bool found = false;
        for (int k = 0; k < TilesPerSheet && !found; ++k)
            found = !clearlyDifferent(preview, sheet.copy(side * k, 0, side, side));
        QVERIFY2(found, "the preview is not a card of its set");
    }

    void icon_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48, 64, 128, 256})
            QTest::newRow(QByteArray::number(size)) << size;
    }

    void icon() {
        QFETCH(int, size);
        const QImage icon(dataPath(QStringLiteral("icons/project1-%1.png").arg(size)));
        QVERIFY2(!icon.isNull(), "icon missing or unreadable");
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        // The alpha has to be used: transparent around the cards, opaque on them.
        const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
        bool transparent = false, opaque = false;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                transparent = transparent || qAlpha(argb.pixel(x, y)) == 0;
                opaque = opaque || qAlpha(argb.pixel(x, y)) == 255;
            }
        }
        QVERIFY(transparent);
        QVERIFY(opaque);
    }
};

QTEST_GUILESS_MAIN(TestCardArt)
#include "test_cardart.moc"
