// The platform pieces the window is built from: the timer, message boxes, the
// error display, file dialogs and the picture control.
#include "dialog_script.h"
#include "platform/core/decodeahead.h"
#include "platform/core/errors.h"
#include "platform/core/timer.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/errordisplay.h"
#include "platform/widgets/groupboxstyle.h"
#include "platform/widgets/image.h"
#include "platform/widgets/turngate.h"
#include "test_clock.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QListView>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using platform::TImage;
using platform::TTimer;

namespace {

// Closes a modal window still open after `ms`, so that a test waiting for a
// box fails instead of hanging; Fired() tells that it had to.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int ms = 5000) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            fired_ = true;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        timer_.start(ms);
    }
    bool Fired() const { return fired_; }

private:
    QTimer timer_;
    bool fired_ = false;
};

// Records the regions of the paint events a widget receives.
struct PaintRecorder : QObject {
    QList<QRegion> regions;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void timerComesEnabled() {
        TTimer timer(1000, nullptr);
        QVERIFY(timer.Enabled());
        timer.SetEnabled(false);
        QVERIFY(!timer.Enabled());
    }

    // The timer's schedule on a clock the test moves: at the given moments
    // (milliseconds) the timer is enabled, disabled, held or released, and
    // the ticks come exactly at these moments until 3500.
    void timerSchedule_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<qint64>>("ticks");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled again: the schedule stays")
            << QStringList{"500 enable"} << QList<qint64>{1000, 2000, 3000} << true;
        QTest::newRow("disabled: no tick")
            << QStringList{"500 disable"} << QList<qint64>{} << false;
        QTest::newRow("disabled and enabled: a full interval from then")
            << QStringList{"500 disable", "500 enable"} << QList<qint64>{1500, 2500, 3500} << true;
        QTest::newRow("disabled for a while: a full interval from the enable")
            << QStringList{"500 disable", "2200 enable"} << QList<qint64>{3200} << true;
        QTest::newRow("held over two due ticks: one at the release, the next an interval on")
            << QStringList{"500 hold", "2300 release"} << QList<qint64>{2300, 3300} << true;
        QTest::newRow("held with no tick due: the schedule stays")
            << QStringList{"500 hold", "900 release"} << QList<qint64>{1000, 2000, 3000} << true;
        QTest::newRow("held, disabled meanwhile: nothing at the release")
            << QStringList{"500 hold", "1500 disable", "2300 release"} << QList<qint64>{} << false;
        QTest::newRow("held, disabled and enabled: the fresh schedule")
            << QStringList{"500 hold", "1500 disable", "1700 enable", "2300 release"}
            << QList<qint64>{2700} << true;
    }
    void timerSchedule() {
        QFETCH(QStringList, steps);
        QFETCH(QList<qint64>, ticks);
        QFETCH(bool, enabled);
        TTimer timer(1000, nullptr);
        SteppedClock clock;
        QList<qint64> seen;
        QObject::connect(&timer, &TTimer::ticked, [&] { seen << clock.Now(); });
        for (const QString &step : steps) {
            const QStringList parts = step.split(' ');
            clock.AdvanceTo(parts[0].toInt());
            const QString &action = parts[1];
            if (action == "enable" || action == "disable")
                timer.SetEnabled(action == "enable");
            else if (action == "hold")
                timer.Hold();
            else
                timer.Release();
            // What the release queued comes as soon as the event loop runs.
            QCoreApplication::sendPostedEvents(&timer);
        }
        clock.AdvanceTo(3500);
        QCOMPARE(seen, ticks);
        QCOMPARE(timer.Enabled(), enabled);
    }

    // A clock installed later takes over the timers that run, and gives them
    // back when it ends; a timer gone meanwhile is forgotten by both.
    void clockTakesOverRunningTimers() {
        TTimer stays(1000, nullptr);
        auto goes = std::make_unique<TTimer>(1000, nullptr);
        int ticks = 0;
        QObject::connect(&stays, &TTimer::ticked, [&] { ++ticks; });
        {
            SteppedClock clock;
            goes.reset();
            clock.Advance(1000);
            QCOMPARE(ticks, 1);
        }
        QEventLoop loop;
        QObject::connect(&stays, &TTimer::ticked, &loop, &QEventLoop::quit);
        loop.exec(); // back on the real clock
        QCOMPARE(ticks, 2);
    }

    // The real clock is wired: a tick comes, no sooner than its interval.
    // However long it takes is the machine's business.
    void timerTicksOnItsOwn() {
        TTimer timer(200, nullptr);
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QObject::connect(&timer, &TTimer::ticked, &loop, &QEventLoop::quit);
        loop.exec();
        QVERIFY2(clock.elapsed() >= 195, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(timer.Enabled());
    }

    // A pause runs the event loop for its length: what was changed before it
    // is painted inside it. A tick that comes due meanwhile waits for its end
    // and comes once, unless the timer was stopped first.
    void pauseHoldsTicksAndPaints_data() {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("still running: one tick after") << false;
        QTest::newRow("stopped before its end: none") << true;
    }
    void pauseHoldsTicksAndPaints() {
        QFETCH(bool, stopped);
        QWidget window;
        TTimer timer(200, nullptr);
        SteppedClock clock;
        platform::TTurnGate pause(window, timer);
        int inside = 0, after = 0;
        QObject::connect(&timer, &TTimer::ticked, [&] { ++(pause.Paused() ? inside : after); });

        window.resize(200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PaintRecorder painted;
        window.installEventFilter(&painted);
        window.update();

        // Two intervals pass inside the pause: the first event it handles.
        QTimer::singleShot(0, [&] { clock.Advance(500); });
        QElapsedTimer waited;
        waited.start();
        pause.Wait(500);
        QVERIFY(waited.elapsed() >= 500);
        QCOMPARE(clock.Now(), 500);
        QVERIFY(!pause.Paused());
        QVERIFY(!painted.regions.isEmpty());
        QCOMPARE(inside, 0);
        QCOMPARE(after, 0);
        if (stopped)
            timer.SetEnabled(false);
        QCoreApplication::sendPostedEvents(&timer);
        QCOMPARE(after, stopped ? 0 : 1);
    }

    // The box is modal, yet the timer goes on ticking while it is open: here the
    // third tick is what closes it.
    void messageBoxKeepsTimerTicking() {
        ModalWatchdog watchdog;
        TTimer timer(1, nullptr);
        QString title, text;
        int ticksWhileOpen = 0;
        QObject::connect(&timer, &TTimer::ticked, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || ++ticksWhileOpen < 3)
                return;
            title = box->windowTitle();
            text = box->text();
            box->close();
        });
        timer.SetEnabled(true);
        platform::QtPrompts prompts;
        prompts.ShowMessage(QStringLiteral("Uloženie prebehlo úspešne"));
        QVERIFY(!watchdog.Fired());
        QCOMPARE(ticksWhileOpen, 3);
        QCOMPARE(title, QStringLiteral("project1"));
        QCOMPARE(text, QStringLiteral("Uloženie prebehlo úspešne"));
    }

    void errorBoxOffersGoOnOrEnd() {
        ModalWatchdog watchdog;
        QStringList buttons;
        QString title, text;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return; // the watchdog ends whatever opened instead
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            box->defaultButton()->click();
        });
        platform::QtPrompts prompts;
        platform::Guard(prompts,
                        [] { throw platform::PictureError(QStringLiteral("Chýba obrázok.")); });
        QVERIFY(!watchdog.Fired());
        QCOMPARE(title, QStringLiteral("project1"));
        QCOMPARE(text, QStringLiteral("Chýba obrázok."));
        buttons.sort();
        QCOMPARE(buttons,
                 QStringList({QStringLiteral("Pokračovať"), QStringLiteral("Ukončiť program")}));
    }

    // Whatever a handler throws stops it there and reaches the display only.
    void guardStopsTheHandlerAndShowsTheError() {
        DialogScript script;
        platform::Guard(
            script, [] { throw platform::ConvertError(QStringLiteral("\"x\" nie je číslo.")); });
        platform::Guard(script, [] { throw std::runtime_error("disk full"); });
        QPushButton source;
        QObject::connect(&source, &QPushButton::clicked, platform::Guarded(script, [] {
            throw platform::InOutError(QStringLiteral("I/O"));
        }));
        source.click();
        QCOMPARE(script.errors, QStringList({QStringLiteral("\"x\" nie je číslo."),
                                             QStringLiteral("disk full"), QStringLiteral("I/O")}));
    }

    // Decodes run one after another on one thread that is not the caller's;
    // each result, or the error it threw, comes out of its own future; work
    // given after the thread ran dry starts it again.
    void decodeAheadHandsOverInOrder() {
        platform::DecodeAhead ahead;
        std::vector<int> order;
        std::vector<std::thread::id> threads;
        auto step = [&](int k) {
            order.push_back(k);
            threads.push_back(std::this_thread::get_id());
            return k;
        };
        // The first waits until all three are queued, so the thread is busy throughout.
        std::promise<void> allQueued;
        std::future<int> first = ahead.Start([&, queued = allQueued.get_future()]() mutable {
            queued.wait();
            return step(1);
        });
        std::future<int> broken = ahead.Start([&]() -> int {
            step(2);
            throw platform::PictureError(QStringLiteral("Obrázok \"x.bmp\" sa nedá načítať."));
        });
        std::future<int> third = ahead.Start([&] { return step(3); });
        allQueued.set_value();
        QCOMPARE(first.get(), 1);
        try {
            broken.get();
            QFAIL("the decode's error was lost");
        } catch (const platform::PictureError &error) {
            QCOMPARE(error.message(), QStringLiteral("Obrázok \"x.bmp\" sa nedá načítať."));
        }
        QCOMPARE(third.get(), 3);
        QCOMPARE(order, std::vector<int>({1, 2, 3}));
        QVERIFY(threads[0] != std::this_thread::get_id());
        QVERIFY(threads[0] == threads[1] && threads[1] == threads[2]);

        std::future<int> later = ahead.Start([&] { return step(4); });
        QCOMPARE(later.get(), 4);
    }

    // Going away waits for every decode given, the one under way and those
    // queued behind it: nothing runs on after its owner is gone.
    void decodeAheadWaitsWhenDestroyed() {
        std::promise<void> go;
        int done = 0;
        std::thread release;
        {
            platform::DecodeAhead ahead;
            std::future<void> blocked = ahead.Start([&, started = go.get_future()]() mutable {
                started.wait();
                ++done;
            });
            std::future<void> queued = ahead.Start([&] { ++done; });
            release = std::thread([&] { go.set_value(); });
        }
        QCOMPARE(done, 2);
        release.join();
    }

    void fileDialogsFromScript() {
        DialogScript script;
        script.fileAnswers = {QStringLiteral("hra"), std::nullopt};
        platform::TSaveDialog save(script);
        platform::TOpenDialog open(script);
        QVERIFY(save.Execute());
        QCOMPARE(save.FileName, QDir::current().absoluteFilePath(QStringLiteral("hra")));
        QVERIFY(!open.Execute());
        QCOMPARE(script.fileDialogs, QStringList({QStringLiteral("save"), QStringLiteral("open")}));
    }

    // The real dialogs: the open dialog takes a name that does not exist, the
    // save dialog replaces a file without asking.
    void realFileDialogs_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("exists");
        QTest::newRow("open a new name") << false << false;
        QTest::newRow("save over a file") << true << true;
    }
    void realFileDialogs() {
        QFETCH(bool, save);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hra.txt"));
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
            QVERIFY(dialog->defaultSuffix().isEmpty());
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog checks the name here
        });
        // A question box would block; the watchdog closes it and the test fails.
        ModalWatchdog watchdog(2000);
        platform::QtPrompts prompts;
        platform::TOpenDialog open(prompts);
        platform::TSaveDialog saveDialog(prompts);
        platform::TFileDialog &dialog =
            save ? static_cast<platform::TFileDialog &>(saveDialog) : open;
        QVERIFY(dialog.Execute());
        QVERIFY(!watchdog.Fired());
        QCOMPARE(dialog.FileName, path);
    }

    // Both dialogs open wide enough that the detail view shows every file's
    // name, size, type and date whole, and the side list its places, within
    // the screen: each column as wide as its longest text with the margins
    // an item view draws it in, and all columns within the view.
    void fileDialogsShowTheirColumnsWhole_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    void fileDialogsShowTheirColumnsWhole() {
        QFETCH(bool, save);
        // Without the widths Qt's dialog keeps from earlier runs in the
        // user's settings: the dialog as a new user first sees it.
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
            .remove(QStringLiteral("FileDialog"));
        QTemporaryDir dir;
        const QList<QPair<QString, int>> files = {{QStringLiteral("hra.txt"), 147},
                                                  {QStringLiteral("uložená hra.bmp"), 150000}};
        for (const auto &[name, bytes] : files) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(bytes, 'x'));
        }
        QStringList cut;
        bool looked = false;
        const auto cutTexts = [&](QFileDialog *dialog) {
            QStringList found;
            auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            auto *side = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
            if (!tree || !side || tree->model()->rowCount(tree->rootIndex()) != files.size())
                return QStringList{QStringLiteral("the listing")};
            const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
            const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize);
            const auto whole = [&](QWidget *view, const QString &text, int room, int indent) {
                if (QFontMetrics(view->font()).horizontalAdvance(text) + 2 * margin + indent > room)
                    found << text;
            };
            QHeaderView *header = tree->header();
            for (int row = 0; row < files.size(); ++row)
                for (int c = 0; c < header->count(); ++c) {
                    const QModelIndex index = tree->model()->index(row, c, tree->rootIndex());
                    whole(tree, index.data().toString(), header->sectionSize(c),
                          c == 0 ? icon + 2 * margin : 0);
                }
            if (header->length() > tree->viewport()->width())
                found << QStringLiteral("the columns within the view");
            for (int row = 0; row < side->model()->rowCount(); ++row)
                whole(side, side->model()->index(row, 0).data().toString(),
                      side->viewport()->width(), icon + 2 * margin);
            if (!dialog->screen()->availableGeometry().contains(dialog->frameGeometry()))
                found << QStringLiteral("the dialog within the screen");
            return found;
        };
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->setDirectory(dir.path());
            if (!QTest::qWaitFor([&] { return (cut = cutTexts(dialog)).isEmpty(); }))
                qInfo() << "still cut after the wait";
            looked = true;
            dialog->reject();
        });
        ModalWatchdog watchdog(10000);
        platform::QtPrompts prompts;
        const auto chosen = prompts.ChooseFile(nullptr, save ? platform::Prompts::FileKind::Save
                                                             : platform::Prompts::FileKind::Open);
        QStandardPaths::setTestModeEnabled(false);
        QVERIFY(!chosen);
        QVERIFY(looked);
        QVERIFY2(cut.isEmpty(),
                 qPrintable(QStringLiteral("cut: ") + cut.join(QStringLiteral(", "))));
    }

    // The dialog as fitted to its folder: never smaller than Qt makes it, with
    // its buttons on the screen when it grew near the screen's edge, and the
    // size, type and date within it when a name is longer than the screen
    // is wide (the name column gives way). Sizes, dates and the type list in
    // Slovak whatever the user's locale.
    void fileDialogsFitTheirScreen_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("atTheEdge"); // the parent at the screen's corner
        const QString longName = QString(110, QChar(u'ž')) + QStringLiteral(".txt");
        QTest::newRow("short names") << QStringList{QStringLiteral("a")} << false;
        QTest::newRow("a long name") << QStringList{QStringLiteral("hra.txt"), longName} << false;
        QTest::newRow("near the screen's edge")
            << QStringList{QStringLiteral("hra.txt"), QStringLiteral("uložená hra.bmp"), longName}
            << true;
    }
    void fileDialogsFitTheirScreen() {
        QFETCH(QStringList, names);
        QFETCH(bool, atTheEdge);
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
            .remove(QStringLiteral("FileDialog"));
        QTemporaryDir dir;
        for (const QString &name : names) {
            QFile file(dir.filePath(name));
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(name));
            file.write(QByteArray(540058, 'x'));
        }
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Qt's own dialog with the same settings, as it first opens.
        QSize qtSize;
        {
            QFileDialog plain(nullptr, QStringLiteral("Save file as"), dir.path());
            plain.setOption(QFileDialog::DontUseNativeDialog);
            plain.show();
            QVERIFY(QTest::qWaitForWindowExposed(&plain));
            qtSize = plain.size();
        }
        QWidget parent;
        parent.resize(200, 150);
        if (atTheEdge)
            parent.move(screen.bottomRight() - QPoint(200, 150));
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        QStringList faults;
        bool looked = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *model = dialog->findChild<QFileSystemModel *>();
            QVERIFY(model);
            bool loaded = false;
            // Connected after the dialog's fitting, so it runs once that is done.
            connect(model, &QFileSystemModel::directoryLoaded, dialog,
                    [&](const QString &path) { loaded = path == dir.path(); });
            dialog->setDirectory(dir.path());
            QVERIFY(QTest::qWaitFor([&] { return loaded; }));
            QCoreApplication::processEvents();
            looked = true;
            auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QVERIFY(tree && buttons);
            if (dialog->width() < qtSize.width() || dialog->height() < qtSize.height())
                faults << QStringLiteral("smaller than Qt's %1 x %2: %3 x %4")
                              .arg(qtSize.width())
                              .arg(qtSize.height())
                              .arg(dialog->width())
                              .arg(dialog->height());
            if (!screen.contains(dialog->frameGeometry()) ||
                !screen.contains(QRect(buttons->mapToGlobal(QPoint()), buttons->size())))
                faults << QStringLiteral("off the screen");
            QHeaderView *header = tree->header();
            for (int c = 1; c < header->count(); ++c)
                if (header->sectionViewportPosition(c) < 0 ||
                    header->sectionViewportPosition(c) + header->sectionSize(c) >
                        tree->viewport()->width())
                    faults << QStringLiteral("column %1 past the edge").arg(c);
            // Figures and the type list in Slovak.
            const QLocale slovak(QLocale::Slovak, QLocale::Slovakia);
            const QModelIndex first = tree->model()->index(0, 0, tree->rootIndex());
            const QFileInfo info(dir.filePath(first.data().toString()));
            if (first.siblingAtColumn(1).data().toString() != slovak.formattedDataSize(540058))
                faults << QStringLiteral("size ") + first.siblingAtColumn(1).data().toString();
            if (first.siblingAtColumn(3).data().toString() !=
                slovak.toString(info.lastModified(), QLocale::ShortFormat))
                faults << QStringLiteral("date ") + first.siblingAtColumn(3).data().toString();
            if (dialog->nameFilters() != QStringList{QFileDialog::tr("All Files (*)")})
                faults << dialog->nameFilters();
            dialog->reject();
        });
        ModalWatchdog watchdog(10000);
        platform::QtPrompts prompts;
        const auto chosen = prompts.ChooseFile(&parent, platform::Prompts::FileKind::Save);
        QStandardPaths::setTestModeEnabled(false);
        QVERIFY(!chosen);
        QVERIFY(looked);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    }

    void imageShowsRetainedPictureClipped() {
        TImage image;
        image.resize(902, 400);
        platform::TCanvas *canvas = image.Canvas();
        QCOMPARE(image.Picture().size(), QSize(902, 400));
        canvas->SetBrushColor(Qt::red);
        canvas->FillRect(QRect(850, 0, 52, 400));
        canvas->SetBrushColor(Qt::blue);
        canvas->FillRect(QRect(0, 0, 10, 10));
        image.SetWidth(900);
        QCOMPARE(image.Canvas(), canvas);
        QCOMPARE(image.Picture().size(), QSize(902, 400));

        const QImage shown = image.grab().toImage();
        QCOMPARE(shown.size(), QSize(900, 400));
        QCOMPARE(QColor(shown.pixel(5, 5)), QColor(Qt::blue));
        QCOMPARE(QColor(shown.pixel(899, 399)), QColor(Qt::red));
        QCOMPARE(QColor(shown.pixel(400, 200)), QColor(Qt::white));
    }

    // A group box's frame lies where a person expects it, on every Qt: its top
    // line below the caption (or the check box) and above the first control,
    // laid out as the window lays out its boxes, and closed on all four sides.
    void groupBoxFrameLiesBetweenCaptionAndControls_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("checkable");
        QTest::newRow("titled") << QStringLiteral("Výber kariet") << false;
        QTest::newRow("untitled") << QString() << false;
        QTest::newRow("checkable") << QStringLiteral("Počet hráčov") << true;
    }
    void groupBoxFrameLiesBetweenCaptionAndControls() {
        QFETCH(QString, title);
        QFETCH(bool, checkable);
        platform::GroupBoxStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        QWidget window;
        window.setStyle(&style);
        QGroupBox box(title, &window);
        box.setStyle(&style);
        box.setCheckable(checkable);
        box.setGeometry(0, 0, 192, 72);
        // The window's first control in a box: 16 below its top, 7 into its client.
        QRadioButton first(QStringLiteral("1 hráč vs. PC"), &box);
        first.setStyle(&style);
        first.setGeometry(8, 16 + 7, 87, 19);
        const QImage shot = box.grab().toImage();

        // The top line, in a column right of the caption and of the control:
        // the first pixel from the top that is not the window's.
        const int column = shot.width() - 30;
        const QRgb outside = shot.pixel(column, 0);
        int frameTop = -1;
        for (int y = 0; y < shot.height() && frameTop < 0; ++y)
            if (shot.pixel(column, y) != outside)
                frameTop = y;
        QVERIFY2(frameTop > 0, "no top line");
        QVERIFY2(frameTop < first.y(), qPrintable(QString::number(frameTop)));
        // Closed: left, right and bottom edges unlike the inside.
        const QRgb inside = shot.pixel(column, frameTop + 4);
        const int middle = (frameTop + shot.height()) / 2;
        QVERIFY(shot.pixel(0, middle) != inside);
        QVERIFY(shot.pixel(shot.width() - 1, middle) != inside);
        QVERIFY(shot.pixel(column, shot.height() - 1) != inside);
        // Nothing of the caption or the check box at or below the top line,
        // left of the control; and the caption is there above it.
        int captionBottom = -1;
        for (int y = 0; y < first.y(); ++y)
            for (int x = 4; x < first.x() + first.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 100)
                    captionBottom = y;
        if (title.isEmpty() && !checkable) {
            QCOMPARE(captionBottom, -1);
        } else {
            QVERIFY2(captionBottom >= 0, "no caption");
            QVERIFY2(
                captionBottom < frameTop,
                qPrintable(
                    QStringLiteral("caption to %1, frame at %2").arg(captionBottom).arg(frameTop)));
        }
    }

    // A picture handed over in part: white past the part until drawn there,
    // and what was drawn stays when the rest is made.
    void imageTakesPictureMadeInPart() {
        QWidget window;
        window.resize(1000, 500);
        TImage image(&window);
        image.setGeometry(0, 0, 902, 400);
        platform::TCanvas *canvas = image.Canvas(platform::BlankPicture(QSize(500, 400), 1));
        canvas->SetBrushColor(Qt::blue);
        canvas->FillRect(QRect(0, 0, 10, 10));
        canvas->SetBrushColor(Qt::black);
        canvas->FillRect(QRect(0, 0, 500, 400).adjusted(490, 390, 0, 0));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage before = image.grab().toImage();
        QCOMPARE(QColor(before.pixel(5, 5)), QColor(Qt::blue));
        QCOMPARE(QColor(before.pixel(495, 395)), QColor(Qt::black));
        QCOMPARE(QColor(before.pixel(700, 200)), QColor(Qt::white));

        canvas->SetBrushColor(Qt::red);
        canvas->Rectangle(850, 0, 902, 400);
        const QImage &picture = image.Picture();
        QCOMPARE(picture.size(), QSize(902, 400));
        QCOMPARE(QColor(picture.pixel(5, 5)), QColor(Qt::blue));
        QCOMPARE(QColor(picture.pixel(495, 395)), QColor(Qt::black));
        QCOMPARE(QColor(picture.pixel(700, 200)), QColor(Qt::white));
        QCOMPARE(QColor(picture.pixel(860, 10)), QColor(Qt::red));
        QCOMPARE(image.grab().toImage(), picture.convertToFormat(before.format()));

        // A part of another height is no part of this picture.
        TImage other;
        other.resize(902, 400);
        other.Canvas(platform::BlankPicture(QSize(500, 300), 1));
        QCOMPARE(other.Picture().size(), QSize(902, 400));
    }

    void imageRepaintsOnlyWhatChanged() {
        TImage image;
        image.resize(902, 400);
        platform::TCanvas *canvas = image.Canvas();
        image.show();
        QVERIFY(QTest::qWaitForWindowExposed(&image));
        PaintRecorder recorder;
        image.installEventFilter(&recorder);
        canvas->SetBrushColor(Qt::green);
        canvas->FillRect(QRect(300, 100, 100, 100));
        QTRY_VERIFY(!recorder.regions.isEmpty());
        QCOMPARE(recorder.regions.first().boundingRect(), QRect(300, 100, 100, 100));
    }

    // Before a blocking pause: the changes since the last paint are painted at
    // once, only they, and once.
    void imageRepaintsChangesAtOnce() {
        QWidget window;
        window.resize(1000, 500);
        TImage image(&window);
        image.setGeometry(0, 0, 902, 400);
        platform::TCanvas *canvas = image.Canvas();
        image.SetWidth(500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        PaintRecorder recorder;
        image.installEventFilter(&recorder);
        canvas->SetBrushColor(Qt::green);
        canvas->FillRect(QRect(0, 0, 100, 100));
        canvas->FillRect(QRect(600, 200, 100, 100)); // past the control
        canvas->FillRect(QRect(880, 300, 100, 100)); // past the picture
        image.RepaintChanged();
        QCOMPARE(recorder.regions, QList<QRegion>{QRegion(QRect(0, 0, 100, 100))});
        recorder.regions.clear();
        image.RepaintChanged();
        QVERIFY(recorder.regions.isEmpty());
    }

    // Left press captures: its release is reported wherever it happens. Other
    // buttons are reported only when released over the picture.
    void imageReportsReleases_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("reported");
        QTest::newRow("left outside") << Qt::LeftButton << QPoint(250, 250) << true;
        QTest::newRow("left inside") << Qt::LeftButton << QPoint(60, 70) << true;
        QTest::newRow("right outside") << Qt::RightButton << QPoint(250, 250) << false;
        QTest::newRow("right inside") << Qt::RightButton << QPoint(60, 70) << true;
    }
    void imageReportsReleases() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, release);
        QFETCH(bool, reported);
        QWidget window;
        window.resize(300, 300);
        TImage image(&window);
        image.setGeometry(0, 0, 100, 100);
        struct Call {
            Qt::MouseButton button;
            Qt::MouseButtons held;
            QPoint at;
        };
        QList<Call> downs, ups;
        QObject::connect(&image, &TImage::mousePressed,
                         [&](Qt::MouseButton b, Qt::MouseButtons h, int x, int y) {
                             downs << Call{b, h, {x, y}};
                         });
        QObject::connect(&image, &TImage::mouseReleased,
                         [&](Qt::MouseButton b, Qt::MouseButtons h, int x, int y) {
                             ups << Call{b, h, {x, y}};
                         });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Through the window, so Qt decides which widget gets each event.
        QTest::mousePress(window.windowHandle(), button, {}, QPoint(40, 30));
        QTest::mouseMove(window.windowHandle(), release);
        QTest::mouseRelease(window.windowHandle(), button, {}, release);

        QCOMPARE(downs.size(), 1);
        QCOMPARE(downs[0].button, button);
        QVERIFY(downs[0].held & button);
        QCOMPARE(downs[0].at, QPoint(40, 30));
        QCOMPARE(ups.size(), reported ? 1 : 0);
        if (reported) {
            QCOMPARE(ups[0].button, button);
            QCOMPARE(ups[0].at, release);
        }
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
