#include "game_fixture.h"
#include "platform/core/clock.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/turngate.h"
#include "test_clock.h"
#include "window/unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QtTest>
#include <algorithm>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

QString captionOf(QWidget *w) {
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<platform::TLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    return QString();
}

// Whether the panel, drawn without its children, looks as a panel of its size
// and font looks with this caption.
bool paintsCaption(platform::TPanel *panel, const QString &caption) {
    platform::TPanel reference;
    reference.setFont(panel->font());
    reference.resize(panel->size());
    reference.SetCaption(caption);
    auto drawn = [](QWidget *w) {
        QImage image(w->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        w->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    };
    return drawn(panel) == drawn(&reference);
}

// The names of a set's faces, as the program carries them.
QStringList faceNames(int set) {
    QFile file(QDir(DATA_DIR).filePath(QString("kartix%1-names.txt").arg(set)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n');
}

// What a screen reader hears of the board, in process: each focus on one of
// its cells read as Orca reads a cell, its name, then its description; and a
// changed description of the board, which Orca 48 speaks while a cell of it
// has the focus.
struct Heard {
    inline static QStringList lines;
    QAccessible::UpdateHandler previous;
    Heard() {
        lines.clear();
        previous = QAccessible::installUpdateHandler(&Heard::update);
        // Active as when a reader has asked, with no bus: events go to update().
        accessibility()->setActive(true);
    }
    ~Heard() {
        accessibility()->setActive(false);
        QAccessible::installUpdateHandler(previous);
    }
    static QPlatformAccessibility *accessibility() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    static void update(QAccessibleEvent *event) {
        if (event->type() == QAccessible::DescriptionChanged) {
            QAccessibleInterface *source = event->accessibleInterface();
            if (source && source->role() == QAccessible::Table)
                lines << source->text(QAccessible::Description);
            return;
        }
        if (event->type() != QAccessible::Focus || event->child() < 0)
            return;
        QAccessibleInterface *cell = event->accessibleInterface();
        if (!cell || cell->role() != QAccessible::Cell)
            return;
        QStringList parts{cell->text(QAccessible::Name)};
        if (const QString place = cell->text(QAccessible::Description); !place.isEmpty())
            parts << place;
        lines << parts.join(" | ");
    }
};

const QString SlovakLetters = QStringLiteral("ÁáÄäČčĎďÉéÍíĹĺĽľŇňÓóÔôŔŕŠšŤťÚúÝýŽž");

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    // Every control against the stored layout. Positions are in the parent's
    // client area, which for a group box lies 2 pixels inside its frame and
    // 16 below its top edge (192 x 47 around a client area of 188 x 29).
    void controlsFollowTheLayout_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        auto row = [](const char *name, const char *parent, QRect r, const char *caption) {
            QTest::newRow(name) << QString::fromLatin1(parent) << r << QString::fromUtf8(caption);
        };
        row("Panel1", "Form1", {902, 0, 200, 661}, "Panel1");
        row("Panel2", "Form1", {-2, 0, 904, 661}, "Panel2");
        row("GroupBox1", "Panel1", {1, 1, 192, 47}, "Počet hráčov");
        row("GroupBox3", "Panel1", {1, 48, 192, 72}, "Obtiažnosť");
        row("GroupBox2", "Panel1", {1, 120, 192, 328}, "Výber kariet");
        row("RadioGroup1", "Panel1", {1, 448, 192, 103}, "Veľkosť hracieho poľa");
        row("Button1", "Panel1", {40, 552, 127, 32}, "Nová hra");
        row("Button2", "Panel1", {40, 584, 127, 33}, "Uložiť hru");
        row("Button3", "Panel1", {40, 617, 127, 33}, "Nahrať hru");
        row("RadioButton1", "GroupBox1", {6, 7, 87, 19}, "1 hráč vs. PC");
        row("RadioButton2", "GroupBox1", {118, 7, 55, 19}, "2 hráči");
        row("Label2", "GroupBox3", {6, 8, 36, 21}, "Ľahká");
        row("Label3", "GroupBox3", {70, 8, 47, 21}, "Stredná");
        row("Label4", "GroupBox3", {142, 8, 36, 21}, "Ťažká");
        row("ScrollBar1", "GroupBox3", {6, 32, 172, 18}, "");
        row("Image1", "GroupBox2", {30, 0, 100, 100}, "");
        row("Image2", "GroupBox2", {30, 104, 100, 100}, "");
        row("Image3", "GroupBox2", {30, 208, 100, 100}, "");
        row("RadioButton3", "GroupBox2", {6, 40, 20, 19}, "");
        row("RadioButton4", "GroupBox2", {6, 144, 20, 19}, "");
        row("RadioButton5", "GroupBox2", {6, 240, 20, 19}, "");
        row("RadioButton6", "RadioGroup1", {6, 6, 176, 25}, "5x4");
        row("RadioButton7", "RadioGroup1", {6, 31, 176, 25}, "7x4");
        row("RadioButton8", "RadioGroup1", {6, 56, 176, 23}, "9x4");
        row("Image4", "Panel2", {1, 1, 902, 400}, "");
        row("Label9", "Panel2", {26, 424, 32, 26}, "Čas");
        row("Label1", "Panel2", {34, 456, 55, 26}, "0");
        row("Label10", "Panel2", {106, 424, 114, 26}, "Skóre Hráča 1");
        row("Label5", "Panel2", {154, 456, 55, 26}, "0");
        row("Label11", "Panel2", {256, 424, 114, 26}, "Skóre Hráča 2");
        row("Label6", "Panel2", {306, 456, 55, 26}, "0");
        row("Label7", "Panel2", {402, 424, 83, 26}, "Na ťahu je");
        row("Label8", "Panel2", {418, 456, 55, 26}, "Hráč 1");
    }
    void controlsFollowTheLayout() {
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        Game game(false); // without pictures Image4 keeps its stored width
        QWidget *control =
            game.form->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parent);

        QRect actual = control->geometry();
        if (qobject_cast<QGroupBox *>(control->parentWidget()))
            actual.translate(-2, -16);
        if (qobject_cast<platform::TLabel *>(control)) {
            // Labels keep their corner and fit their text in this system's font.
            QCOMPARE(actual.topLeft(), geometry.topLeft());
            QCOMPARE(actual.size(), control->sizeHint());
        } else if (qobject_cast<QRadioButton *>(control)) {
            // Radio buttons may grow to the right so that their caption shows whole.
            QCOMPARE(actual.topLeft(), geometry.topLeft());
            QCOMPARE(actual.height(), geometry.height());
            QCOMPARE(actual.width(), std::max(geometry.width(), control->sizeHint().width()));
            QVERIFY(control->geometry().right() < control->parentWidget()->width() - 2);
        } else {
            QCOMPARE(actual, geometry);
        }
        if (auto *panel = qobject_cast<platform::TPanel *>(control)) {
            QVERIFY(paintsCaption(panel, caption));
            QVERIFY(!paintsCaption(panel, QString()));
        } else {
            QCOMPARE(captionOf(control), caption);
        }
        QVERIFY(control->isVisibleTo(game.form.get()));
    }

    void windowAndComponents() {
        Game game;
        TForm1 &form = *game.form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(form.pos(), QPoint(108, 29));
        QCOMPARE(form.size(), QSize(1102, 661));
        QVERIFY(form.minimumSize() != form.maximumSize());
        // Six sizes, each its own picture; the window system is offered those
        // up to 64 pixels, the larger ones are read when asked for.
        const QIcon icon = form.windowIcon();
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
        for (int side : {16, 32, 48, 64, 128, 256}) {
            QCOMPARE(icon.actualSize(QSize(side, side)), QSize(side, side));
            QCOMPARE(icon.pixmap(side).size(), QSize(side, side));
        }

        QCOMPARE(form.ScrollBar1->orientation(), Qt::Horizontal);
        QCOMPARE(form.ScrollBar1->minimum(), 1);
        QCOMPARE(form.ScrollBar1->maximum(), 3);
        QCOMPARE(form.ScrollBar1->singleStep(), 1);
        QCOMPARE(form.ScrollBar1->pageStep(), 1);
        QCOMPARE(form.Timer1->findChild<QTimer *>()->interval(), 1000);

        // Each preview is its own 100 x 100 picture carried with the program.
        const QImage previews[] = {form.Image1->Picture(), form.Image2->Picture(),
                                   form.Image3->Picture()};
        for (const QImage &p : previews)
            QCOMPARE(p.size(), QSize(100, 100));
        QVERIFY(previews[0] != previews[1] && previews[1] != previews[2]);

        // Radio buttons exclude each other within their parent only.
        QTest::mouseClick(form.RadioButton2, Qt::LeftButton);
        QTest::mouseClick(form.RadioButton5, Qt::LeftButton);
        QTest::mouseClick(form.RadioButton5, Qt::LeftButton);
        QVERIFY(!form.RadioButton1->isChecked() && form.RadioButton2->isChecked());
        QVERIFY(!form.RadioButton3->isChecked() && form.RadioButton5->isChecked());
        QVERIFY(form.RadioButton6->isChecked());

        // Tab goes through the settings in the stored order, then to the board
        // and round again.
        const QList<QWidget *> expected = {form.RadioButton1, form.RadioButton2, form.RadioButton3,
                                           form.RadioButton4, form.RadioButton5, form.ScrollBar1,
                                           form.RadioButton6, form.RadioButton7, form.RadioButton8,
                                           form.Button1,      form.Button2,      form.Button3,
                                           form.Image4,       form.RadioButton1};
        QWidget *w = expected.first();
        for (QWidget *next : expected.mid(1)) {
            w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), next->objectName());
        }
    }

    // The difficulty control runs as every horizontal control does: Right,
    // Up, Page Up, End and the wheel turned up or tilted right toward "Ťažká".
    // A wheel row has no key; its angle is in eighths of a degree, x tilted.
    void difficultyKeysAndWheel_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("wheel");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const auto key = [](const char *name, Qt::Key k, int from, int to) {
            QTest::newRow(name) << int(k) << QPoint() << from << to;
        };
        const auto wheel = [](const char *name, QPoint angle, int from, int to) {
            QTest::newRow(name) << 0 << angle << from << to;
        };
        key("Right from Ľahká", Qt::Key_Right, 1, 2);
        key("Right from Stredná", Qt::Key_Right, 2, 3);
        key("Right at Ťažká", Qt::Key_Right, 3, 3);
        key("Left from Ťažká", Qt::Key_Left, 3, 2);
        key("Left from Stredná", Qt::Key_Left, 2, 1);
        key("Left at Ľahká", Qt::Key_Left, 1, 1);
        key("Up", Qt::Key_Up, 1, 2);
        key("Down", Qt::Key_Down, 3, 2);
        key("Page Up", Qt::Key_PageUp, 2, 3);
        key("Page Down", Qt::Key_PageDown, 2, 1);
        key("End", Qt::Key_End, 1, 3);
        key("Home", Qt::Key_Home, 3, 1);
        wheel("wheel up", {0, 120}, 1, 2);
        wheel("wheel down", {0, -120}, 3, 2);
        wheel("wheel tilted right", {-120, 0}, 2, 3);
        wheel("wheel tilted left", {120, 0}, 2, 1);
    }
    void difficultyKeysAndWheel() {
        QFETCH(int, key);
        QFETCH(QPoint, wheel);
        QFETCH(int, from);
        QFETCH(int, to);
        Game game;
        QScrollBar *bar = game.form->ScrollBar1;
        bar->setValue(from);
        if (key) {
            QTest::keyClick(bar, Qt::Key(key));
        } else {
            const QPointF middle = QRectF(bar->rect()).center();
            QWheelEvent event(middle, bar->mapToGlobal(middle), QPoint(), wheel, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &event);
        }
        QCOMPARE(bar->value(), to);
    }

    // The focus shows on every kind of control, on a light window and a dark one.
    void focusShowsOnEveryControl_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void focusShowsOnEveryControl() {
        QFETCH(bool, dark);
        Game game;
        CheckFocusShows(game, dark ? DarkPalette() : QApplication::palette());
    }

    void labelFontsShowSlovakLetters() {
        Game game;
        TForm1 &form = *game.form;
        const QList<QPair<platform::TLabel *, int>> labels = {
            {form.Label2, 16}, {form.Label3, 16},  {form.Label4, 16}, {form.Label1, 21},
            {form.Label5, 21}, {form.Label6, 21},  {form.Label7, 21}, {form.Label8, 21},
            {form.Label9, 21}, {form.Label10, 21}, {form.Label11, 21}};
        for (const auto &[label, pixels] : labels) {
            const QFont font = label->font();
            QCOMPARE(font.pixelSize(), pixels);
            QCOMPARE(font.families().value(0), QStringLiteral("Arial Narrow"));
            const QString family = QFontInfo(font).family();
            QVERIFY2(family == QStringLiteral("Arial Narrow") ||
                         family == QStringLiteral("Liberation Sans Narrow"),
                     qPrintable(family));
            const QFontMetrics metrics(font);
            for (QChar c : SlovakLetters)
                QVERIFY2(metrics.inFont(c),
                         qPrintable(QString(c) + QStringLiteral(" in ") + family));
            // A capital's mark is drawn whole inside the label: ink above the
            // plain capitals' top, and none on the label's top row.
            const auto firstInkRow = [&](const QString &text) {
                label->setText(text);
                const QImage shot = label->grab().toImage();
                for (int y = 0; y < shot.height(); ++y)
                    for (int x = 0; x < shot.width(); ++x)
                        if (qGray(shot.pixel(x, y)) < 128)
                            return y;
                return -1;
            };
            const int plain = firstInkRow(QStringLiteral("CT"));
            const int marked = firstInkRow(QStringLiteral("ČŤ"));
            QVERIFY2(plain > 0 && marked > 0 && marked < plain,
                     qPrintable(QStringLiteral("%1: capitals from row %2, with marks from %3")
                                    .arg(label->objectName())
                                    .arg(plain)
                                    .arg(marked)));
        }
    }

    void startUpState() {
        Game game;
        TForm1 &form = *game.form;
        QVERIFY(game.script.errors.isEmpty());
        QCOMPARE(form.Label1->text(), QStringLiteral("0"));
        QCOMPARE(form.Label5->text(), QStringLiteral("0"));
        QCOMPARE(form.Label6->text(), QStringLiteral("0"));
        QCOMPARE(form.Label8->text(), QStringLiteral("Hráč 1"));
        QVERIFY(form.RadioButton1->isChecked() && form.RadioButton3->isChecked() &&
                form.RadioButton6->isChecked());
        QCOMPARE(form.ScrollBar1->value(), 1);
        QVERIFY(!form.Timer1->Enabled());

        // The start-up board, read from "Kartix1.Bmp" although the file is kartix1.bmp.
        QVERIFY(form.Plocha);
        QCOMPARE(form.Plocha->Sirka, 5);
        QCOMPARE(form.Plocha->Canvas, form.Image4->Canvas());
        QCOMPARE(form.Image4->size(), QSize(500, 400));
        QCOMPARE(form.Image4->Picture().size(), QSize(902, 400));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                QCOMPARE(game.Shows({r, c}), Seen::Back);

        // Nothing is playable yet.
        QCOMPARE(form.Hraci, 0);
        QCOMPARE(form.KtoHra, false);
        QVERIFY(form.Kartix.isEmpty());
        QCOMPARE(form.Sirka, 0);
        QCOMPARE(form.Cas, 0);
        QCOMPARE(form.Interval, 0);
    }

    void startUpWithoutPictures_data() {
        QTest::addColumn<QString>("missing");
        QTest::newRow("card sheet") << QStringLiteral("kartix1.bmp");
        QTest::newRow("back") << QStringLiteral("pozadie.bmp");
    }
    void startUpWithoutPictures() {
        QFETCH(QString, missing);
        PictureFixture pictures;
        pictures.WriteSheet(QStringLiteral("kartix1.bmp"));
        pictures.WriteBack();
        pictures.Remove(missing);
        DialogScript script;
        TForm1 form(script);

        QCOMPARE(script.errors.size(), 1);
        QVERIFY2(script.errors.first().contains(missing == QStringLiteral("pozadie.bmp")
                                                    ? missing
                                                    : QStringLiteral("Kartix1.Bmp")),
                 qPrintable(script.errors.first()));
        QVERIFY(!form.Plocha);
        QCOMPARE(form.Image4->size(), QSize(902, 400));
        QCOMPARE(form.Image4->Picture().size(), QSize(902, 400));
        QCOMPARE(form.Image4->Picture().pixel(450, 200), QColor(Qt::white).rgb());
        // What came before the board stays done.
        QVERIFY(!form.Timer1->Enabled());
        QCOMPARE(form.Label8->text(), QStringLiteral("Hráč 1"));
        QVERIFY(form.RadioButton1->isChecked() && form.RadioButton3->isChecked() &&
                form.RadioButton6->isChecked());

        pictures.WriteSheet(QStringLiteral("kartix1.bmp"));
        pictures.WriteBack();
        form.Button1->click();
        QCOMPARE(script.errors.size(), 1);
        QVERIFY(form.Plocha);
        QCOMPARE(form.Image4->width(), 500);
    }

    // The start-up board deals its faces like any other: a sheet that cannot
    // be decoded is refused before the window opens, however sound its header.
    void startUpReadsTheWholeSheet_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("why");
        QTest::newRow("cut short") << QStringLiteral("cut") << QStringLiteral("súbor je kratší");
        QTest::newRow("no picture") << QStringLiteral("text") << QStringLiteral("nie je obrázok");
        QTest::newRow("sound header, pixels damaged")
            << QStringLiteral("pixels") << QStringLiteral("nie je obrázok alebo je poškodený");
    }
    void startUpReadsTheWholeSheet() {
        QFETCH(QString, damage);
        QFETCH(QString, why);
        PictureFixture pictures;
        pictures.WriteSheet(QStringLiteral("kartix1.bmp"));
        pictures.WriteBack();
        QFile sheet(pictures.Path(QStringLiteral("kartix1.bmp")));
        if (damage == QStringLiteral("cut")) {
            QVERIFY(sheet.resize(sheet.size() / 2));
        } else if (damage == QStringLiteral("text")) {
            QVERIFY(sheet.open(QIODevice::WriteOnly | QIODevice::Truncate));
            sheet.write("no picture here\n");
            sheet.close();
        } else {
            // A PNG whose header gives its size but whose compressed pixels are broken.
            QImage image(1800, 100, QImage::Format_RGB32);
            image.fill(Qt::red);
            QByteArray png;
            QBuffer buffer(&png);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            QVERIFY(image.save(&buffer, "PNG"));
            const qsizetype idat = png.indexOf("IDAT");
            QVERIFY(idat > 0);
            for (qsizetype i = idat + 4; i < idat + 40; ++i)
                png[i] = char(0xAA);
            QVERIFY(sheet.open(QIODevice::WriteOnly | QIODevice::Truncate));
            sheet.write(png);
            sheet.close();
            QImageReader header(pictures.Path(QStringLiteral("kartix1.bmp")));
            QCOMPARE(header.size(), QSize(1800, 100));
        }
        DialogScript script;
        TForm1 form(script);
        QCOMPARE(script.errors.size(), 1);
        QVERIFY2(script.errors.first().contains(QStringLiteral("Kartix1.Bmp")) &&
                     script.errors.first().contains(why),
                 qPrintable(script.errors.first()));
        QVERIFY(!form.Plocha);
        QCOMPARE(form.Image4->width(), 902);
    }

    void newGameSettings_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("cas");
        QTest::addColumn<int>("interval");
        QTest::newRow("defaults") << 1 << 1 << 1 << 5 << 1000 << 30;
        QTest::newRow("two players, medium, set 2, 7x4") << 2 << 2 << 2 << 7 << 750 << 15;
        QTest::newRow("one player, hard, set 3, 9x4") << 1 << 3 << 3 << 9 << 500 << 5;
        QTest::newRow("two players, hard, set 1, 5x4") << 2 << 3 << 1 << 5 << 500 << 5;
        QTest::newRow("one player, easy, set 2, 9x4") << 1 << 1 << 2 << 9 << 1000 << 30;
    }
    void newGameSettings() {
        QFETCH(int, players);
        QFETCH(int, level);
        QFETCH(int, set);
        QFETCH(int, columns);
        QFETCH(int, cas);
        QFETCH(int, interval);
        Game game;
        TForm1 &form = *game.form;
        // A widest game in progress, so the new one has to clear what it leaves.
        game.Choose(2, 2, 2, 9);
        form.Button1->click();
        form.KtoHra = false;
        form.Skore1 = 3;
        form.Skore2 = 2;
        form.Sekundy = 9;
        form.Uroven = 7;
        form.Label1->setText(QStringLiteral("9"));
        form.Label5->setText(QStringLiteral("3"));
        form.Label6->setText(QStringLiteral("2"));
        form.Label8->setText(QStringLiteral("Počítač"));
        form.Timer1->SetEnabled(true);

        game.Choose(players, level, set, columns);
        form.Button1->click();

        QVERIFY(game.script.errors.isEmpty());
        QCOMPARE(form.Hraci, players);
        QCOMPARE(form.Cas, cas);
        QCOMPARE(form.Interval, interval);
        QCOMPARE(form.Sirka, columns);
        QCOMPARE(form.Kartix, QStringLiteral("kartix%1.bmp").arg(set));
        QCOMPARE(form.Image4->size(), QSize(100 * columns, 400));
        QCOMPARE(form.KtoHra, true);
        QCOMPARE(form.Skore1, 0);
        QCOMPARE(form.Skore2, 0);
        QCOMPARE(form.Sekundy, uint8_t(0));
        QCOMPARE(form.Uroven, 7); // only a loaded game sets it
        QVERIFY(!form.Timer1->Enabled());
        QCOMPARE(form.Label1->text(), QStringLiteral("0"));
        QCOMPARE(form.Label5->text(), QStringLiteral("0"));
        QCOMPARE(form.Label6->text(), QStringLiteral("0"));
        QCOMPARE(form.Label8->text(), QStringLiteral("Hráč 1")); // player 1 begins

        QVERIFY(form.Plocha);
        QCOMPARE(form.Plocha->Sirka, columns);
        QCOMPARE(form.Plocha->Uroven, level);
        QCOMPARE(form.Plocha->Cas, cas);
        QCOMPARE(form.Plocha->Canvas, form.Image4->Canvas());
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 9; ++c)
                QCOMPARE(game.Shows({r, c}), c < columns ? Seen::Back : Seen::Blank);

        // The board draws where the window shows it.
        form.Plocha->OtocKartu(columns - 1, 3);
        QCOMPARE(game.Shows({3, columns - 1}), Face(game.Board().Id({3, columns - 1})));
    }

    // A new game whose pictures cannot be read leaves the game in progress whole.
    void failingNewGameChangesNothing_data() {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<bool>("garbage");
        QTest::newRow("card sheet missing") << QStringLiteral("kartix3.bmp") << false;
        QTest::newRow("card sheet no picture") << QStringLiteral("kartix3.bmp") << true;
        QTest::newRow("back missing") << QStringLiteral("pozadie.bmp") << false;
    }
    void failingNewGameChangesNothing() {
        QFETCH(QString, broken);
        QFETCH(bool, garbage);
        Game game;
        TForm1 &form = *game.form;
        form.Button1->click();
        form.Plocha->OtocKartu(0, 0);
        form.KtoHra = false;
        form.Skore1 = 2;
        form.Sekundy = 4;
        form.Label1->setText(QStringLiteral("4"));
        form.Label5->setText(QStringLiteral("2"));
        SteppedClock clock;
        form.Timer1->SetEnabled(true);
        const TPlocha *board = form.Plocha.get();
        const QImage picture = form.Image4->Picture().copy();

        game.Choose(2, 3, 3, 9);
        game.pictures.Remove(broken);
        if (garbage) {
            QFile file(game.pictures.Path(broken));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        // Half-way through the turn's second, so that a restarted timer shows.
        clock.Advance(500);
        form.Button1->click();

        QCOMPARE(game.script.errors.size(), 1);
        QVERIFY2(game.script.errors.first().contains(broken),
                 qPrintable(game.script.errors.first()));
        QCOMPARE(form.Plocha.get(), board);
        QCOMPARE(form.Plocha->Canvas, form.Image4->Canvas());
        QVERIFY(form.Image4->Picture() == picture);
        QCOMPARE(form.Image4->width(), 500);
        QCOMPARE(form.Sirka, 5);
        QCOMPARE(form.Hraci, 1);
        QCOMPARE(form.Cas, 1000);
        QCOMPARE(form.Interval, 30);
        QCOMPARE(form.Kartix, QStringLiteral("kartix1.bmp"));
        QCOMPARE(form.KtoHra, false);
        QCOMPARE(form.Skore1, 2);
        QCOMPARE(form.Sekundy, uint8_t(4));
        QCOMPARE(form.Label1->text(), QStringLiteral("4"));
        QCOMPARE(form.Label5->text(), QStringLiteral("2"));
        QVERIFY(form.Timer1->Enabled());
        // The next tick keeps the schedule the timer had before the click.
        clock.Advance(499);
        QCOMPARE(form.Sekundy, uint8_t(4));
        clock.Advance(1);
        QCOMPARE(form.Sekundy, uint8_t(5));
        QCOMPARE(form.Label1->text(), QStringLiteral("5"));
    }

    // The turn's seconds go on while a dialog or a box is open: "Čas" counts
    // on under it, and a turn that runs out there passes to the other player.
    // The box is the given opening of a save (the dialog, then the box that
    // says it saved) or of a load (its dialog), shown modal while the window's
    // timer ticks through the window's own handler.
    void turnSecondsRunUnderBoxes_data() {
        QTest::addColumn<bool>("save"); // or load
        QTest::addColumn<int>("opening");
        QTest::addColumn<bool>("runsOut");
        QTest::newRow("save dialog: counts on") << true << 0 << false;
        QTest::newRow("save dialog: the turn runs out") << true << 0 << true;
        QTest::newRow("message box: counts on") << true << 1 << false;
        QTest::newRow("message box: the turn runs out") << true << 1 << true;
        QTest::newRow("open dialog, a load after it: counts on") << false << 0 << false;
        QTest::newRow("open dialog, cancelled: the turn runs out") << false << 0 << true;
    }
    void turnSecondsRunUnderBoxes() {
        QFETCH(bool, save);
        QFETCH(int, opening);
        QFETCH(bool, runsOut);
        Game game;
        TForm1 &form = *game.form;
        game.Choose(2, 3, 1, 5);
        form.Button1->click();
        const QString saved = game.pictures.Path(QStringLiteral("hra"));
        game.script.fileAnswers.push_back(saved);
        form.Button2->click(); // a file for the load
        SteppedClock clock;
        const Cell first = game.Board().NotFound().first();
        game.Press(first);
        clock.AdvanceTo(2500);
        QCOMPARE(form.Label1->text(), QString("2"));

        // Under the box the turn reaches its third second, or its last.
        const bool load = !save && !runsOut;
        game.script.fileAnswers = {std::nullopt};
        if (save || load)
            game.script.fileAnswers = {load ? saved + ".txt" : saved};
        game.script.modal = true;
        int opened = 0;
        QStringList inside; // "Čas" and who moves, as the box covers them
        game.script.whileOpen = [&] {
            if (opened++ != opening)
                return;
            QVERIFY(QGuiApplication::modalWindow());
            clock.AdvanceTo(runsOut ? form.Interval * 1000 : 3000);
            inside << form.Label1->text() << form.Label8->text();
        };
        (save ? form.Button2 : form.Button3)->click();
        QCOMPARE(opened, save ? 2 : 1);
        QVERIFY(game.script.errors.isEmpty());
        if (runsOut) {
            QCOMPARE(inside, (QStringList{"0", "Hráč 2"}));
            QCOMPARE(form.Label1->text(), QString("0"));
            QCOMPARE(form.Label8->text(), QString("Hráč 2"));
            QVERIFY(!form.Timer1->Enabled());
            QCOMPARE(game.Board().FaceUp(), QList<Cell>());
            QCOMPARE(game.Shows(first), Seen::Back);
            return;
        }
        QCOMPARE(inside, (QStringList{"3", "Hráč 1"}));
        QCOMPARE(form.Label1->text(), QString("3"));
        QCOMPARE(form.Label8->text(), QString("Hráč 1"));
        QCOMPARE(game.Board().FaceUp(), load ? QList<Cell>() : QList<Cell>{first});
        // The count goes on at the turn's own pace, across a load too.
        clock.AdvanceTo(3999);
        QCOMPARE(form.Label1->text(), QString("3"));
        clock.AdvanceTo(4000);
        QCOMPARE(form.Label1->text(), QString("4"));
    }

    // The last seconds of a turn are seen and heard, with no new words shown:
    // "Čas" and its count turn red for the last third of the turn's limit,
    // the seconds rounded up, and a screen reader hears "Čas končí" once as
    // they begin. The colour goes when the turn ends, by a second card or by
    // running out.
    void lastSecondsOfATurn_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("redFrom");  // the count at which the red begins
        QTest::addColumn<bool>("runsOut"); // or a second card in the last seconds
        QTest::newRow("Ľahká, 30 s: the last 10") << 1 << 20 << true;
        QTest::newRow("Stredná, 15 s: the last 5") << 2 << 10 << true;
        QTest::newRow("Ťažká, 5 s: the last 2") << 3 << 3 << true;
        QTest::newRow("Ťažká, a second card in them") << 3 << 3 << false;
    }
    void lastSecondsOfATurn() {
        QFETCH(int, level);
        QFETCH(int, redFrom);
        QFETCH(bool, runsOut);
        Game game;
        TForm1 &form = *game.form;
        Heard heard;
        game.Choose(2, level, 1, 5);
        form.Button1Click();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Image4->setFocus(Qt::TabFocusReason);
        SteppedClock clock;
        const QColor plain = form.Label7->palette().color(QPalette::WindowText);
        const auto red = [&] {
            const QColor time = form.Label9->palette().color(QPalette::WindowText);
            const QColor seconds = form.Label1->palette().color(QPalette::WindowText);
            if (time == plain && seconds == plain)
                return false;
            // Red on this light ground, both labels alike, and dark enough to read.
            return time == seconds && time.red() >= 150 && time.green() < 60 && time.blue() < 60;
        };
        const auto warnings = [&] {
            return heard.lines.filter(QStringLiteral("Čas končí")).size();
        };
        const QList<Cell> cards = game.Board().NotFound();
        game.Press(cards[0]);
        const int limit = form.Interval;
        for (int second = 1; second < limit; ++second) {
            clock.AdvanceTo(second * 1000);
            QCoreApplication::processEvents(); // the news is spoken after the tick
            QCOMPARE(form.Label1->text(), QString::number(second));
            QCOMPARE(form.Label9->text(), QStringLiteral("Čas"));
            QVERIFY2(red() == (second >= redFrom), qPrintable(QString::number(second)));
            QCOMPARE(warnings(), second >= redFrom ? 1 : 0);
        }
        if (runsOut) {
            clock.AdvanceTo(limit * 1000);
            QCOMPARE(form.Label8->text(), QStringLiteral("Hráč 2"));
        } else {
            const int face = game.Board().Id(cards[0]);
            game.Press(*std::find_if(cards.begin() + 1, cards.end(),
                                     [&](Cell c) { return game.Board().Id(c) != face; }));
            game.Release();
        }
        QCoreApplication::processEvents();
        QCOMPARE(form.Label1->text(), QStringLiteral("0"));
        QVERIFY(!red());
        QCOMPARE(warnings(), 1);
        // The next turn is warned of again.
        game.Press(game.Board().NotFound().first());
        clock.AdvanceTo(clock.Now() + redFrom * 1000);
        QCoreApplication::processEvents();
        QVERIFY(red());
        QCOMPARE(warnings(), 2);
    }

    void panelsStayAtTheRightEdge_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("panel1");
        QTest::addColumn<QRect>("panel2");
        QTest::newRow("stored") << QSize(1102, 661) << QRect(902, 0, 200, 661)
                                << QRect(-2, 0, 904, 661);
        QTest::newRow("wider") << QSize(1300, 700) << QRect(1100, 0, 200, 700)
                               << QRect(196, 0, 904, 700);
        QTest::newRow("narrower") << QSize(900, 500) << QRect(700, 0, 200, 500)
                                  << QRect(-204, 0, 904, 500);
    }
    void panelsStayAtTheRightEdge() {
        QFETCH(QSize, client);
        QFETCH(QRect, panel1);
        QFETCH(QRect, panel2);
        Game game;
        game.form->show();
        game.form->resize(client);
        QCOMPARE(game.form->Panel1->geometry(), panel1);
        QCOMPARE(game.form->Panel2->geometry(), panel2);
    }

    // The keyboard's frame is drawn over the board on the screen only: the
    // picture keeps its pixels, and without focus the screen shows it alone.
    void focusFrameStaysOffThePicture() {
        Game game;
        TForm1 &form = *game.form;
        game.Choose(1, 1, 1, 9);
        form.Button1Click();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QImage picture = form.Image4->Picture().copy();
        auto screen = [&] {
            return form.Image4->grab().toImage().convertToFormat(QImage::Format_RGB888);
        };
        const QImage board = picture.copy(form.Image4->rect());
        QCOMPARE(screen(), board);

        form.Image4->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 12; ++i) // stops at the last column
            QTest::keyClick(form.Image4, Qt::Key_Right);
        QTest::keyClick(form.Image4, Qt::Key_Down);
        QCOMPARE(form.Image4->Cursor(), QPoint(8, 1));
        const QImage framed = screen();
        QCOMPARE(framed.pixelColor(800, 150), QColor(Qt::black));
        QCOMPARE(framed.pixelColor(803, 150), QColor(Qt::yellow));
        QCOMPARE(framed.pixelColor(850, 197), QColor(Qt::yellow));
        QCOMPARE(framed.pixelColor(899, 150), QColor(Qt::black));
        QCOMPARE(framed.copy(808, 108, 84, 84), board.copy(808, 108, 84, 84));
        QCOMPARE(framed.copy(0, 0, 800, 400), board.copy(0, 0, 800, 400));
        QCOMPARE(form.Image4->Picture(), picture);

        // Turning the card under the frame draws its face beneath the frame.
        QTest::keyClick(form.Image4, Qt::Key_Space);
        QCOMPARE(game.Shows({1, 8}), Face(game.Board().Id({1, 8})));
        QCOMPARE(screen().pixelColor(800, 150), QColor(Qt::black));

        // Without focus there is no frame; a narrower board keeps it inside.
        form.Button1->setFocus();
        QCOMPARE(screen(), form.Image4->Picture().copy(form.Image4->rect()));
        game.Choose(1, 1, 1, 5);
        form.Button1Click();
        form.Image4->setFocus(Qt::TabFocusReason);
        QCOMPARE(form.Image4->Cursor(), QPoint(4, 1));
    }

    // What a screen reader reads of the board: a table of 4 rows and the
    // board's columns, whose cells say what a sighted player sees.
    void boardReadsAsATable() {
        Game game;
        TForm1 &form = *game.form;
        game.Choose(1, 1, 3, 7);
        form.Button1Click();
        QAccessibleInterface *board = QAccessible::queryAccessibleInterface(form.Image4);
        QVERIFY(board);
        QCOMPARE(board->role(), QAccessible::Table);
        QCOMPARE(board->text(QAccessible::Name), QString("Hracia plocha"));
        QAccessibleTableInterface *table = board->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->columnCount(), 7);
        QCOMPARE(board->childCount(), 28);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 7; ++c) {
                QAccessibleInterface *cell = table->cellAt(r, c);
                QCOMPARE(cell->text(QAccessible::Name), QString("Rub karty"));
                QCOMPARE(cell->role(), QAccessible::Cell);
                QCOMPARE(cell->tableCellInterface()->rowIndex(), r);
                QCOMPARE(cell->tableCellInterface()->columnIndex(), c);
                QCOMPARE(board->indexOfChild(cell), 7 * r + c);
                QCOMPARE(board->child(7 * r + c), cell);
            }
        QVERIFY(!table->cellAt(0, 7));

        // A turned card reads its face's name from the set's names.
        const QStringList names = faceNames(3);
        const int id = game.Board().Id({2, 3});
        game.Press({2, 3});
        QCOMPARE(table->cellAt(2, 3)->text(QAccessible::Name), names[id]);
        QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QString("Rub karty"));

        // The cell's own action turns its card as a click does; a pair is found.
        Cell partner;
        for (const Cell &c : game.Board().CellsOf(id))
            if (!(c == Cell{2, 3}))
                partner = c;
        game.Release();
        QAccessibleInterface *other = table->cellAt(partner.row, partner.col);
        other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(form.Skore1, 1);
        QCOMPARE(other->text(QAccessible::Name), "Nájdená: " + names[id]);
        QCOMPARE(table->cellAt(2, 3)->text(QAccessible::Name), "Nájdená: " + names[id]);

        // A new game of another width makes a table of that width.
        game.Choose(1, 1, 3, 9);
        form.Button1Click();
        QCOMPARE(table->columnCount(), 9);
        QCOMPARE(board->childCount(), 36);
        QCOMPARE(table->cellAt(3, 8)->text(QAccessible::Name), QString("Rub karty"));
    }

    // What a reader hears of a game by keys against the computer: the first
    // card, a miss said while its cards are up, the computer's turn once with
    // its pair and its miss and who moves then, a pair and the end.
    void newsOfAGameAgainstTheComputer() {
        Game game;
        TForm1 &form = *game.form;
        Heard heard;
        const SteppingClock tick(1); // with it the computer finds a pair, then misses
        QList<qsizetype> heardAtPause;
        const InstantPauses pauses([&](int) { heardAtPause << heard.lines.size(); });
        game.Choose(1, 1, 1, 5);
        form.Button1Click();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Image4->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents(); // the cell the board opens on
        game.KeepOnly({0, 4, 9});
        const QStringList names = faceNames(1);
        auto choose = [&](Cell cell) {
            heard.lines.clear();
            form.Image4->Choose(cell.row, cell.col);
            QCoreApplication::processEvents(); // the news is spoken after the event
            return heard.lines;
        };
        // A step of the cursor says the cell reached.
        auto reached = [&](Cell cell) {
            if (form.Image4->Cursor() == QPoint(cell.col, cell.row))
                return QStringList();
            return QStringList{
                QString("Rub karty | Riadok %1, stĺpec %2").arg(cell.row + 1).arg(cell.col + 1)};
        };
        const Cell first = game.Board().CellsOf(0)[0];
        QCOMPARE(choose(first), reached(first) << names[0]);

        const Cell second = game.Board().CellsOf(4)[0];
        heardAtPause.clear();
        const QStringList step = reached(second);
        const QStringList miss = choose(second);
        QCOMPARE(miss.mid(0, step.size() + 1), QStringList(step) << names[4] + ". Nie je pár");
        // Said before the pause, while both cards are up.
        QCOMPARE(heardAtPause.value(0), step.size() + 1);
        // The computer's whole turn, once, as its last pause is over.
        QCOMPARE(miss.size(), step.size() + 2);
        const QString computer = miss.last();
        const QRegularExpression card(R"((\w+), riadok (\d), stĺpec (\d))",
                                      QRegularExpression::UseUnicodePropertiesOption);
        QCOMPARE(form.Skore2, 1);
        QVERIFY2(computer.startsWith("Na ťahu je Počítač. "), qPrintable(computer));
        QVERIFY2(computer.contains(QRegularExpression(
                     R"(\. Pár: (\w+)\. Skóre Hráča 2: 1\. .*\. Nie je pár\. Na ťahu je Hráč 1$)",
                     QRegularExpression::UseUnicodePropertiesOption)),
                 qPrintable(computer));
        // Each card the computer turned, named with its place.
        int cards = 0;
        for (const QRegularExpressionMatch &m : card.globalMatch(computer)) {
            ++cards;
            const Cell at{m.captured(2).toInt() - 1, m.captured(3).toInt() - 1};
            QCOMPARE(m.captured(1), names[game.Board().Id(at)]);
        }
        QCOMPARE(cards, 4);

        // The player's pairs: each said once by its face, the last with the end.
        QList<int> left;
        for (const Cell &cell : game.Board().NotFound())
            if (!left.contains(game.Board().Id(cell)))
                left << game.Board().Id(cell);
        QCOMPARE(left.size(), 2);
        const QList<Cell> pair = game.Board().CellsOf(left[0]);
        choose(pair[0]);
        QCOMPARE(choose(pair[1]), reached(pair[1])
                                      << "Pár: " + names[left[0]] + ". Skóre Hráča 1: 1");
        const QList<Cell> last = game.Board().CellsOf(left[1]);
        choose(last[0]);
        QCOMPARE(choose(last[1]), reached(last[1])
                                      << "Pár: " + names[left[1]] + ". Skóre Hráča 1: 2"
                                      << "Vyhral Hráč 1 so skóre 2");
        QCOMPARE(game.script.messages, QStringList{"Vyhral Hráč 1 so skóre 2"});
        // A found card reads what was found there; the table keeps the last news.
        QAccessibleInterface *board = QAccessible::queryAccessibleInterface(form.Image4);
        QCOMPARE(board->text(QAccessible::Description), QString("Vyhral Hráč 1 so skóre 2"));
    }

    // Between two players a miss passes the turn, said once the cards are back.
    void newsOfAMissBetweenTwoPlayers() {
        Game game;
        TForm1 &form = *game.form;
        Heard heard;
        const InstantPauses pauses;
        game.Choose(2, 1, 2, 5);
        form.Button1Click();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Image4->setFocus(Qt::TabFocusReason);
        const QStringList names = faceNames(2);
        QCoreApplication::processEvents();
        heard.lines.clear();
        // By the mouse, away from the cursor: the cards are said with their places.
        auto awayFromCursor = [&](int id) {
            const QList<Cell> cells = game.Board().CellsOf(id);
            const QPoint cursor = form.Image4->Cursor();
            return cells[0].col == cursor.x() && cells[0].row == cursor.y() ? cells[1] : cells[0];
        };
        const Cell a = awayFromCursor(4);
        const Cell b = awayFromCursor(7);
        game.Click(a);
        QCoreApplication::processEvents();
        game.Click(b);
        QCoreApplication::processEvents();
        auto at = [&](Cell c, int id) {
            return QString("%1, riadok %2, stĺpec %3").arg(names[id]).arg(c.row + 1).arg(c.col + 1);
        };
        QCOMPARE(heard.lines,
                 QStringList({at(a, 4), at(b, 7) + ". Nie je pár", "Na ťahu je Hráč 2"}));
        // A step onto a found card says what was found there.
        const QList<Cell> cats = game.Board().CellsOf(1);
        game.Click(cats[0]);
        game.Click(cats[1]);
        form.Image4->Choose(cats[1].row, cats[1].col); // the card is out of play: nothing turns
        QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(form.Image4)
                                         ->tableInterface()
                                         ->cellAt(cats[0].row, cats[0].col);
        QCOMPARE(cell->text(QAccessible::Name), "Nájdená: " + names[1]);
    }

    // Every face of every set has a name to read, and the controls without
    // a caption of their own have one for the screen reader.
    void namesForTheScreenReader() {
        for (int set = 1; set <= 3; ++set) {
            QFile file(QDir(DATA_DIR).filePath(QString("kartix%1-names.txt").arg(set)));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QVERIFY(bytes.endsWith('\n') && !bytes.contains('\r'));
            const QStringList lines = QString::fromUtf8(bytes).split('\n');
            QCOMPARE(lines.size(), 19); // 18 names and the empty rest after the last LF
            for (const QString &name : lines.mid(0, 18))
                QVERIFY2(!name.trimmed().isEmpty() && !name.startsWith("Karta"), qPrintable(name));
        }
        Game game;
        TForm1 &form = *game.form;
        auto nameOf = [](QWidget *w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        };
        QCOMPARE(nameOf(form.RadioButton3), QString("Sada kariet 1"));
        QCOMPARE(nameOf(form.RadioButton5), QString("Sada kariet 3"));
        QCOMPARE(nameOf(form.Image2), QString("Ukážka sady kariet 2"));
        // The difficulty reads its level by name, its seconds as its description.
        QAccessibleInterface *level = QAccessible::queryAccessibleInterface(form.ScrollBar1);
        QCOMPARE(level->text(QAccessible::Name), QString("Obtiažnosť"));
        QCOMPARE(level->role(), QAccessible::SpinBox);
        // As the reader of this Qt reads it (see LevelAccessible).
        const auto levelText = [&] {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            QAccessibleAttributesInterface *attributes = level->attributesInterface();
            return attributes->attributeValue(QAccessible::Attribute::Custom)
                .value<QHash<QString, QString>>()
                .value(QStringLiteral("valuetext"));
#else
            return level->textInterface()->text(0, level->textInterface()->characterCount());
#endif
        };
        QCOMPARE(levelText(), QString("Ľahká"));
        form.ScrollBar1->setValue(3);
        QCOMPARE(levelText(), QString("Ťažká"));
        QCOMPARE(level->valueInterface()->currentValue(), QVariant(3));
        QCOMPARE(level->text(QAccessible::Description),
                 QString("Karty ostanú otočené 0,5 s, na druhú kartu je 5 s"));
        QCOMPARE(nameOf(form.Button1), QString("Nová hra"));
        // Panels are groups: a reader takes a frame for a window of its own
        // and keeps quiet about the focus inside it.
        QCOMPARE(QAccessible::queryAccessibleInterface(form.Panel1)->role(), QAccessible::Grouping);
        QCOMPARE(QAccessible::queryAccessibleInterface(form.Panel2)->role(), QAccessible::Grouping);
        // A value reads with its caption, and follows it; the caption labels it,
        // so a reader does not read it twice.
        auto shown = [](platform::TLabel *label) {
            QAccessibleInterface *outer = QAccessible::queryAccessibleInterface(label);
            return outer->childCount() == 1 ? outer->child(0) : nullptr;
        };
        QCOMPARE(shown(form.Label8)->text(QAccessible::Name), QString("Na ťahu je: Hráč 1"));
        form.Label6->setText("3");
        QCOMPARE(shown(form.Label6)->text(QAccessible::Name), QString("Skóre Hráča 2: 3"));
        const auto related = shown(form.Label7)->relations();
        QVERIFY(std::any_of(related.begin(), related.end(),
                            [&](const auto &r) { return r.first->object() == form.Label8; }));
        QVERIFY(shown(form.Label8)->relations().isEmpty());
    }

    // A click on a preview picture chooses its set.
    void previewsChooseTheirSet() {
        Game game;
        TForm1 &form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QList<QPair<platform::TImage *, QRadioButton *>> previews = {
            {form.Image2, form.RadioButton4},
            {form.Image3, form.RadioButton5},
            {form.Image1, form.RadioButton3}};
        for (const auto &[image, button] : previews) {
            QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(50, 50));
            QVERIFY2(button->isChecked(), qPrintable(button->objectName()));
        }
        // Another button, or a release off the picture, chooses nothing.
        QTest::mouseClick(form.Image2, Qt::RightButton, {}, QPoint(50, 50));
        QVERIFY(form.RadioButton3->isChecked());
        QTest::mousePress(form.Image2, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseRelease(form.Image2, Qt::LeftButton, {}, QPoint(150, 50));
        QVERIFY(form.RadioButton3->isChecked());
    }

    // At scale 1 every picture on the screen is its own file pixel for pixel,
    // with the shipped doubles beside the files: each face of a sheet, the
    // back, and the three previews.
    void screenShowsThe1xFilesAtScale1() {
        Game game;
        for (const char *name :
             {"kartix1.bmp", "kartix1@2x.bmp", "pozadie.bmp", "pozadie@2x.bmp"}) {
            game.pictures.Remove(QString::fromLatin1(name));
            QVERIFY(QFile::copy(QStringLiteral(DATA_DIR "/") + name,
                                game.pictures.Path(QString::fromLatin1(name))));
        }
        const auto file = [](const QString &name) {
            return QImage(QStringLiteral(DATA_DIR "/") + name)
                .convertToFormat(QImage::Format_RGB32);
        };
        TForm1 &form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.devicePixelRatioF(), 1.0);

        platform::TImage *previews[] = {form.Image1, form.Image2, form.Image3};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(previews[i]->grab().toImage().convertToFormat(QImage::Format_RGB32),
                     file(QStringLiteral("preview%1.bmp").arg(i + 1)));

        game.Choose(1, 1, 1, 9);
        form.Button1Click();
        const QImage sheet = file(QStringLiteral("kartix1.bmp"));
        const QImage back = file(QStringLiteral("pozadie.bmp"));
        const auto cell = [&form](Cell c) {
            return form.Image4->grab(QRect(100 * c.col, 100 * c.row, 100, 100))
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(cell({3, 8}), back);
        // Every card face up: all 18 faces on the screen at once.
        for (int row = 0; row < TPlocha::Vyska; ++row)
            for (int col = 0; col < form.Plocha->Sirka; ++col)
                form.Plocha->OtocKartu(col, row);
        for (int row = 0; row < TPlocha::Vyska; ++row)
            for (int col = 0; col < form.Plocha->Sirka; ++col) {
                const int id = game.Board().Id({row, col});
                QVERIFY2(cell({row, col}) == sheet.copy(100 * id, 0, 100, 100),
                         qPrintable(QStringLiteral("face %1").arg(id)));
            }
        QVERIFY(game.script.errors.isEmpty());
    }
};

QTEST_MAIN(TestWindow)
#include "test_window.moc"
