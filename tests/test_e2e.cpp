// Plays the real program under its own X server: clicks and keys with
// xdotool at the window's stored coordinates, saves through the real dialog,
// and reads the screen from the server's frame buffer file. Each step watches
// the screen for its effect, from before its input is sent, before the next
// step; the exact pauses and turn limits are asserted where the clock is the
// program's own (test_flow, test_window), here only what is seen and in what
// order, with bounds that hold on a loaded machine.
#include "platform/widgets/label.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>
#include <functional>

namespace {

// Where things are in the window's client area, from the stored layout.
const QPoint BoardOrigin(-1, 1); // Image4 at (1, 1) in Panel2, which starts at x = -2
const QPoint NewGameButton(1005, 568);
const QPoint SaveButton(1005, 600);
const QPoint TwoPlayers(1030, 33);       // RadioButton2's indicator
const QPoint LevelRightArrow(1075, 105); // ScrollBar1's right arrow
const QRect TwoPlayersArea(1015, 18, 30, 30);
const QRect LevelArea(905, 90, 190, 30);
const QRect Window(0, 0, 1100, 661);
// Label1 (seconds, up to Label5) and Label8 (who moves) at their places in
// Panel2, as wide as their longest text.
const QRect TimeLabel(32, 456, 110, 26);
const QRect TurnLabel(416, 456, 140, 26);

bool waitFor(const std::function<bool()> &condition, int ms = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(20); // polling an outside process; there is no seam
    }
    return true;
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir work;
    QProcess xvfb;
    QProcess game;
    QString display;
    QFile frameBuffer;
    const uchar *pixels = nullptr;
    QSize screenSize;
    int stride = 0;
    QPoint windowOrigin;
    QImage sheet;
    QImage back;
    mutable QHash<QString, QImage> labelPictures;

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        return env;
    }
    QString run(const QString &program, const QStringList &args) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return QString();
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    QString windowNamed(const QString &pattern) {
        return run("xdotool", {"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
    }
    // Sends input with xdotool and, from before it is sent, watches the
    // screen until `effect` holds of it: true if it did within `ms`.
    bool send(const QStringList &args, const std::function<bool(const QImage &)> &effect,
              int ms = 30000) {
        QProcess xdotool;
        xdotool.setProcessEnvironment(environment());
        xdotool.start("xdotool", args);
        const bool seen = until(effect, ms) >= 0;
        if (!xdotool.waitForFinished(30000)) {
            xdotool.kill();
            xdotool.waitForFinished();
        }
        return seen;
    }
    // A left click at a client point; the pointer then leaves the window, as
    // the server draws it into the frame buffer.
    bool click(QPoint client, const std::function<bool(const QImage &)> &effect) {
        const QPoint p = windowOrigin + client;
        return send({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1",
                     "mousemove", "1279", "799"},
                    effect);
    }
    bool key(const char *name, const std::function<bool(const QImage &)> &effect) {
        return send({"key", "--clearmodifiers", name}, effect);
    }
    // A click whose effect is that `area` no longer looks as it did before.
    bool clickChanging(QPoint client, const QRect &area) {
        const QImage before = screen().copy(area.translated(windowOrigin));
        return click(client, [&](const QImage &s) {
            return s.copy(area.translated(windowOrigin)) != before;
        });
    }
    QPoint cellCentre(int row, int col) const {
        return BoardOrigin + QPoint(100 * col + 50, 100 * row + 50);
    }
    // The screen as the X server holds it, read in place: the frame buffer file
    // is an XWD image whose header fields are big-endian 32-bit numbers,
    // followed by the colour map and the pixels.
    bool mapScreen() {
        frameBuffer.setFileName(work.filePath("Xvfb_screen0"));
        if (!frameBuffer.open(QIODevice::ReadOnly))
            return false;
        const qint64 size = frameBuffer.size();
        const uchar *bytes = frameBuffer.map(0, size);
        if (!bytes || size < 100)
            return false;
        auto field = [&](int k) { return qFromBigEndian<quint32>(bytes + 4 * k); };
        if (field(11) != 32)
            return false;
        const qsizetype start = qsizetype(field(0)) + 12 * qsizetype(field(19));
        screenSize = QSize(int(field(4)), int(field(5)));
        stride = int(field(12));
        if (start + qsizetype(stride) * screenSize.height() > size)
            return false;
        pixels = bytes + start;
        return true;
    }
    // The live frame buffer: copy what must outlast the next change.
    QImage screen() const {
        return QImage(pixels, screenSize.width(), screenSize.height(), stride,
                      QImage::Format_RGB32);
    }
    // Reads the screen until `condition` holds of it; the milliseconds that
    // took, or -1 after `ms` milliseconds.
    qint64 until(const std::function<bool(const QImage &)> &condition, int ms = 30000) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            const qint64 now = waited.elapsed();
            if (condition(screen()))
                return now;
            QThread::msleep(5); // polling an outside process; there is no seam
        }
        return -1;
    }
    // A cell's pixels as they are on the screen. The picture's first column
    // lies one pixel left of the window, so every cell is compared from x = 1.
    QImage cell(const QImage &shot, int row, int col) const {
        const QPoint topLeft = windowOrigin + BoardOrigin + QPoint(100 * col + 1, 100 * row);
        return shot.copy(QRect(topLeft, QSize(99, 100)));
    }
    static QImage tile(const QImage &picture, int id) {
        return picture.copy(100 * id + 1, 0, 99, 100).convertToFormat(QImage::Format_RGB32);
    }
    // Pixel by pixel: a screenshot carries colour-space data that == would weigh.
    static bool same(const QImage &a, const QImage &b) {
        if (a.size() != b.size())
            return false;
        for (int y = 0; y < a.height(); ++y) {
            const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
            const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if ((p[x] & 0xffffff) != (q[x] & 0xffffff))
                    return false;
        }
        return true;
    }
    static bool blank(const QImage &cell) {
        QImage white(cell.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        return same(cell, white);
    }
    // What the screen shows inside a cell's border, where the keyboard's frame
    // does not reach: the face id, -2 blank, -3 other.
    int showsInside(const QImage &shot, int row, int col) const {
        const QRect inside(9, 9, 81, 82);
        const QImage c = cell(shot, row, col).copy(inside);
        if (blank(c))
            return -2;
        for (int id = 0; id < 18; ++id)
            if (same(c, tile(sheet, id).copy(inside)))
                return id;
        return -3;
    }
    // What the screen shows in a cell: the face id, -1 back, -2 blank, -3 other.
    int shows(const QImage &shot, int row, int col) const {
        const QImage c = cell(shot, row, col);
        if (same(c, tile(back, 0)))
            return -1;
        if (blank(c))
            return -2;
        for (int id = 0; id < 18; ++id)
            if (same(c, tile(sheet, id)))
                return id;
        return -3;
    }
    // The cell whose border carries the keyboard's yellow frame, or (-1, -1).
    QPoint framedCell(const QImage &shot, int columns = 5) const {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < columns; ++c) {
                const QPoint probe = windowOrigin + BoardOrigin + QPoint(100 * c + 2, 100 * r + 50);
                if (QColor(shot.pixel(probe)) == QColor(Qt::yellow))
                    return QPoint(c, r);
            }
        return QPoint(-1, -1);
    }

    // A label's text as the program's labels draw it: their own label in the
    // labels' font on the panel's colour, in an area wider than any of the
    // texts so that what a longer text left behind would show; in `ink` when
    // given, else in the palette's.
    QImage labelPicture(const QString &text, QColor panel, QSize size, QColor ink = {}) const {
        const QString key =
            QString("%1@%2@%3@%4").arg(text, panel.name()).arg(size.width()).arg(ink.name());
        if (labelPictures.contains(key))
            return labelPictures[key];
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(panel);
        platform::TLabel label;
        QFont font;
        font.setFamilies({"Arial Narrow", "Liberation Sans Narrow"});
        font.setPixelSize(21);
        label.setFont(font);
        if (ink.isValid()) {
            QPalette palette = label.palette();
            palette.setColor(QPalette::WindowText, ink);
            label.setPalette(palette);
        }
        label.setText(text);
        label.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        labelPictures.insert(key, picture);
        return picture;
    }
    // Which of `texts` the label in `client` shows, or an empty string.
    QString labelReads(const QImage &shot, const QRect &client, const QStringList &texts,
                       QColor ink = {}) const {
        const QRect area = client.translated(windowOrigin);
        const QImage seen = shot.copy(area);
        const QColor panel = shot.pixel(area.topRight());
        for (const QString &text : texts)
            if (same(seen, labelPicture(text, panel, area.size(), ink)))
                return text;
        return QString();
    }
    QString turnLabel(const QImage &shot) const {
        return labelReads(shot, TurnLabel, {"Hráč 1", "Hráč 2", "Počítač"});
    }
    // The seconds, with " red" in the turn's last seconds (on a light panel).
    QString timeLabel(const QImage &shot) const {
        QStringList digits;
        for (int n = 0; n <= 30; ++n)
            digits << QString::number(n);
        const QString plain = labelReads(shot, TimeLabel, digits);
        if (!plain.isEmpty())
            return plain;
        const QString red = labelReads(shot, TimeLabel, digits, QColor(0xb0, 0, 0));
        return red.isEmpty() ? red : red + " red";
    }

    // Saves through the real dialog; returns the file's lines.
    QStringList saveAs(const QString &name) {
        QString dialog;
        if (!click(SaveButton, [&](const QImage &) {
                return !(dialog = windowNamed("^Save file as$")).isEmpty();
            }))
            return {"no save dialog"};
        // Keys go to the focused window in the order they are sent.
        run("xdotool", {"windowfocus", "--sync", dialog});
        run("xdotool", {"type", "--delay", "10", work.filePath(name)});
        const QString file = work.filePath(name + ".txt");
        QString box;
        if (!send({"key", "Return"}, [&](const QImage &) {
                return QFile::exists(file) && !(box = windowNamed("^project1$")).isEmpty();
            }))
            return {"no file written or no message"};
        run("xdotool", {"windowfocus", "--sync", box});
        if (!send({"key", "Return"},
                  [&](const QImage &) { return windowNamed("^project1$").isEmpty(); }))
            return {"the message stayed"};
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {"the file cannot be read"};
        const QByteArray bytes = f.readAll();
        if (!bytes.endsWith("\r\n"))
            return {"lines do not end in CR LF"};
        QStringList lines = QString::fromUtf8(bytes).split("\r\n");
        lines.removeLast();
        return lines;
    }
    // Whether every cell of the board is face down or found.
    bool settled(const QImage &shot, int columns = 5) const {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < columns; ++c)
                if (shows(shot, r, c) >= 0 || shows(shot, r, c) == -3)
                    return false;
        return true;
    }

