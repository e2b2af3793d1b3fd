// The window on a screen at 200 %: the test runs on two screens of the offscreen
// platform, the first (where windows open) at a device pixel ratio of 2, as Qt
// gives it on such a screen, the second at 1.

#include "game_fixture.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

// The device pixels of a cell of a picture or grab at ratio 2.
QImage devicePart(const QImage &image, Cell cell) {
    QImage part =
        image.copy(200 * cell.col, 200 * cell.row, 200, 200).convertToFormat(QImage::Format_RGB888);
    part.setDevicePixelRatio(1);
    return part;
}

QScreen *screenNamed(const char *name) {
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    return nullptr;
}

QImage solid(QColor color) {
    QImage image(200, 200, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(screenNamed("wide")->devicePixelRatio(), 2.0);
        QCOMPARE(screenNamed("narrow")->devicePixelRatio(), 1.0);
    }

    // The focus shows at 200 % as at 100 %, on a light window and a dark one.
    void focusShowsOnEveryControl() {
        for (const QPalette &palette : {QApplication::palette(), DarkPalette()}) {
            Game game;
            CheckFocusShows(game, palette);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(game.form->devicePixelRatio(), 2.0);
        }
    }

    // A face cell of the board picture, and of the screen, holds the 2x tile
    // pixel for pixel; clicks and the picture's size stay in logical pixels.
    void faceCellHoldsTheDoubleTile() {
        Game g;
        g.pictures.WriteDoubleSheet(QStringLiteral("kartix1.bmp"));
        g.pictures.WriteDoubleBack();
        g.Choose(2, 1, 1, 9);
        g.form->Button1Click();
        const QImage &picture = g.form->Image4->Picture();
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(902, 400));
        QCOMPARE(picture.size(), QSize(1804, 800));

        const Cell up{1, 3};
        g.Click(up);
        QCOMPARE(g.Board().FaceUp(), QList<Cell>{up});
        const QImage face = PictureFixture::DoubleTile(PictureFixture::TileColor(g.Board().Id(up)));
        const QImage back = PictureFixture::DoubleTile(PictureFixture::BackColor());
        QCOMPARE(devicePart(picture, up), face);
        QCOMPARE(devicePart(picture, {3, 8}), back);

        g.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.form.get()));
        const QImage screen = g.form->Image4->grab().toImage();
        QCOMPARE(screen.devicePixelRatio(), 2.0);
        QCOMPARE(devicePart(screen, up), face);
        QCOMPARE(devicePart(screen, {3, 8}), back);
        QVERIFY(g.script.errors.isEmpty());
    }

    // A double is drawn only while it shows the same picture as its 1x file:
    // for the back and for a sheet, one that matches is drawn pixel for pixel;
    // one left beside a 1x picture that was replaced, or one missing or
    // broken, is passed over without a word and the 1x picture is drawn, its
    // pixels doubled. The back is read again at each full redraw (a pair
    // found), so a back replaced in play shows then.
    void doubleOnlyWhileTheSamePicture_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("drawsDouble");
        for (const char *picture : {"sheet", "back"}) {
            const auto row = [picture](const char *kind, bool drawsDouble) {
                QTest::addRow("%s, %s", picture, kind)
                    << QString::fromLatin1(picture) << QString::fromLatin1(kind) << drawsDouble;
            };
            row("matches", true);
            row("1x replaced", false);
            row("missing", false);
            row("not a picture", false);
            row("cut short", false);
            row("not twice the size", false);
        }
        QTest::newRow("back, 1x replaced in play")
            << QStringLiteral("back") << QStringLiteral("1x replaced in play") << false;
    }
    void doubleOnlyWhileTheSamePicture() {
        QFETCH(QString, picture);
        QFETCH(QString, kind);
        QFETCH(bool, drawsDouble);
        Game g;
        PictureFixture &fx = g.pictures;
        const bool sheet = picture == "sheet";
        const QString once = sheet ? QStringLiteral("kartix2.bmp") : QStringLiteral("pozadie.bmp");
        const QString twice = fx.Path(platform::TBitmap::DoubleName(once));
        // A sheet replaced runs its tiles in reverse; a back replaced is red.
        const auto tileColor = [&](int id) {
            return PictureFixture::TileColor(sheet && kind == "1x replaced" ? 17 - id : id);
        };
        const QColor red(220, 0, 0);
        const auto backColor = [&](bool replaced) {
            return !sheet && replaced ? red : PictureFixture::BackColor();
        };
        const auto writeDouble = [&] {
            if (sheet)
                fx.WriteDoubleSheet(once);
            else
                fx.WriteDoubleBack();
        };
        if (kind != "missing" && kind != "not a picture" && kind != "not twice the size")
            writeDouble();
        if (kind == "not a picture") {
            QFile file(twice);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("BM");
        } else if (kind == "cut short") {
            QFile file(twice);
            QVERIFY(file.resize(file.size() - 1000));
        } else if (kind == "not twice the size") {
            QVERIFY(QFile::copy(fx.Path(once), twice));
        } else if (kind == "1x replaced" && sheet) {
            QImage reversed(1800, 100, QImage::Format_RGB888);
            for (int k = 0; k < 18; ++k)
                QPainter(&reversed).fillRect(100 * k, 0, 100, 100, tileColor(k));
            QVERIFY(reversed.save(fx.Path(once), "BMP"));
        } else if (kind == "1x replaced") {
            fx.WriteBack(100, 100, red);
        }

        g.Choose(1, 1, 2, 7);
        g.form->Button1Click();
        const QImage &shown = g.form->Image4->Picture();
        const auto expected = [&](QColor color) {
            return drawsDouble ? PictureFixture::DoubleTile(color) : solid(color);
        };
        const Cell up{2, 6};
        g.Click(up);
        QCOMPARE(g.Board().FaceUp(), QList<Cell>{up});
        // The other picture has no double: its pixels are doubled.
        const QImage face = devicePart(shown, up);
        const QColor faceColor = tileColor(g.Board().Id(up));
        QCOMPARE(face, sheet ? expected(faceColor) : solid(faceColor));
        const QColor back = backColor(kind == "1x replaced");
        QCOMPARE(devicePart(shown, {0, 0}), sheet ? solid(back)
                                            : kind == "1x replaced in play"
                                                ? PictureFixture::DoubleTile(back)
                                                : expected(back));

        // A pair found redraws the whole board, the back read again.
        if (kind == "1x replaced in play")
            fx.WriteBack(100, 100, red);
        const QList<Cell> pair = g.Board().CellsOf(g.Board().Id(up));
        g.Click(pair[0] == up ? pair[1] : pair[0]);
        QCOMPARE(g.Board().NotFound().size(), 26);
        const QColor after = backColor(kind.startsWith("1x replaced"));
        QCOMPARE(devicePart(shown, g.Board().NotFound().constFirst()),
                 sheet ? solid(after) : expected(after));
        QVERIFY(g.script.errors.isEmpty());
        QVERIFY(g.script.messages.isEmpty());
        QCOMPARE(g.form->Label8->text(), QStringLiteral("Hráč 1"));
    }

    // A window taken to a screen of another scale shows its board drawn again
    // at that scale, every cell as it was, and back again.
    void boardFollowsTheScreen() {
        Game g;
        g.pictures.WriteDoubleSheet(QStringLiteral("kartix1.bmp"));
        g.pictures.WriteDoubleBack();
        g.Choose(2, 1, 1, 5);
        g.form->Button1Click();
        const Cell up{2, 1};
        g.Click(up);
        const int id = g.Board().Id(up);
        g.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.form.get()));
        const QImage &picture = g.form->Image4->Picture();

        g.form->windowHandle()->setScreen(screenNamed("narrow"));
        QTRY_COMPARE(g.form->devicePixelRatioF(), 1.0);
        QTRY_COMPARE(picture.devicePixelRatio(), 1.0);
        QCOMPARE(picture.size(), QSize(902, 400));
        QCOMPARE(g.Shows(up), Face(id));
        QCOMPARE(g.Shows({0, 0}), Seen::Back);

        g.form->windowHandle()->setScreen(screenNamed("wide"));
        QTRY_COMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(devicePart(picture, up),
                 PictureFixture::DoubleTile(PictureFixture::TileColor(id)));
        QCOMPARE(devicePart(picture, {0, 0}),
                 PictureFixture::DoubleTile(PictureFixture::BackColor()));
        QCOMPARE(g.Board().FaceUp(), QList<Cell>{up});
        QVERIFY(g.script.errors.isEmpty());
    }

    // The previews show their own 2x pictures, pixel for pixel.
    void previewsShowTheirDoubles() {
        Game g;
        g.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.form.get()));
        platform::TImage *previews[] = {g.form->Image1, g.form->Image2, g.form->Image3};
        for (int i = 0; i < 3; ++i) {
            QImage twice(QStringLiteral(":/previews/preview%1@2x.bmp").arg(i + 1), "bmp");
            QCOMPARE(twice.size(), QSize(200, 200));
            twice.setDevicePixelRatio(1); // Qt reads it from the "@2x" in the name
            QImage shown = previews[i]->grab().toImage().convertToFormat(twice.format());
            shown.setDevicePixelRatio(1);
            QCOMPARE(shown, twice);
        }
    }
};

int main(int argc, char **argv) {
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(R"({"screens": [
        {"name": "wide", "x": 0, "y": 0, "width": 2800, "height": 1800,
         "logicalDpi": 96, "logicalBaseDpi": 96},
        {"name": "narrow", "x": 2800, "y": 0, "width": 1400, "height": 900,
         "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    // Each screen's own factor, as a desktop sets it: 2 on the first, 1 on the
    // second (Qt 6.8 takes a factor below 1 as 1, so none is below it).
    qputenv("QT_SCREEN_SCALE_FACTORS", "wide=2;narrow=1");
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hidpi.moc"
