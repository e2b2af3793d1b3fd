#include "fixtures.h"
#include "platform/core/canvas.h"
#include "platform/core/picture.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtTest>

using platform::TBitmap;
using platform::TCanvas;

namespace {

// Every pixel different, so a shifted or swapped channel shows.
QImage pattern(int w, int h, QImage::Format format) {
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x + y) * 3 % 256, 255));
    return image;
}

// A 24-bit BMP written by hand: rows from the bottom up, or from the top down
// when `topDown`; `gap` bytes between the header and the pixels; `infoSize`
// the header's length (40 or the 124 of a version-5 header).
QByteArray bmp24(const QImage &image, bool topDown, int gap, int infoSize = 40) {
    const int w = image.width(), h = image.height();
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    const int pixelsAt = 14 + infoSize + gap;
    QByteArray file(pixelsAt + rowBytes * h, '\0');
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = char(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, quint32(file.size()));
    put32(10, quint32(pixelsAt));
    put32(14, quint32(infoSize));
    put32(18, quint32(w));
    put32(22, quint32(topDown ? -h : h));
    file[26] = 1;  // planes
    file[28] = 24; // bits per pixel
    put32(34, quint32(rowBytes * h));
    for (int y = 0; y < h; ++y) {
        char *row = file.data() + pixelsAt + rowBytes * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            row[3 * x] = char(qBlue(p));
            row[3 * x + 1] = char(qGreen(p));
            row[3 * x + 2] = char(qRed(p));
        }
    }
    return file;
}

} // namespace