private slots:
    void initTestCase() {
        for (const char *tool : {"Xvfb", "xdotool"})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                     qPrintable(QString("%1 is missing: run scripts/install-deps").arg(tool)));
        for (const char *name : {"kartix1.bmp", "kartix2.bmp", "kartix3.bmp", "pozadie.bmp"})
            QVERIFY(QFile::copy(QDir(DATA_DIR).filePath(name), work.filePath(name)));
        sheet = QImage(work.filePath("kartix1.bmp"));
        back = QImage(work.filePath("pozadie.bmp")).convertToFormat(QImage::Format_RGB32);

        // Xvfb picks a free display and writes its number to descriptor 3.
        // No key repeats: on a loaded machine xdotool's release can come late
        // enough for the server to repeat an arrow.
        const QString numberFile = work.filePath("display");
        xvfb.start("sh",
                   {"-c", QString("exec Xvfb -displayfd 3 -screen 0 1280x800x24 -fbdir '%2' "
                                  "-nolisten tcp -noreset -ardelay 65535 -arinterval 65535 3>'%1'")
                              .arg(numberFile, work.path())});
        QVERIFY(waitFor([&] {
            QFile f(numberFile);
            return f.open(QIODevice::ReadOnly) && f.readAll().trimmed().size() > 0;
        }));
        QFile f(numberFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        display = ":" + QString::fromLatin1(f.readAll().trimmed());
        QVERIFY(mapScreen());
    }

    // Each scenario plays its own instance of the program, from start-up.
    void init() {
        if (game.state() != QProcess::NotRunning) { // left by a failed start
            game.kill();
            game.waitForFinished();
        }
        QVERIFY(waitFor([&] { return windowNamed("^Form1$").isEmpty(); }));
        QProcessEnvironment env = environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        // No session bus here: without an address, the first use of D-Bus (the
        // screen readers' bridge, at the window's first caption) forks to
        // launch one. In the sanitizer build that child can hang before its
        // exec, in the allocator's lock that another thread held at the fork,
        // and the game with it. An address that does not answer is refused at
        // once, as the launch that could not start was.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + work.filePath("no-session-bus"));
        game.setProcessEnvironment(env);
        game.setWorkingDirectory(work.path());
        // What the game writes (a sanitizer's report among it) goes to this
        // test's output; a pipe that nobody reads could stall it.
        game.setProcessChannelMode(QProcess::ForwardedChannels);
        game.start(PROJECT1_BINARY, {});
        QVERIFY2(game.waitForStarted(), qPrintable(game.errorString()));
        QString id;
        QVERIFY(waitFor(
            [&] { return !(id = windowNamed("^Form1$")).isEmpty() || game.waitForFinished(0); },
            60000));
        QVERIFY2(
            game.state() == QProcess::Running,
            qPrintable(QString("the game ended before its window showed: exit code %1, %2")
                           .arg(game.exitCode())
                           .arg(game.exitStatus() == QProcess::CrashExit ? "crashed" : "exited")));
        const QString geometry = run("xdotool", {"getwindowgeometry", "--shell", id});
        int x = 0, y = 0;
        for (const QString &line : geometry.split('\n')) {
            if (line.startsWith("X="))
                x = line.mid(2).toInt();
            if (line.startsWith("Y="))
                y = line.mid(2).toInt();
        }
        windowOrigin = QPoint(x, y);
        // The start-up board is face down, and player 1 is to move.
        QVERIFY(until([&](const QImage &s) {
                    for (int r = 0; r < 4; ++r)
                        for (int c = 0; c < 5; ++c)
                            if (shows(s, r, c) != -1)
                                return false;
                    return turnLabel(s) == "Hráč 1";
                }) >= 0);
        QVERIFY(windowNamed("^project1$").isEmpty()); // no error box
    }

    void cleanup() {
        game.kill();
        game.waitForFinished();
        QVERIFY(waitFor([&] { return windowNamed("^Form1$").isEmpty(); }));
    }

    void playAndSave() {
        // The new board looks as the start-up board: the save below shows it.
        QVERIFY(click(NewGameButton, [](const QImage &) { return true; }));
        // Learn the dealt layout from a first save.
        const QStringList first = saveAs("first");
        QCOMPARE(first.size(), 48);
        QCOMPARE(first.mid(0, 8),
                 (QStringList{"TRUE", "0", "0", "1", "kartix1.bmp", "5", "1", "1000"}));
        auto idAt = [&](int row, int col) { return first[8 + 2 * (5 * row + col)].toInt(); };
        const int id = idAt(0, 0);
        QPoint partner;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                if ((r || c) && idAt(r, c) == id)
                    partner = QPoint(c, r);

        // A turned card shows its face; the pair turns into two white cells.
        QVERIFY(click(cellCentre(0, 0), [&](const QImage &s) {
            return shows(s, 0, 0) == id && turnLabel(s) == "Hráč 1";
        }));
        QVERIFY(click(cellCentre(partner.y(), partner.x()), [&](const QImage &s) {
            return shows(s, 0, 0) == -2 && shows(s, partner.y(), partner.x()) == -2;
        }));

        // A miss: both faces are seen, then the computer moves and the player
        // is left with every card face down or found.
        QList<QPoint> miss;
        for (int r = 0; r < 4 && miss.size() < 2; ++r)
            for (int c = 0; c < 5 && miss.size() < 2; ++c)
                if (idAt(r, c) != id &&
                    (miss.isEmpty() || idAt(r, c) != idAt(miss[0].y(), miss[0].x())))
                    miss << QPoint(c, r);
        auto faceUp = [&](const QImage &s, QPoint p) {
            return shows(s, p.y(), p.x()) == idAt(p.y(), p.x());
        };
        QVERIFY(click(cellCentre(miss[0].y(), miss[0].x()),
                      [&](const QImage &s) { return faceUp(s, miss[0]); }));
        QVERIFY2(click(cellCentre(miss[1].y(), miss[1].x()),
                       [&](const QImage &s) {
                           return faceUp(s, miss[0]) && faceUp(s, miss[1]) &&
                                  turnLabel(s) == "Hráč 1";
                       }),
                 "the miss was never seen face up");
        // Then the computer's turn: its two faces are on the screen for its
        // pause, and the label names it.
        QVERIFY2(until([&](const QImage &s) {
                     int faces = 0;
                     for (int r = 0; r < 4; ++r)
                         for (int c = 0; c < 5; ++c)
                             if (shows(s, r, c) == idAt(r, c))
                                 ++faces;
                     return faces == 2 && turnLabel(s) == "Počítač";
                 }) >= 0,
                 "no frame with the computer's two faces and its name in the label");
        QVERIFY(until([&](const QImage &s) { return settled(s) && turnLabel(s) == "Hráč 1"; }) >=
                0);

        // The saved file agrees with the screen. The dialog and the box lay
        // over the board: the screen is read once the window has drawn those
        // cells again, which it does after the box is gone.
        const QStringList second = saveAs("second");
        QCOMPARE(second.size(), 48);
        QCOMPARE(second[1], QString("1"));
        auto saved = [&](int r, int c) { return second[9 + 2 * (5 * r + c)] == "TRUE" ? -2 : -1; };
        until([&](const QImage &s) {
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 5; ++c)
                    if (shows(s, r, c) != saved(r, c))
                        return false;
            return true;
        });
        const QImage now = screen().copy();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                QCOMPARE(second[8 + 2 * (5 * r + c)].toInt(), idAt(r, c));
                QCOMPARE(shows(now, r, c), saved(r, c));
            }
        QCOMPARE(second[9], QString("TRUE"));
    }

    // A pair played with keys alone: Tab reaches the board, the arrows move
    // the frame, Space and Enter turn the cards under it.
    void playPairWithKeys() {
        QVERIFY(click(NewGameButton, [](const QImage &) { return true; }));
        const QStringList dealt = saveAs("keys");
        QCOMPARE(dealt.size(), 48);
        auto idAt = [&](int row, int col) { return dealt[8 + 2 * (5 * row + col)].toInt(); };
        QList<QPoint> pair;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                if (idAt(r, c) == idAt(1, 2))
                    pair << QPoint(c, r);
        QCOMPARE(pair.size(), 2);

        const QString window = windowNamed("^Form1$");
        run("xdotool", {"windowfocus", "--sync", window});
        // Each Tab moves the focus, which the window shows, before the next.
        int tabs = 0;
        while (framedCell(screen()).x() < 0) {
            QVERIFY2(tabs++ < 20, "Tab never reached the board");
            const QRect area = Window.translated(windowOrigin);
            const QImage before = screen().copy(area);
            QVERIFY2(key("Tab", [&](const QImage &s) { return s.copy(area) != before; }),
                     "a Tab did not move the focus");
        }

        // Each arrow moves the frame by one cell, seen before the next.
        auto keysTo = [&](QPoint target) {
            for (QPoint at = framedCell(screen()); at != target; at = framedCell(screen())) {
                const bool across = at.x() != target.x();
                const int step =
                    across ? (at.x() < target.x() ? 1 : -1) : (at.y() < target.y() ? 1 : -1);
                const char *arrow =
                    across ? (step > 0 ? "Right" : "Left") : (step > 0 ? "Down" : "Up");
                const QPoint next = at + (across ? QPoint(step, 0) : QPoint(0, step));
                if (at.x() < 0 ||
                    !key(arrow, [&](const QImage &s) { return framedCell(s) == next; })) {
                    qWarning("%s did not move the frame from (%d, %d)", arrow, at.x(), at.y());
                    return false;
                }
            }
            return true;
        };
        QVERIFY(keysTo(pair[0]));
        QVERIFY(key("space", [&](const QImage &s) {
            return showsInside(s, pair[0].y(), pair[0].x()) == idAt(1, 2);
        }));
        QVERIFY(keysTo(pair[1]));
        QVERIFY(key("Return", [&](const QImage &s) {
            return showsInside(s, pair[0].y(), pair[0].x()) == -2 &&
                   showsInside(s, pair[1].y(), pair[1].x()) == -2;
        }));

        // The pair is scored and out of play in the game itself.
        const QStringList after = saveAs("keys-after");
        QCOMPARE(after.size(), 48);
        QCOMPARE(after[1], QString("1"));
        for (const QPoint &p : pair)
            QCOMPARE(after[9 + 2 * (5 * p.y() + p.x())], QString("TRUE"));
    }

    // Two players at the hardest level: a miss is seen face up, then face
    // down, and the turn passes; a card left alone stays up while the turn's
    // seconds count 1 to 4 on the screen, the last two in red, then turns back.
    void hardGameShowsPauseAndTurnLimit() {
        QVERIFY(clickChanging(TwoPlayers, TwoPlayersArea));
        QVERIFY(clickChanging(LevelRightArrow, LevelArea));
        QVERIFY(clickChanging(LevelRightArrow, LevelArea));
        QVERIFY(click(NewGameButton, [](const QImage &) { return true; }));
        const QStringList saved = saveAs("hard");
        QCOMPARE(saved.size(), 48);
        QCOMPARE(saved.mid(0, 8),
                 (QStringList{"TRUE", "0", "0", "2", "kartix1.bmp", "5", "3", "500"}));
        auto idAt = [&](int row, int col) { return saved[8 + 2 * (5 * row + col)].toInt(); };
        // Cell (0, 0) and the first card of another id: a miss.
        int row = 0, col = 1;
        while (idAt(row, col) == idAt(0, 0))
            row += (++col == 5), col %= 5;

        QVERIFY(click(cellCentre(0, 0), [&](const QImage &s) {
            return shows(s, 0, 0) == idAt(0, 0) && turnLabel(s) == "Hráč 1";
        }));
        QElapsedTimer clock;
        clock.start(); // before the click, so before the pause can start
        QVERIFY2(click(cellCentre(row, col),
                       [&](const QImage &s) {
                           return shows(s, 0, 0) == idAt(0, 0) &&
                                  shows(s, row, col) == idAt(row, col);
                       }),
                 "the miss was never seen face up");
        QVERIFY(until([&](const QImage &s) {
                    return shows(s, row, col) == -1 && shows(s, 0, 0) == -1;
                }) >= 0);
        const qint64 down = clock.elapsed();
        // The pause is 500 ms (test_flow); the bound is loose.
        QVERIFY2(down >= 400,
                 qPrintable(QString("the miss turned back %1 ms after the click").arg(down)));
        // The turn passed: the label names the other player.
        QVERIFY(until([&](const QImage &s) { return turnLabel(s) == "Hráč 2"; }) >= 0);

        // Player 2 turns one card and leaves it: the seconds count up while it
        // is up, and it turns back after the fifth (test_flow has the limit).
        clock.restart();
        QStringList seconds;
        auto note = [&](const QImage &s) {
            const QString text = timeLabel(s);
            if (!text.isEmpty() && (seconds.isEmpty() || seconds.last() != text))
                seconds << text;
        };
        QVERIFY(click(cellCentre(row, col), [&](const QImage &s) {
            note(s);
            return shows(s, row, col) == idAt(row, col);
        }));
        QVERIFY(until([&](const QImage &s) {
                    note(s);
                    return shows(s, row, col) == -1;
                }) >= 0);
        const qint64 back = clock.elapsed();
        QVERIFY(until([&](const QImage &s) {
                    note(s);
                    return timeLabel(s) == "0";
                }) >= 0);
        QCOMPARE(seconds, (QStringList{"0", "1", "2", "3 red", "4 red", "0"}));
        QVERIFY2(back >= 4000 && back < 20000,
                 qPrintable(QString("the card turned back %1 ms after the click").arg(back)));
        // The turn passed back; a single read could catch the label mid-repaint.
        QVERIFY2(until([&](const QImage &s) { return turnLabel(s) == "Hráč 1"; }) >= 0,
                 "the label never named player 1 after the turn ran out");
    }

    void cleanupTestCase() {
        game.kill();
        game.waitForFinished();
        xvfb.terminate();
        xvfb.waitForFinished();
    }
};

QTEST_MAIN(TestEndToEnd)
#include "test_e2e.moc"
