// Plays a miss against the computer in the real window on a Wayland
// compositor and has the compositor take a screenshot 300 ms into each pause
// of the turn flow: the player's, then the computer's. Each screenshot is then
// read cell by cell and compared with the cards the game had up at that moment,
// and the turn label with the label as the program draws it.
//
//   pause_shots WORK_DIR     (the card pictures in WORK_DIR; shots go there)
//
// A click on "Nová hra" made during the computer's pause is handled once the
// turn is over, as in a program that was busy: it starts a new game then.
//
// Exit status 0 when every pause was seen as the game drew it and the click
// came after the turn.
#include "platform/widgets/dialogs.h"
#include "window/unit1.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <optional>
#include <qpa/qwindowsysteminterface.h>

namespace {

struct Shot {
    QString file;
    QImage window;           // the window as the program draws it then
    QList<QList<int>> cells; // face id, -1 face down, -2 found; [row][column]
    QString label;           // the turn label's text
};

bool same(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff))
                return false;
    return true;
}

// Where the window's settings panel, which a turn does not change, lies on the screen.
std::optional<QPoint> locate(const QImage &screen, const QImage &window, const QRect &panel) {
    const QImage patch = window.copy(panel);
    const QRgb first = patch.pixel(0, 0) & 0xffffff;
    for (int y = 0; y + window.height() <= screen.height(); ++y)
        for (int x = 0; x + window.width() <= screen.width(); ++x) {
            if ((screen.pixel(x + panel.x(), y + panel.y()) & 0xffffff) != first)
                continue;
            if (same(screen.copy(QRect(QPoint(x, y) + panel.topLeft(), panel.size())), patch))
                return QPoint(x, y);
        }
    return std::nullopt;
}

