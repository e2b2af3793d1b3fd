// Plays the real program under its own X server: clicks with xdotool at the
// window's stored coordinates, saves through the real dialog, and reads the
// screen back from the server's frame buffer file, fast enough to time what
// it shows.
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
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
const QRect TimeLabel(32, 456, 50, 26);  // Label1
// Label8 ("Na ťahu je"): its text starts here and is 21 pixels high.
const QRect TurnLabel(416, 456, 140, 26);

bool waitFor(const std::function<bool()> &condition, int ms = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(50); // polling an outside process; there is no seam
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
    QPoint windowOrigin;
    QImage sheet;
    QImage back;

    QString run(const QString &program, const QStringList &args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(20000))
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    QString windowNamed(const QString &pattern) {
        return run("xdotool", {"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
    }
    void click(QPoint client) {
        const QPoint p = windowOrigin + client;
        // The server draws the pointer into the frame buffer: move it off the window.
        run("xdotool", {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1",
                        "mousemove", "1279", "799"});
    }
    void key(const char *name) { run("xdotool", {"key", "--clearmodifiers", name}); }
    QPoint cellCentre(int row, int col) const {
        return BoardOrigin + QPoint(100 * col + 50, 100 * row + 50);
    }
    // The screen as the X server holds it: an XWD file whose header fields are
    // big-endian 32-bit numbers, followed by the colour map and the pixels.
    QImage screen() {
        QFile file(work.filePath("Xvfb_screen0"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        auto field = [&](int k) { return qFromBigEndian<quint32>(bytes.constData() + 4 * k); };
        if (bytes.size() < 100 || field(11) != 32)
            return {};
        const qsizetype start = qsizetype(field(0)) + 12 * qsizetype(field(19));
        const int width = int(field(4)), height = int(field(5)), stride = int(field(12));
        if (start + qsizetype(stride) * height > bytes.size())
            return {};
        return QImage(reinterpret_cast<const uchar *>(bytes.constData() + start), width, height,
                      stride, QImage::Format_RGB32)
            .copy();
    }
    // Reads the screen until `condition` holds of it; the time on `clock` when
    // it first did, or -1 after `ms` milliseconds.
    qint64 until(const QElapsedTimer &clock, const std::function<bool(const QImage &)> &condition,
                 int ms = 30000) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            const qint64 now = clock.elapsed();
            if (condition(screen()))
                return now;
            QThread::msleep(5); // polling an outside process; there is no seam
        }
        return -1;
    }
    QImage area(const QImage &shot, const QRect &client) const {
        return shot.copy(client.translated(windowOrigin));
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
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if ((a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff))
                    return false;
        return true;
    }
    static bool blank(const QImage &cell) {
        QImage white(99, 100, QImage::Format_RGB32);
        white.fill(Qt::white);
        return same(cell, white);
    }
    // What the screen shows inside a cell's border, where the keyboard's frame
    // does not reach: the face id, -2 blank, -3 other.
    int showsInside(const QImage &shot, int row, int col) const {
        const QRect inside(9, 9, 81, 82);
        const QImage c = cell(shot, row, col).copy(inside);
        QImage white(inside.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        if (same(c, white))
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

    // How wide the turn label's text is on the screen: from its first to its
    // last column with dark pixels.
    int turnLabelInk(const QImage &shot) const {
        const QRect area = TurnLabel.translated(windowOrigin);
        int first = -1, last = -1;
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (qGray(shot.pixel(x, y)) < 128) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return first < 0 ? 0 : last - first + 1;
    }
    // Whether the turn label shows this text, told by the width of its ink
    // against the width of the text in the label's font.
    bool turnLabelReads(const QImage &shot, const QString &text) const {
        QFont font;
        font.setFamilies({"Arial Narrow", "Liberation Sans Narrow"});
        font.setPixelSize(21);
        return qAbs(turnLabelInk(shot) - QFontMetrics(font).tightBoundingRect(text).width()) <= 2;
    }

    // Saves through the real dialog; returns the file's lines.
    QStringList saveAs(const QString &name) {
        click(SaveButton);
        QString dialog;
        if (!waitFor([&] { return !(dialog = windowNamed("^Save file as$")).isEmpty(); }))
            return {"no save dialog"};
        run("xdotool", {"windowfocus", "--sync", dialog});
        run("xdotool", {"type", "--delay", "10", work.filePath(name)});
        run("xdotool", {"key", "Return"});
        const QString file = work.filePath(name + ".txt");
        if (!waitFor([&] { return QFile::exists(file); }))
            return {"no file written"};
        QString box;
        if (!waitFor([&] { return !(box = windowNamed("^project1$")).isEmpty(); }))
            return {"no success message"};
        run("xdotool", {"windowfocus", "--sync", box});
        run("xdotool", {"key", "Return"});
        waitFor([&] { return windowNamed("^project1$").isEmpty(); });
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        if (!bytes.endsWith("\r\n"))
            return {"lines do not end in CR LF"};
        QStringList lines = QString::fromUtf8(bytes).split("\r\n");
        lines.removeLast();
        return lines;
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
        const QString numberFile = work.filePath("display");
        xvfb.start("sh", {"-c", QString("exec Xvfb -displayfd 3 -screen 0 1280x800x24 -fbdir '%2' "
                                        "-nolisten tcp -noreset 3>'%1'")
                                    .arg(numberFile, work.path())});
        QVERIFY(waitFor([&] {
            QFile f(numberFile);
            return f.open(QIODevice::ReadOnly) && f.readAll().trimmed().size() > 0;
        }));
        QFile f(numberFile);
        f.open(QIODevice::ReadOnly);
        display = ":" + QString::fromLatin1(f.readAll().trimmed());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        game.setProcessEnvironment(env);
        game.setWorkingDirectory(work.path());
        game.start(PROJECT1_BINARY, {});
        QVERIFY2(game.waitForStarted(), qPrintable(game.errorString()));
        QString id;
        QVERIFY(waitFor([&] { return !(id = windowNamed("^Form1$")).isEmpty(); }));
        const QString geometry = run("xdotool", {"getwindowgeometry", "--shell", id});
        int x = 0, y = 0;
        for (const QString &line : geometry.split('\n')) {
            if (line.startsWith("X="))
                x = line.mid(2).toInt();
            if (line.startsWith("Y="))
                y = line.mid(2).toInt();
        }
        windowOrigin = QPoint(x, y);
        QVERIFY(windowNamed("^project1$").isEmpty()); // no error box
    }

    void playAndSave() {
        // The start-up board is face down.
        QVERIFY(waitFor([&] { return shows(screen(), 0, 0) == -1; }));
        QVERIFY(turnLabelReads(screen(), "Hráč 1"));
        QVERIFY(!turnLabelReads(screen(), "Počítač"));
        click(NewGameButton);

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
        click(cellCentre(0, 0));
        QVERIFY(waitFor([&] { return shows(screen(), 0, 0) == id; }));
        click(cellCentre(partner.y(), partner.x()));
        QVERIFY(waitFor([&] {
            const QImage s = screen();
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
        click(cellCentre(miss[0].y(), miss[0].x()));
        QVERIFY(waitFor([&] {
            return shows(screen(), miss[0].y(), miss[0].x()) == idAt(miss[0].y(), miss[0].x());
        }));
        click(cellCentre(miss[1].y(), miss[1].x()));
        // During the pause the second face is on the screen.
        QVERIFY(waitFor(
            [&] {
                return shows(screen(), miss[1].y(), miss[1].x()) == idAt(miss[1].y(), miss[1].x());
            },
            900));
        // Then the computer's turn: its two faces are on the screen for its
        // pause, and the label names it.
        QImage computers;
        QVERIFY2(waitFor(
                     [&] {
                         computers = screen();
                         int faces = 0;
                         for (int r = 0; r < 4; ++r)
                             for (int c = 0; c < 5; ++c)
                                 if (shows(computers, r, c) == idAt(r, c))
                                     ++faces;
                         return faces == 2 && turnLabelReads(computers, "Počítač");
                     },
                     10000),
                 "no frame with the computer's two faces and its name in the label");
        QImage settled;
        QVERIFY(waitFor([&] {
            settled = screen();
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 5; ++c)
                    if (shows(settled, r, c) >= 0)
                        return false;
            return true;
        }));
        QVERIFY(turnLabelReads(settled, "Hráč 1"));

        // The saved file agrees with the screen.
        const QStringList second = saveAs("second");
        QCOMPARE(second.size(), 48);
        QCOMPARE(second[1], QString("1"));
        const QImage now = screen();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                QCOMPARE(second[8 + 2 * (5 * r + c)].toInt(), idAt(r, c));
                const bool found = second[9 + 2 * (5 * r + c)] == "TRUE";
                QCOMPARE(shows(now, r, c), found ? -2 : -1);
            }
        QCOMPARE(second[9], QString("TRUE"));
    }

    // A pair played with keys alone: Tab reaches the board, the arrows move
    // the frame, Space and Enter turn the cards under it.
    void playPairWithKeys() {
        click(NewGameButton);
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
        const QPoint frameProbe = windowOrigin + BoardOrigin + QPoint(2, 50);
        auto framed = [&] { return QColor(screen().pixel(frameProbe)) == QColor(Qt::yellow); };
        int tabs = 0;
        while (!framed() && tabs++ < 20)
            key("Tab");
        QVERIFY2(framed(), "Tab never reached the board");

        auto keysTo = [&](QPoint cell, const char *turn) {
            for (int i = 0; i < 4; ++i)
                key("Left");
            key("Up");
            for (int i = 0; i < cell.x(); ++i)
                key("Right");
            for (int i = 0; i < cell.y(); ++i)
                key("Down");
            key(turn);
        };
        keysTo(pair[0], "space");
        QVERIFY(
            waitFor([&] { return showsInside(screen(), pair[0].y(), pair[0].x()) == idAt(1, 2); }));
        keysTo(pair[1], "Return");
        QVERIFY(waitFor([&] {
            const QImage s = screen();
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

    // Two players at the hardest level: a miss stays on the screen for the
    // pause of 500 ms, and a card left alone turns back after 5 seconds while
    // the turn's seconds count on the screen.
    void hardGameShowsPauseAndTurnLimit() {
        click(TwoPlayers);
        click(LevelRightArrow);
        click(LevelRightArrow);
        click(NewGameButton);
        const QStringList saved = saveAs("hard");
        QCOMPARE(saved.size(), 48);
        QCOMPARE(saved.mid(0, 8),
                 (QStringList{"TRUE", "0", "0", "2", "kartix1.bmp", "5", "3", "500"}));
        auto idAt = [&](int row, int col) { return saved[8 + 2 * (5 * row + col)].toInt(); };
        // Cell (0, 0) and the first card of another id: a miss.
        int row = 0, col = 1;
        while (idAt(row, col) == idAt(0, 0))
            row += (++col == 5), col %= 5;

        QElapsedTimer clock;
        clock.start();
        const QImage start = screen();
        const QImage zeroSeconds = area(start, TimeLabel);
        click(cellCentre(0, 0));
        QVERIFY(until(clock, [&](const QImage &s) { return shows(s, 0, 0) == idAt(0, 0); }) >= 0);
        QVERIFY(turnLabelReads(screen(), "Hráč 1"));

        // From just before the click: the pause starts only after it arrives.
        const qint64 clicked = clock.elapsed();
        click(cellCentre(row, col));
        const qint64 up =
            until(clock, [&](const QImage &s) { return shows(s, row, col) == idAt(row, col); });
        const qint64 down = until(clock, [&](const QImage &s) {
            return shows(s, row, col) == -1 && shows(s, 0, 0) == -1;
        });
        QVERIFY(up >= 0 && down >= 0);
        QVERIFY2(down - clicked >= 500 && down - clicked < 750,
                 qPrintable(QString("the miss turned back %1 ms after the click, shown for %2 ms")
                                .arg(down - clicked)
                                .arg(down - up)));
        // The turn passed: the label names the other player.
        QVERIFY(turnLabelReads(screen(), "Hráč 2"));

        // Player 2 turns one card and leaves it.
        const qint64 pressed = clock.elapsed();
        click(cellCentre(row, col));
        QVERIFY(until(clock,
                      [&](const QImage &s) { return shows(s, row, col) == idAt(row, col); }) >= 0);
        QList<QImage> seconds{zeroSeconds};
        const qint64 back = until(clock, [&](const QImage &s) {
            const QImage label = area(s, TimeLabel);
            if (!seconds.contains(label))
                seconds << label;
            return shows(s, row, col) == -1;
        });
        QVERIFY(back >= 0);
        QVERIFY2(
            back - pressed >= 5000 && back - pressed < 6000,
            qPrintable(QString("the card turned back %1 ms after the press").arg(back - pressed)));
        QCOMPARE(seconds.size(), 5); // 0, then 1 to 4
        QVERIFY(area(screen(), TimeLabel) == zeroSeconds);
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