class TestCanvas : public QObject {
    Q_OBJECT

private slots:
    // A loaded picture drawn on the board's surface shows its own pixels,
    // whatever format the file had, clipped at the surface's edge.
    void drawShowsLoadedPixels_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("24-bit BMP inside")
            << "a.bmp" << int(QImage::Format_RGB888) << QPoint(400, 200);
        QTest::newRow("24-bit BMP over the corner")
            << "a.bmp" << int(QImage::Format_RGB888) << QPoint(850, -40);
        QTest::newRow("32-bit PNG over the left edge")
            << "a.png" << int(QImage::Format_RGB32) << QPoint(-30, 350);
        QTest::newRow("8-bit BMP") << "a.bmp" << int(QImage::Format_Indexed8) << QPoint(0, 0);
    }
    void drawShowsLoadedPixels() {
        QFETCH(QString, file);
        QFETCH(int, format);
        QFETCH(QPoint, at);
        PictureFixture fx;
        QImage source = pattern(100, 100, QImage::Format_RGB32);
        if (format == QImage::Format_Indexed8)
            source = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        else
            source = source.convertToFormat(QImage::Format(format));
        QVERIFY(source.save(fx.Path(file)));
        const QImage expected = QImage(fx.Path(file)).convertToFormat(QImage::Format_RGB32);

        const TBitmap bitmap = TBitmap::LoadFromFile(file);
        Surface s;
        const QImage before = s.image.copy();
        s.canvas.Draw(at.x(), at.y(), bitmap);

        const QRect placed(at, QSize(100, 100));
        QCOMPARE(s.changes, QList<QRect>{placed.intersected(s.image.rect())});
        for (int y = 0; y < s.image.height(); ++y)
            for (int x = 0; x < s.image.width(); ++x) {
                const QRgb want = placed.contains(x, y) ? expected.pixel(x - at.x(), y - at.y())
                                                        : before.pixel(x, y);
                if (s.image.pixel(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
            }
    }

    // A 24-bit BMP, the kind every sheet and back is, reads to the same pixels
    // as Qt's own reader gives, whatever the rows' padding, order or offset.
    void bmpReadsAsQtReadsIt_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("topDown");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("infoSize");
        QTest::newRow("sheet, rows bottom up") << QSize(1800, 100) << false << 0 << 40;
        QTest::newRow("odd width, padded rows") << QSize(101, 7) << false << 0 << 40;
        QTest::newRow("rows top down") << QSize(33, 5) << true << 0 << 40;
        QTest::newRow("pixels after a gap") << QSize(10, 10) << false << 6 << 40;
        QTest::newRow("one pixel") << QSize(1, 1) << false << 0 << 40;
        QTest::newRow("version-5 header, read by Qt") << QSize(9, 4) << false << 0 << 124;
    }
    void bmpReadsAsQtReadsIt() {
        QFETCH(QSize, size);
        QFETCH(bool, topDown);
        QFETCH(int, gap);
        QFETCH(int, infoSize);
        PictureFixture fx;
        QFile file(fx.Path("p.bmp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bmp24(pattern(size.width(), size.height(), QImage::Format_RGB32), topDown, gap,
                         infoSize));
        file.close();
        QImageReader qt(fx.Path("p.bmp"), "bmp");
        const QImage expected = qt.read().convertToFormat(QImage::Format_RGB888);
        QVERIFY2(!expected.isNull(), qPrintable(qt.errorString()));

        const QImage read = TBitmap::LoadFromFile("p.bmp").Image();
        QCOMPARE(read.format(), QImage::Format_RGB888);
        QCOMPARE(read, expected);
    }

    // Drawing pixels the surface already shows is no change; one differing
    // pixel is, and is mended.
    void drawReportsOnlyRealChanges() {
        PictureFixture fx;
        QVERIFY(pattern(100, 100, QImage::Format_RGB888).save(fx.Path("a.bmp")));
        const TBitmap bitmap = TBitmap::LoadFromFile("a.bmp");
        Surface s;
        s.canvas.Draw(10, 20, bitmap);
        QCOMPARE(s.changes.size(), 1);
        s.changes.clear();
        s.canvas.Draw(10, 20, bitmap);
        QVERIFY(s.changes.isEmpty());
        s.image.setPixel(109, 119, qRgb(1, 2, 3)); // the last pixel of the last row
        s.canvas.Draw(10, 20, bitmap);
        QCOMPARE(s.changes, QList<QRect>{QRect(10, 20, 100, 100)});
        QCOMPARE(s.image.pixel(109, 119), bitmap.Image().pixel(99, 99));
    }

    // A tile shows what drawing the picture at (-x, -y) on a new white
    // picture shows: its own pixels inside, white beyond its edges, a
    // translucent picture over white.
    void tileIsPictureOnWhite_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("inside") << "a.bmp" << QSize(300, 100) << QPoint(100, 0);
        QTest::newRow("past the right edge") << "a.bmp" << QSize(300, 100) << QPoint(250, 0);
        QTest::newRow("below a short picture") << "a.bmp" << QSize(300, 60) << QPoint(0, 0);
        QTest::newRow("translucent") << "a.png" << QSize(300, 100) << QPoint(100, 0);
    }
    void tileIsPictureOnWhite() {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(QPoint, at);
        PictureFixture fx;
        QImage source = pattern(size.width(), size.height(), QImage::Format_ARGB32);
        if (file.endsWith(".png"))
            source.setAlphaChannel(pattern(size.width(), size.height(), QImage::Format_Grayscale8));
        else
            source = source.convertToFormat(QImage::Format_RGB888);
        QVERIFY(source.save(fx.Path(file)));
        const TBitmap picture = TBitmap::LoadFromFile(file);

        const TBitmap tile = picture.Tile(at.x(), at.y(), 100, 100);
        QImage expected(100, 100, QImage::Format_RGB888);
        expected.fill(Qt::white);
        QPainter(&expected).drawImage(-at.x(), -at.y(), picture.Image());
        QCOMPARE(tile.Image().format(), QImage::Format_RGB888);
        QCOMPARE(tile.Image(), expected);
    }

    // The outer ring of pixels takes the pen, the inside the brush, nothing
    // outside changes.
    void rectangleHasPenRingAndBrushInside_data() {
        QTest::addColumn<QRect>("rect");
        QTest::newRow("card cell") << QRect(100, 200, 100, 100);
        QTest::newRow("no inside") << QRect(10, 10, 2, 2);
        QTest::newRow("one pixel") << QRect(10, 10, 1, 1);
        QTest::newRow("thin") << QRect(10, 10, 5, 1);
        QTest::newRow("past the edge") << QRect(850, 350, 100, 100);
    }
    void rectangleHasPenRingAndBrushInside() {
        QFETCH(QRect, rect);
        Surface s;
        s.canvas.SetPenColor(QColor(200, 0, 0));
        s.canvas.SetBrushColor(QColor(0, 0, 200));
        s.canvas.Rectangle(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
        const QRect inside = rect.adjusted(1, 1, -1, -1);
        for (int y = 0; y < s.image.height(); ++y)
            for (int x = 0; x < s.image.width(); ++x) {
                const QColor want = !inside.isEmpty() && inside.contains(x, y) ? QColor(0, 0, 200)
                                    : rect.contains(x, y)                      ? QColor(200, 0, 0)
                                                                               : QColor(Qt::black);
                if (s.image.pixelColor(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
            }
        QCOMPARE(s.changes, QList<QRect>{rect.intersected(s.image.rect())});
    }

    // At scale 2 a picture's double is drawn pixel for pixel and, without one,
    // the picture's own pixels doubled; at 1.5 either is scaled to 150 pixels.
    // The caller's coordinates and the changes reported stay logical.
    void drawAtScale_data() {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("withDouble");
        QTest::newRow("2 with a double") << 2.0 << true;
        QTest::newRow("2 without") << 2.0 << false;
        QTest::newRow("1.5 with a double") << 1.5 << true;
        QTest::newRow("1.5 without") << 1.5 << false;
    }
    void drawAtScale() {
        QFETCH(qreal, scale);
        QFETCH(bool, withDouble);
        PictureFixture fx;
        fx.WriteSheet("s.bmp", 1);
        if (withDouble)
            fx.WriteDoubleSheet("s.bmp", 1);
        TBitmap bitmap = TBitmap::LoadFromFile("s.bmp");

        QImage image(qRound(902 * scale), qRound(400 * scale), QImage::Format_RGB888);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::black);
        TCanvas canvas(&image);
        QList<QRect> changes;
        canvas.OnChange = [&](const QRect &r) { changes << r; };
        canvas.Draw(300, 100, bitmap);
        QCOMPARE(changes, QList<QRect>{QRect(300, 100, 100, 100)});

        const QRect cell(qRound(300 * scale), qRound(100 * scale), qRound(100 * scale),
                         qRound(100 * scale));
        for (const QPoint outside :
             {cell.topLeft() - QPoint(1, 1), cell.bottomRight() + QPoint(1, 1)})
            QCOMPARE(image.pixelColor(outside), QColor(Qt::black));
        QImage drawn = image.copy(cell);
        drawn.setDevicePixelRatio(1);
        if (scale == 2) {
            QImage doubled(200, 200, QImage::Format_RGB888);
            doubled.fill(PictureFixture::TileColor(0));
            QCOMPARE(drawn, withDouble ? PictureFixture::DoubleTile(PictureFixture::TileColor(0))
                                       : doubled);
        } else {
            for (const QPoint corner : {QPoint(0, 0), QPoint(149, 149)})
                QVERIFY(drawn.pixelColor(corner) != QColor(Qt::black));
        }

        // The same picture again changes nothing.
        changes.clear();
        canvas.Draw(300, 100, bitmap);
        QVERIFY(changes.isEmpty());
    }

    // A double is an extra: whatever is wrong with it, the picture has none and
    // nothing is thrown; one that shows another picture is none either. Its
    // name follows the picture's, letter case forgiven. A tile cuts the double
    // along, at twice the coordinates, whether cut before the double was read
    // or after.
    void doubleIsOnlyAnExtra_data() {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"missing", "not a picture", "cut short", "not twice the size",
                                 "a folder", "tiles swapped", "good"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void doubleIsOnlyAnExtra() {
        QFETCH(QString, kind);
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp", 2);
        const QString twice = fx.Path("kartix1@2x.bmp");
        if (kind == "not a picture") {
            QFile file(twice);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("BM this is no picture");
        } else if (kind == "cut short") {
            fx.WriteDoubleSheet("kartix1.bmp", 2);
            QFile file(twice);
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind == "not twice the size") {
            fx.WriteSheet("kartix1@2x.bmp", 2);
        } else if (kind == "a folder") {
            QVERIFY(QDir(fx.Path(".")).mkdir("kartix1@2x.bmp"));
        } else if (kind == "tiles swapped") {
            QImage swapped(400, 200, QImage::Format_RGB888);
            QPainter painter(&swapped);
            painter.drawImage(0, 0, PictureFixture::DoubleTile(PictureFixture::TileColor(1)));
            painter.drawImage(200, 0, PictureFixture::DoubleTile(PictureFixture::TileColor(0)));
            painter.end();
            QVERIFY(swapped.save(twice, "BMP"));
        } else if (kind == "good") {
            fx.WriteDoubleSheet("kartix1.bmp", 2);
        }
        const bool good = kind == "good";
        const TBitmap bitmap = TBitmap::LoadFromFile("Kartix1.Bmp");
        const TBitmap early = bitmap.Tile(100, 0, 100, 100);
        QCOMPARE(bitmap.Double().isNull(), !good);
        const TBitmap late = bitmap.Tile(100, 0, 100, 100);
        for (const TBitmap &tile : {early, late}) {
            QCOMPARE(tile.Double().isNull(), !good);
            if (good)
                QCOMPARE(tile.Double(), PictureFixture::DoubleTile(PictureFixture::TileColor(1)));
        }
    }

    // The same picture at twice the density: drawn anew, fine detail may fall
    // on other pixels, but no square of 10 x 10 pixels may change its colour
    // much, nor the whole picture a little.
    void sameAtDouble_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("same");
        QTest::newRow("none") << QString() << true;
        QTest::newRow("edges moved a pixel") << "edges" << true;
        QTest::newRow("a 5 x 5 detail recoloured") << "detail" << false;
        QTest::newRow("every pixel a shade darker") << "darker" << true;
        QTest::newRow("every pixel darker") << "much darker" << false;
        QTest::newRow("one pixel short") << "short" << false;
    }
    void sameAtDouble() {
        QFETCH(QString, change);
        QFETCH(bool, same);
        // A white picture with a black bar, drawn at both sizes.
        QImage once(60, 30, QImage::Format_RGB888);
        once.fill(Qt::white);
        QPainter(&once).fillRect(QRect(20, 10, 21, 10), Qt::black);
        QImage twice = once.scaled(120, 60);
        if (change == "edges") {
            twice.fill(Qt::white);
            QPainter(&twice).fillRect(QRect(41, 21, 42, 20), Qt::black);
        } else if (change == "detail") {
            QPainter(&twice).fillRect(QRect(0, 0, 10, 10), Qt::red);
        } else if (change.endsWith("darker")) {
            twice.invertPixels(); // white is black, so darkening adds to it
            QPainter painter(&twice);
            painter.setCompositionMode(QPainter::CompositionMode_Plus);
            painter.fillRect(twice.rect(),
                             QColor::fromRgb(change == "darker" ? 0x040404 : 0x101010));
            painter.end();
            twice.invertPixels();
        } else if (change == "short") {
            twice = twice.copy(0, 0, 119, 60);
        }
        QCOMPARE(platform::SameAtDouble(once, twice), same);
    }

    void doubleName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("twice");
        QTest::newRow("sheet") << "kartix1.bmp"
                               << "kartix1@2x.bmp";
        QTest::newRow("letter case kept") << "Kartix1.Bmp"
                                          << "Kartix1@2x.Bmp";
        QTest::newRow("dots in the folder") << "/a.b/pozadie"
                                            << "/a.b/pozadie@2x";
        QTest::newRow("two dots") << "/a/b.c.bmp"
                                  << "/a/b.c@2x.bmp";
        QTest::newRow("hidden file") << ".bmp"
                                     << ".bmp@2x";
    }
    void doubleName() {
        QFETCH(QString, name);
        QFETCH(QString, twice);
        QCOMPARE(TBitmap::DoubleName(name), twice);
    }
};

QTEST_GUILESS_MAIN(TestCanvas)
#include "test_canvas.moc"