QImage tile(const QImage &picture, int id) {
    return picture.copy(100 * id, 0, 100, 100).convertToFormat(QImage::Format_RGB32);
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pause_shots WORK_DIR\n");
        return 2;
    }
    const QDir work(QString::fromLocal8Bit(argv[1]));
    QDir::setCurrent(work.path());
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));

    platform::QtPrompts prompts;
    TForm1 form(prompts);
    form.show();
    form.RadioButton1->setChecked(true); // against the computer
    form.ScrollBar1->setValue(1);        // a pause of 1000 ms
    form.RadioButton3->setChecked(true);
    form.RadioButton6->setChecked(true);

    QList<Shot> shots;
    int pauses = 0;
    bool clickMade = false, turnOver = false;
    int clicksInTurn = 0, clicksAfter = 0;
    QObject::connect(form.Button1, &QPushButton::clicked, &form, [&] {
        ++(turnOver ? clicksAfter : clicksInTurn);
        QApplication::quit();
    });
    QObject::connect(form.turnGate, &platform::TTurnGate::pauseBegun, &form, [&] {
        const int pause = ++pauses;
        QTimer::singleShot(300, &form, [&, pause] {
            // Only the pause that began then, still going on.
            if (pause != pauses || !form.turnGate->Paused() || !form.Plocha)
                return;
            if (!clickMade && form.Label8->text() == QStringLiteral("Počítač")) {
                // A click on "Nová hra" in the computer's pause, through the
                // window system's queue as the compositor's would come.
                clickMade = true;
                QWindow *window = form.windowHandle();
                const QPointF at = form.Button1->mapTo(&form, form.Button1->rect().center());
                using WSI = QWindowSystemInterface;
                for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    WSI::handleMouseEvent<WSI::AsynchronousDelivery>(
                        window, at, window->mapToGlobal(at),
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::LeftButton, type);
            }
            Shot shot;
            for (const auto &row : form.Plocha->Karty) {
                QList<int> cells;
                for (const TZaznam &card : row)
                    cells << (card.Najdene ? -2 : card.Otocene ? card.Oznacenie : -1);
                shot.cells << cells;
            }
            shot.label = form.Label8->text();
            shot.window = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QString dir = work.filePath(QStringLiteral("shot%1").arg(shots.size() + 1));
            QDir().mkpath(dir);
            QProcess shooter;
            shooter.setWorkingDirectory(dir);
            shooter.start(QStringLiteral("weston-screenshooter"), {});
            if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0) {
                std::fprintf(stderr, "weston-screenshooter failed: %s\n",
                             shooter.readAllStandardError().constData());
                return;
            }
            const QStringList files = QDir(dir).entryList({QStringLiteral("*.png")});
            if (files.isEmpty())
                return;
            shot.file = QDir(dir).filePath(files.first());
            shots << shot;
        });
    });

    int status = 1;
    QTimer::singleShot(1000, &form, [&] {
        form.Button1Click();
        // A miss: the first card and the first of another id.
        QList<QPoint> miss;
        for (int r = 0; r < 4 && miss.size() < 2; ++r)
            for (int c = 0; c < form.Plocha->Sirka && miss.size() < 2; ++c)
                if (miss.isEmpty() || form.Plocha->Karty[r][c].Oznacenie !=
                                          form.Plocha->Karty[miss[0].y()][miss[0].x()].Oznacenie)
                    miss << QPoint(c, r);
        QTimer::singleShot(500, &form, [&, miss] {
            for (const QPoint &cell : miss) {
                const int x = 100 * cell.x() + 50, y = 100 * cell.y() + 50;
                form.Image4MouseDown(Qt::LeftButton, Qt::LeftButton, x, y);
                form.Image4MouseUp(Qt::LeftButton, Qt::NoButton, x, y);
            }
            // The click, held through the turn, ends the run; without it the
            // run ends long after it was due.
            turnOver = true;
            status = 0;
            QTimer::singleShot(30000, &form, [] { QApplication::quit(); });
        });
    });
    QTimer::singleShot(120000, &app, [] { QApplication::exit(3); });
    if (QApplication::exec() == 3 || status != 0) {
        std::fprintf(stderr, "the game did not play through\n");
        return 1;
    }

    const QImage sheet(work.filePath(QStringLiteral("kartix1.bmp")));
    const QImage back =
        QImage(work.filePath(QStringLiteral("pozadie.bmp"))).convertToFormat(QImage::Format_RGB32);
    QImage white(100, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QRect panel = form.Panel1->geometry().adjusted(0, 0, 0, -100);
    const QPoint board = form.Image4->mapTo(&form, QPoint(0, 0));
    const QRect labelArea(form.Label8->mapTo(&form, QPoint(0, 0)), form.Label8->size());

    // The player's pause shows the player's two cards under "Hráč 1"; the
    // computer's shows its two under "Počítač".
    const QStringList labels = {QStringLiteral("Hráč 1"), QStringLiteral("Počítač")};
    bool ok = shots.size() >= 2 && clicksInTurn == 0 && clicksAfter == 1;
    std::printf("pauses: %d, screenshots: %lld\n", pauses, static_cast<long long>(shots.size()));
    std::printf("\"Nová hra\" clicked during the turn %d times, after it %d\n", clicksInTurn,
                clicksAfter);
    for (qsizetype i = 0; i < shots.size() && i < 2; ++i) {
        const Shot &shot = shots[i];
        const QImage screen = QImage(shot.file).convertToFormat(QImage::Format_RGB32);
        const std::optional<QPoint> at = locate(screen, shot.window, panel);
        if (!at) {
            std::printf("shot %lld: the window is not on the screen\n",
                        static_cast<long long>(i + 1));
            ok = false;
            continue;
        }
        int up = 0, wrong = 0;
        for (int r = 0; r < shot.cells.size(); ++r)
            for (int c = 0; c < shot.cells[r].size(); ++c) {
                const int want = shot.cells[r][c];
                const QImage seen =
                    screen.copy(QRect(*at + board + QPoint(100 * c, 100 * r), QSize(100, 100)));
                const QImage expected = want == -1   ? tile(back, 0)
                                        : want == -2 ? white
                                                     : tile(sheet, want);
                // The picture's first column lies outside the panel's frame.
                if (!same(seen.copy(1, 0, 99, 100), expected.copy(1, 0, 99, 100))) {
                    std::printf("shot %lld: cell %d,%d does not show %d\n",
                                static_cast<long long>(i + 1), r, c, want);
                    ++wrong;
                }
                up += want >= 0;
            }
        const bool labelShown =
            same(screen.copy(QRect(*at + labelArea.topLeft(), labelArea.size())),
                 shot.window.copy(labelArea));
        std::printf(
            "shot %lld (%s): window at %d,%d; %d cards up; %d cells wrong; label \"%s\"%s\n",
            static_cast<long long>(i + 1), qPrintable(shot.file), at->x(), at->y(), up, wrong,
            qPrintable(shot.label), labelShown ? "" : " NOT on the screen");
        ok = ok && up == 2 && wrong == 0 && labelShown && shot.label == labels[i];
    }
    std::printf("%s\n", ok ? "every pause was seen as drawn" : "FAILED");
    return ok ? 0 : 1;
}
