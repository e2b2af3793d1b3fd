#include "game_fixture.h"
#include "platform/clock.h"
#include "platform/errordisplay.h"
#include "platform/errors.h"
#include "platform/timer.h"
#include "platform/turngate.h"

#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

namespace {

// What Image4 and Label8 have put on the screen: each paint copies the painted
// part of the board picture and notes the label's text.
struct ScreenProbe : QObject {
    TForm1 *form;
    QImage board{902, 400, QImage::Format_RGB888};
    QString label;
    explicit ScreenProbe(TForm1 *f) : form(f) {
        board.fill(Qt::black);
        form->Image4->installEventFilter(this);
        form->Label8->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint)
            return false;
        if (watched == form->Label8) {
            label = form->Label8->text();
        } else {
            const QRect area = static_cast<QPaintEvent *>(event)->rect();
            QPainter painter(&board);
            painter.drawImage(area.topLeft(), form->Image4->Picture(), area);
        }
        return false;
    }
};

// One pause of the flow, as it began.
struct Pause {
    int ms = 0;
    QString label;           // Label8's text as last painted
    QList<Cell> faceUp;      // cells of the cards face up
    bool facesShown = false; // each of them painted with its face
};

// Records the pauses instead of waiting.
struct PauseRecorder {
    QList<int> pauses;
    QList<Pause> seen;
    std::function<void(const Pause &)> during; // runs inside each pause
    TForm1 *form = nullptr;
    std::unique_ptr<ScreenProbe> probe;
    explicit PauseRecorder(TForm1 *f) : form(f) {
        form->turnGate->SetClock([this](int ms) { record(ms); });
    }
    void record(int ms) {
        pauses << ms;
        Pause p;
        p.ms = ms;
        p.label = probe ? probe->label : form->Label8->text();
        const BoardProbe board(*form->Plocha);
        p.faceUp = board.FaceUp();
        p.facesShown = probe != nullptr;
        for (const Cell &cell : p.faceUp)
            if (probe && Shows(probe->board, cell) != Face(board.Id(cell)))
                p.facesShown = false;
        seen << p;
        if (during)
            during(p);
    }
};

// A started game with the given settings.
struct Started : Game {
    PauseRecorder recorder{form.get()};
    Started(int players, int level, int columns = 5) {
        Choose(players, level, 1, columns);
        form->Button1Click();
    }
    // Gives the board picture the keyboard, as Tab would.
    void FocusBoard() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->Image4->setFocus(Qt::TabFocusReason);
        QVERIFY(form->Image4->hasFocus());
    }
    // Shows the window (off screen) and watches what is painted.
    void Watch() {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        recorder.probe = std::make_unique<ScreenProbe>(form.get());
    }
    void ClickMiss() {
        const auto [a, b] = Board().Miss();
        Click(a);
        Click(b);
    }
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i)
            form->Timer1Timer();
    }
    // Saves the game and loads it back with the given side to move.
    void SaveAndLoad(bool ktoHra) {
        const QString name = pictures.Path("hra");
        script.fileAnswers.push_back(name);
        form->Button2Click();
        QFile f(name + ".txt");
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        bytes.replace(0, bytes.indexOf('\r'), ktoHra ? "TRUE" : "FALSE");
        f.resize(0);
        f.write(bytes);
        f.close();
        script.messages.clear();
        script.fileAnswers.push_back(name + ".txt");
        form->Button3Click();
    }
};

// Walks the board's frame to a cell with the arrow keys alone, from wherever
// it stands, and presses `key` there.
void keysTo(TForm1 &form, Cell cell, Qt::Key key = Qt::Key_Space) {
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(form.Image4, Qt::Key_Left);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(form.Image4, Qt::Key_Up);
    for (int i = 0; i < cell.col; ++i)
        QTest::keyClick(form.Image4, Qt::Key_Right);
    for (int i = 0; i < cell.row; ++i)
        QTest::keyClick(form.Image4, Qt::Key_Down);
    QTest::keyClick(form.Image4, key);
}

// Input as the window system hands it to a window: queued, and delivered
// when the event loop takes input.
struct WindowSystemInput {
    TForm1 &form;
    explicit WindowSystemInput(TForm1 &f) : form(f) {}
    void Click(Cell cell) {
        ClickAt(form.Image4, QPoint(100 * cell.col + 50, 100 * cell.row + 50));
    }
    // A click in the middle of a control.
    void Click(QWidget *control) { ClickAt(control, control->rect().center()); }
    void ClickAt(QWidget *control, QPointF at) {
        Mouse(control, at, QEvent::MouseButtonPress);
        Mouse(control, at, QEvent::MouseButtonRelease);
    }
    // One event of the left button at a point of a control: its press, a move
    // while it is held, or its release.
    void Mouse(QWidget *control, QPointF at, QEvent::Type type) {
        QWidget *top = control->window();
        const QPointF local = control->mapTo(top, at);
        using WSI = QWindowSystemInterface;
        WSI::handleMouseEvent<WSI::AsynchronousDelivery>(
            top->windowHandle(), local, top->mapToGlobal(local),
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type);
    }
    // A tap of a finger on a touch screen, in the middle of a cell.
    void Tap(Cell cell) { Tap(form.Image4, QPointF(100 * cell.col + 50, 100 * cell.row + 50)); }
    void Tap(QWidget *control, QPointF at) {
        Finger(control, at, QEventPoint::State::Pressed);
        Finger(control, at, QEventPoint::State::Released);
    }
    // A finger put down on a control, or lifted.
    void Finger(QWidget *control, QPointF at, QEventPoint::State state) {
        static QPointingDevice *const screen = QTest::createTouchDevice();
        QWidget *top = control->window();
        QWindowSystemInterface::TouchPoint point;
        point.id = 1;
        point.area =
            QRectF(top->mapToGlobal(control->mapTo(top, at)) - QPointF(2, 2), QSizeF(4, 4));
        point.pressure = 1;
        point.state = state;
        QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::AsynchronousDelivery>(
            top->windowHandle(), screen, {point});
    }
    void Key(int key) { KeyTo(&form, key); }
    void KeyTo(QWidget *window, int key, const QString &text = {}) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            KeyEvent(window, key, type, text);
    }
    // A key pressed or released.
    void KeyEvent(QWidget *window, int key, QEvent::Type type, const QString &text = {}) {
        using WSI = QWindowSystemInterface;
        const QString typed = text.isEmpty() && key == Qt::Key_Space ? QStringLiteral(" ") : text;
        WSI::handleKeyEvent<WSI::AsynchronousDelivery>(window->windowHandle(), type, key,
                                                       Qt::NoModifier, typed);
    }
    // Letters typed into a window.
    void Type(QWidget *window, const QString &letters) {
        for (QChar c : letters)
            KeyTo(window,
                  c == u'!' ? int(Qt::Key_Exclam) : Qt::Key_A + (c.toLower().unicode() - u'a'),
                  QString(c));
    }
    // The board's frame walked to a cell by the arrow keys, from where it stands.
    void WalkTo(Cell cell) {
        const QPoint from = form.Image4->Cursor();
        for (int i = from.x(); i != cell.col; i += from.x() < cell.col ? 1 : -1)
            Key(from.x() < cell.col ? Qt::Key_Right : Qt::Key_Left);
        for (int i = from.y(); i != cell.row; i += from.y() < cell.row ? 1 : -1)
            Key(from.y() < cell.row ? Qt::Key_Down : Qt::Key_Up);
    }
    void Close() {
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            form.windowHandle());
    }
};

// Another window beside the game's, with a line to type into: a dialog's keys
// go there, and a "!" typed last tells that everything before it was handled.
struct OtherWindow {
    QWidget window;
    QLineEdit *line = new QLineEdit(&window);
    OtherWindow() {
        window.setGeometry(950, 0, 200, 40);
        line->setFocus();
        window.show();
    }
    void Type(WindowSystemInput &input, const QString &text) { input.Type(&window, text); }
};

// One situation of input during a turn. The game's own clicks make a miss,
// through the window system as a player's would; `input` runs inside pause
// number `pause` (1: the player's own; 0: at once, with no turn), `next`
// inside the pause after it, and `check` once all that input was handled.
struct Scene;
struct GateCase {
    const char *name;
    int players;
    int pause;
    std::function<void(Scene &)> input;
    std::function<void(Scene &)> check;
    bool markLast = true;                     // "!" typed after the input, to wait for
    std::function<void(Scene &)> before = {}; // before the game's first click
    std::function<void(Scene &)> next = {};
};

// A game whose first move is a miss, with the cells the input will use: a
// pair and a third card that are still face down when the player next moves,
// whoever moved between.
struct Scene {
    SteppingClock clock;
    Started game;
    WindowSystemInput input{*game.form};
    OtherWindow other;
    Cell a, b; // the miss
    Cell x, partner, z;
    QStringList boxes; // texts of the boxes, each with whether the window was shown then
    QSignalSpy newGames{game.form->Button1, &QPushButton::clicked};
    Scene(int players, uint32_t seed) : clock(seed), game(players, 1) {
        game.Watch();
        std::tie(a, b) = game.Board().Miss();
        game.script.whileOpen = [this] {
            // A real box runs the event loop while it is open.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            boxes << (game.script.messages.value(boxes.size()) +
                      (game.form->isVisible() ? " (shown)" : " (hidden)"));
        };
    }
    TForm1 &form() { return *game.form; }
    // Picks x, its partner and z among the cards face down after `untouched`.
    void Plan(const QList<Cell> &untouched) {
        for (const Cell &c : untouched) {
            if (c == a || c == b)
                continue;
            const QList<Cell> two = game.Board().CellsOf(game.Board().Id(c));
            const Cell other = two[0] == c ? two[1] : two[0];
            if (!untouched.contains(other) || other == a || other == b)
                continue;
            x = c;
            partner = other;
            break;
        }
        for (const Cell &c : untouched)
            if (!(c == a || c == b || c == x || c == partner) &&
                game.Board().Id(c) != game.Board().Id(x)) {
                z = c;
                return;
            }
    }
};

// Against the computer, the cells it leaves face down are found by playing
// the same game (the same clock) once without input.
QList<Cell> leftByComputer(uint32_t seed) {
    SteppingClock clock(seed);
    Started dry(1, 1);
    dry.ClickMiss();
    if (!dry.form->Plocha || !dry.form->KtoHra)
        return {};
    return dry.Board().NotFound();
}

// One game against the computer: each of its pairs is on the screen, both
// faces and the label, for the pause of the level; `pairThenMore` is set when
// it found a pair and played on in the same turn.
void showsItsPairs(uint32_t start, int level, int cas, bool &pairThenMore) {
    SteppingClock clock(start);
    Started g(1, level, 9);
    g.Watch();
    QList<Cell> found;
    g.recorder.during = [&](const Pause &p) {
        if (p.faceUp.size() == 2 && g.Board().Id(p.faceUp[0]) == g.Board().Id(p.faceUp[1]))
            found << p.faceUp;
    };
    int computerPauses = 0;
    for (int turn = 0; turn < 5 && g.form->Plocha; ++turn) {
        const int before = g.recorder.seen.size();
        const qsizetype foundBefore = found.size();
        g.ClickMiss();
        const QList<Pause> &seen = g.recorder.seen;
        QVERIFY(seen.size() >= before + 2); // the player's miss, then the computer
        for (int i = before + 1; i < seen.size(); ++i) {
            QCOMPARE(seen[i].ms, cas);
            QCOMPARE(seen[i].label, QString("Počítač"));
            QCOMPARE(seen[i].faceUp.size(), 2);
            QVERIFY(seen[i].facesShown);
            ++computerPauses;
        }
        // A pair of this turn, and a pause after it: the computer played on.
        if (found.size() > foundBefore &&
            seen.size() - before - 1 > (found.size() - foundBefore) / 2)
            pairThenMore = true;
        if (!g.form->Plocha)
            break;
        QVERIFY(g.form->KtoHra);
        QCOMPARE(g.form->Skore2, computerPauses - turn - 1);
        QCOMPARE(g.Board().FaceUp().size(), 0);
        // Found pairs are white, missed ones face down again.
        for (const Cell &cell : found)
            QCOMPARE(g.Shows(cell), Seen::Blank);
    }
}

} // namespace

class TestFlow : public QObject {
    Q_OBJECT

private slots:
    void cellFromPixel_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<Cell>("cell");
        QTest::newRow("pixel 0") << 0 << 0 << Cell{0, 0};
        QTest::newRow("pixel 100") << 100 << 100 << Cell{0, 0};
        QTest::newRow("pixel 101") << 101 << 101 << Cell{1, 1};
        QTest::newRow("last pixel") << 499 << 399 << Cell{3, 4};
    }
    void cellFromPixel() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(Cell, cell);
        Started g(1, 1);
        g.form->Image4MouseDown(Qt::LeftButton, Qt::LeftButton, x, y);
        QCOMPARE(g.Board().FaceUp(), QList<Cell>{cell});
        QCOMPARE(g.Shows(cell), Face(g.Board().Id(cell)));
        QVERIFY(g.form->Timer1->Enabled());
    }

    void pressNeedsLeftButtonHeld() {
        Started g(1, 1);
        g.form->Image4MouseDown(Qt::RightButton, Qt::RightButton, 50, 50);
        QCOMPARE(g.Board().FaceUp().size(), 0);
        QVERIFY(!g.form->Timer1->Enabled());
        // The held buttons count, not the one pressed.
        g.form->Image4MouseDown(Qt::RightButton, Qt::LeftButton | Qt::RightButton, 50, 50);
        QCOMPARE(g.Board().FaceUp().size(), 1);
    }

    void pressOnFoundCardStartsTimerOnly() {
        Started g(2, 1);
        g.form->Plocha->Karty[0][0].Najdene = true;
        g.Press({0, 0});
        QCOMPARE(g.Board().FaceUp().size(), 0);
        QVERIFY(g.form->Timer1->Enabled());
        g.Tick(30);
        QVERIFY(!g.form->KtoHra);
        QVERIFY(!g.form->Timer1->Enabled());
    }

    void startUpBoardCannotBePlayed() {
        Game g;
        g.Press({0, 0});
        g.Release();
        QCOMPARE(g.Board().FaceUp().size(), 0);
        QVERIFY(!g.form->Timer1->Enabled());
    }

    // A pair with cards left: the finder scores and moves again.
    void pairWithCardsLeft_data() {
        QTest::addColumn<int>("players");
        QTest::newRow("against the computer") << 1;
        QTest::newRow("two players") << 2;
    }
    void pairWithCardsLeft() {
        QFETCH(int, players);
        Started g(players, 2);
        const QList<Cell> pair = g.Board().CellsOf(3);
        g.Click(pair[0]);
        QCOMPARE(g.form->Label8->text(), QString("Hráč 1"));
        g.Press(pair[1]);
        g.Release();
        QCOMPARE(g.form->Skore1, 1);
        QCOMPARE(g.form->Label5->text(), QString("1"));
        QVERIFY(g.form->KtoHra);
        QCOMPARE(g.form->Label8->text(), QString("Hráč 1"));
        QCOMPARE(g.recorder.pauses, QList<int>{750});
        QVERIFY(!g.form->Timer1->Enabled());
        QCOMPARE(g.form->Label1->text(), QString("0"));
        QCOMPARE(g.Shows(pair[0]), Seen::Blank);
        QCOMPARE(g.Shows(pair[1]), Seen::Blank);
        QCOMPARE(g.form->Skore2, 0);
    }

    // A score that gains a digit must still show whole: labels size
    // themselves to their text.
    void scoreLabelsGrowWithTheirText() {
        Started g(2, 1);
        g.form->Skore1 = 9;
        g.form->Skore2 = 99;
        const QList<Cell> first = g.Board().CellsOf(0);
        g.Click(first[0]);
        g.Click(first[1]);
        const auto [a, b] = g.Board().Miss();
        g.Click(a);
        g.Click(b);
        const QList<Cell> second = g.Board().CellsOf(1);
        g.Click(second[0]);
        g.Click(second[1]);
        for (platform::TLabel *label : {g.form->Label5, g.form->Label6}) {
            QCOMPARE(label->text().size(), 3 - (label == g.form->Label5));
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
    }

    void missInTwoPlayerGamePassesTurn() {
        Started g(2, 3);
        const auto [a, b] = g.Board().Miss();
        g.Click(a);
        g.Press(b);
        QCOMPARE(g.Board().FaceUp().size(), 2);
        g.Release();
        QCOMPARE(g.recorder.pauses, QList<int>{500});
        QCOMPARE(g.Board().FaceUp().size(), 0);
        QCOMPARE(g.Shows(a), Seen::Back);
        QCOMPARE(g.Shows(b), Seen::Back);
        QVERIFY(!g.form->KtoHra);
        QCOMPARE(g.form->Label8->text(), QString("Hráč 2"));
        QCOMPARE(g.form->Skore1, 0);

        // Player 2 misses too: the turn comes back to player 1.
        g.Click(a);
        g.Click(b);
        QVERIFY(g.form->KtoHra);
        QCOMPARE(g.form->Label8->text(), QString("Hráč 1"));
        QCOMPARE(g.recorder.pauses, (QList<int>{500, 500}));
    }

    // The label names the side to move after every kind of event. When the
    // computer plays, it reads "Počítač" at each of its pauses.
    void labelNamesSideToMove_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("computerPlays");
        QTest::newRow("player 1's pair, against the computer") << "pair" << 1 << "Hráč 1" << false;
        QTest::newRow("player 1's pair, two players") << "pair" << 2 << "Hráč 1" << false;
        QTest::newRow("player 1's miss, against the computer") << "miss" << 1 << "Hráč 1" << true;
        QTest::newRow("player 1's miss, two players") << "miss" << 2 << "Hráč 2" << false;
        QTest::newRow("player 2's miss") << "miss twice" << 2 << "Hráč 1" << false;
        QTest::newRow("press of player 2") << "miss, press" << 2 << "Hráč 2" << false;
        QTest::newRow("time runs out, against the computer") << "time" << 1 << "Hráč 1" << true;
        QTest::newRow("time runs out, two players") << "time" << 2 << "Hráč 2" << false;
        QTest::newRow("new game after the computer's win") << "new game" << 1 << "Hráč 1" << true;
        QTest::newRow("load, player 1 to move") << "load 1" << 2 << "Hráč 1" << false;
        QTest::newRow("load, player 2 to move") << "load 2" << 2 << "Hráč 2" << false;
        QTest::newRow("load, the computer to move") << "load 2" << 1 << "Hráč 1" << true;
    }
    void labelNamesSideToMove() {
        QFETCH(QString, event);
        QFETCH(int, players);
        QFETCH(QString, label);
        QFETCH(bool, computerPlays);
        SteppingClock clock(500);
        Started g(players, 1);
        g.Watch();
        if (event == "pair") {
            const QList<Cell> pair = g.Board().CellsOf(4);
            g.Click(pair[0]);
            g.Click(pair[1]);
        } else if (event.startsWith("miss")) {
            g.ClickMiss();
            if (event == "miss twice")
                g.ClickMiss();
            if (event == "miss, press")
                g.Press(g.Board().Miss().first);
        } else if (event == "time") {
            g.Press({0, 0});
            g.Tick(30);
        } else if (event == "new game") {
            // Hard level, only pairs 0 and 9 left: the computer takes both.
            g.Choose(1, 3, 1, 5);
            g.form->Button1Click();
            g.KeepOnly({0, 9});
            g.ClickMiss();
            QCOMPARE(g.script.messages, QStringList{"Vyhral Hráč 2 so skóre 2"});
            QCOMPARE(g.form->Label8->text(), QString("Počítač")); // left as it was
            g.form->Button1Click();
        } else if (event.startsWith("load")) {
            g.SaveAndLoad(event == "load 1");
        }
        QCOMPARE(g.form->Label8->text(), label);

        // The player's pair or miss comes first; every later pause is the computer's.
        const QList<Pause> &seen = g.recorder.seen;
        const int firstComputer =
            event == "miss twice"                                                ? 2
            : event.startsWith("miss") || event == "pair" || event == "new game" ? 1
                                                                                 : 0;
        QCOMPARE(seen.size() > firstComputer, computerPlays);
        for (int i = firstComputer; i < seen.size(); ++i) {
            QCOMPARE(seen[i].label, QString("Počítač"));
            QVERIFY(seen[i].facesShown);
        }
    }

    // Each pair of the computer is on the screen, both faces and the label,
    // for the pause of the level; then it is evaluated. It plays until it
    // misses: every pause but its last was a pair.
    void computerShowsItsPairs_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("cas");
        QTest::newRow("easy") << 1 << 1000;
        QTest::newRow("medium") << 2 << 750;
        QTest::newRow("hard") << 3 << 500;
    }
    void computerShowsItsPairs() {
        QFETCH(int, level);
        QFETCH(int, cas);
        // The first clock at which the computer finds a pair and plays on.
        bool pairThenMore = false;
        for (uint32_t start = 100; start < 400 && !pairThenMore; start += 7) {
            showsItsPairs(start, level, cas, pairThenMore);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(pairThenMore);
    }
    // Only pairs 0 and 9 left on a hard 5-column board: the computer's band of
    // one id leaves it only the partner, so it takes both pairs in one turn,
    // with no release between, and the result is shown inside that turn.
    void computerPlaysThroughToTheEnd_data() {
        QTest::addColumn<bool>("fromTick");
        QTest::newRow("after a release") << false;
        QTest::newRow("after a tick") << true;
    }
    void computerPlaysThroughToTheEnd() {
        QFETCH(bool, fromTick);
        Started g(1, 3);
        g.KeepOnly({0, 9});
        if (fromTick) {
            g.Press({0, 0});
            g.Release();
            g.Tick(5);
        } else {
            g.ClickMiss();
        }
        QCOMPARE(g.recorder.pauses, (fromTick ? QList<int>{500, 500} : QList<int>{500, 500, 500}));
        QCOMPARE(g.form->Skore2, 2);
        QCOMPARE(g.form->Label6->text(), QString("2"));
        QCOMPARE(g.script.messages, QStringList{"Vyhral Hráč 2 so skóre 2"});
        QVERIFY(!g.form->Plocha);
        QVERIFY(!g.form->Timer1->Enabled());
        QCOMPARE(g.form->Label8->text(), QString("Počítač"));
        // The second pair was turned after the first was taken, with no release.
        const QList<Pause> &seen = g.recorder.seen;
        const Pause &first = seen[seen.size() - 2];
        const Pause &second = seen.last();
        QCOMPARE(second.faceUp.size(), 2);
        for (const Cell &cell : second.faceUp)
            QVERIFY(!first.faceUp.contains(cell));
    }

    void playerRunsOutOfTimeAgainstComputer() {
        Started g(1, 3);
        g.Press({0, 0});
        g.Release();
        g.Tick(4);
        QCOMPARE(g.form->Label1->text(), QString("4"));
        QCOMPARE(g.Board().FaceUp().size(), 1);
        g.Tick();
        // The card turned back and the computer has played its turn already.
        QVERIFY(!g.recorder.pauses.isEmpty());
        QVERIFY(!g.form->Timer1->Enabled());
        QCOMPARE(g.form->Label1->text(), QString("0"));
        QCOMPARE(g.form->Sekundy, uint8_t(0));
        QCOMPARE(g.Board().FaceUp().size(), 0);
        QCOMPARE(g.Shows({0, 0}), OneOf({Seen::Back, Seen::Blank}));
    }

    // The rules of input during a turn, a situation a row: what is made in
    // the player's pause and the computer's turn is handled after the turn, in
    // order, all of it, a press and its release together; nothing of the
    // game's runs in a pause or under a modal box; a close made meanwhile
    // waits for the turn, one made under a box is refused.
    static const std::vector<GateCase> &gateCases() {
        const auto faceUp = [](Scene &s) { return s.game.Board().FaceUp(); };
        // A new game started, by a button that is up again.
        const auto newGame = [](Scene &s) {
            QCOMPARE(s.newGames.size(), 1);
            QCOMPARE(s.form().Label5->text(), QString("0"));
            QCOMPARE(s.game.Board().NotFound().size(), 20);
            QVERIFY(s.game.Board().FaceUp().isEmpty());
            QVERIFY(!s.form().Button1->isDown());
            QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
        };
        const auto pairThenThird = [](Scene &s) {
            s.input.Click(s.x);
            s.input.Click(s.partner);
            s.input.Click(s.z);
        };
        // Pressed in the player's pause, released in the computer's: a click.
        const auto pressedAcross = [newGame](const char *name,
                                             void (*part)(Scene &, bool down)) -> GateCase {
            GateCase c{name, 1, 1, [part](Scene &s) { part(s, true); }, newGame};
            c.next = [part](Scene &s) { part(s, false); };
            return c;
        };
        // A close of the window, as the window system sends it, while a
        // modal box is up.
        static const auto closeUnderTheBox = [](Scene &s) {
            s.input.Close();
            QCoreApplication::processEvents();
            QVERIFY(s.form().isVisible());
        };
        static const auto stillOpen = [](Scene &s) {
            QCoreApplication::processEvents(); // what the queue still holds
            QVERIFY(s.form().isVisible());
        };
        const auto closedAfterTurn = [](Scene &s) {
            QTRY_VERIFY(!s.form().isVisible());
            QVERIFY(s.game.recorder.pauses.size() >= 2);
            QVERIFY(s.form().KtoHra);
        };
        // A setting clicked or tapped in the player's pause changes after it:
        // held there, even when Qt takes it from its queue inside the pause.
        const auto settingChanged = [](const char *name, bool tap, bool slider) -> GateCase {
            const auto value = [slider](Scene &s) {
                return slider ? s.form().ScrollBar1->value()
                              : int(s.form().RadioButton1->isChecked());
            };
            return {name, 2, 1,
                    [=](Scene &s) {
                        QWidget *control = slider ? static_cast<QWidget *>(s.form().ScrollBar1)
                                                  : s.form().RadioButton1;
                        // Right of the difficulty control's handle; on a button's caption.
                        const QPointF at(control->width() * 3 / 4, control->height() / 2);
                        tap ? s.input.Tap(control, at) : s.input.ClickAt(control, at);
                        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
                        QCOMPARE(value(s), slider ? 1 : 0);
                    },
                    [=](Scene &s) { QCOMPARE(value(s), slider ? 2 : 1); }};
        };
        static const std::vector<GateCase> cases = {
            {"two players, player's pause: a pair, then a third card", 2, 1, pairThenThird,
             [faceUp](Scene &s) {
                 QCOMPARE(s.form().Skore2, 1); // player 2 moved after the miss
                 QCOMPARE(faceUp(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
                 QCOMPARE(s.game.recorder.pauses.size(), 2);
             }},
            {"computer, player's pause: a pair, then a third card", 1, 1, pairThenThird,
             [faceUp](Scene &s) {
                 // After the computer's turn, in the order made: the pair, with its
                 // pause, then the third card, face up with the turn's timer running.
                 QCOMPARE(s.form().Skore1, 1);
                 QCOMPARE(faceUp(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"computer, player's pause: a pair, then \"Nová hra\"", 1, 1,
             [](Scene &s) {
                 s.input.Click(s.x);
                 s.input.Click(s.partner);
                 s.input.Click(s.form().Button1);
             },
             [faceUp](Scene &s) {
                 // The pair's pause came last, after the computer's: a found
                 // pair leaves no card face up in it.
                 const QList<Pause> &seen = s.game.recorder.seen;
                 QVERIFY(seen.size() >= 3);
                 QCOMPARE(seen[seen.size() - 2].faceUp.size(), 2);
                 QVERIFY(seen.last().faceUp.isEmpty());
                 QCOMPARE(s.form().Skore1, 0); // a new game
                 QCOMPARE(s.form().Label5->text(), QString("0"));
                 QCOMPARE(s.game.Board().NotFound().size(), 20);
                 QVERIFY(faceUp(s).isEmpty());
             }},
            {"computer, player's pause: a pair, then Space on the board", 1, 1,
             [](Scene &s) {
                 s.input.WalkTo(s.z); // the frame on z, for the Space
                 s.input.Click(s.x);
                 s.input.Click(s.partner);
                 s.input.Key(Qt::Key_Space);
             },
             [faceUp](Scene &s) {
                 QCOMPARE(s.form().Skore1, 1);
                 QCOMPARE(faceUp(s), QList<Cell>{s.z});
             }},
            {"two players, player's pause: Right, then Space", 2, 1,
             [](Scene &s) {
                 s.input.WalkTo({0, 0});
                 s.input.Key(Qt::Key_Right);
                 s.input.Key(Qt::Key_Space);
             },
             [faceUp](Scene &s) {
                 QCOMPARE(faceUp(s), (QList<Cell>{Cell{0, 1}}));
             }},
            {"computer's pause: a card clicked, turned for the player after the turn; a "
             "dialog's keys meanwhile",
             1, 2,
             [](Scene &s) {
                 s.input.Click(s.z);
                 s.other.Type(s.input, QStringLiteral("ab"));
             },
             [faceUp](Scene &s) {
                 QVERIFY(s.form().KtoHra);
                 QCOMPARE(faceUp(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
                 QCOMPARE(s.other.line->text(), QString("ab!"));
             }},
            {"computer's pause: a click on \"Nová hra\" starts a new game after the turn", 1, 2,
             [](Scene &s) { s.input.Click(s.form().Button1); }, newGame},
            pressedAcross("computer: \"Nová hra\" pressed in the player's pause, released in "
                          "the computer's",
                          [](Scene &s, bool down) {
                              s.input.Mouse(s.form().Button1, s.form().Button1->rect().center(),
                                            down ? QEvent::MouseButtonPress
                                                 : QEvent::MouseButtonRelease);
                          }),
            pressedAcross("computer: a finger on \"Nová hra\" in the player's pause, lifted in "
                          "the computer's",
                          [](Scene &s, bool down) {
                              s.input.Finger(s.form().Button1, s.form().Button1->rect().center(),
                                             down ? QEventPoint::State::Pressed
                                                  : QEventPoint::State::Released);
                          }),
            pressedAcross("computer: Space on \"Nová hra\" pressed in the player's pause, "
                          "released in the computer's",
                          [](Scene &s, bool down) {
                              if (down)
                                  s.form().Button1->setFocus(Qt::TabFocusReason);
                              s.input.KeyEvent(&s.form(), Qt::Key_Space,
                                               down ? QEvent::KeyPress : QEvent::KeyRelease);
                          }),
            {"computer's pause: the difficulty control dragged to its end, moved after the turn", 1,
             2,
             [](Scene &s) {
                 // From its handle, at the start, to the far end.
                 QScrollBar *bar = s.form().ScrollBar1;
                 const int y = bar->height() / 2;
                 const int from = bar->height() + 4, to = bar->width() - bar->height() - 4;
                 s.input.Mouse(bar, QPointF(from, y), QEvent::MouseButtonPress);
                 for (int step = 1; step <= 15; ++step)
                     s.input.Mouse(bar, QPointF(from + (to - from) * step / 15, y),
                                   QEvent::MouseMove);
                 s.input.Mouse(bar, QPointF(to, y), QEvent::MouseButtonRelease);
             },
             [](Scene &s) {
                 QCOMPARE(s.form().ScrollBar1->value(), 3);
                 QVERIFY(!s.form().ScrollBar1->isSliderDown());
                 QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
             }},
            {"player's pause: a screen reader's action held like a press", 2, 1,
             [](Scene &s) { s.form().Image4->Choose(s.z.row, s.z.col); },
             [faceUp](Scene &s) {
                 QCOMPARE(faceUp(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"player's pause: a button's click that comes by a timer held like a press", 2, 1,
             [](Scene &s) {
                 QSignalSpy clicked(s.form().Button2, &QPushButton::clicked);
                 s.form().Button2->animateClick();
                 QTRY_COMPARE(clicked.size(), 1); // still inside the pause
                 QVERIFY(s.form().turnGate->Paused());
                 QCOMPARE(s.game.script.fileDialogs, QStringList{});
             },
             [](Scene &s) { QCOMPARE(s.game.script.fileDialogs, QStringList{"save"}); }},
            {"two players, a held pair's pause: a screen reader's action held", 2, 1,
             [](Scene &s) {
                 s.input.Click(s.x);
                 s.input.Click(s.partner);
                 s.game.recorder.during = [&s](const Pause &) {
                     if (s.game.recorder.seen.size() == 2)
                         s.form().Image4->Choose(s.z.row, s.z.col);
                 };
             },
             [faceUp](Scene &s) {
                 QTRY_COMPARE(faceUp(s), QList<Cell>{s.z});
                 QCOMPARE(s.form().Skore2, 1);
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"two players, player's pause: taps, a pair, then a third card", 2, 1,
             [](Scene &s) {
                 s.input.Tap(s.x);
                 s.input.Tap(s.partner);
                 s.input.Tap(s.z);
             },
             [faceUp](Scene &s) {
                 QCOMPARE(s.form().Skore2, 1);
                 QCOMPARE(faceUp(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"no turn: a tap turns a card", 2, 0, [](Scene &s) { s.input.Tap(s.z); },
             [faceUp](Scene &s) {
                 QCOMPARE(faceUp(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"two players, a click right after the pause: after the held input", 2, 1,
             [](Scene &s) {
                 s.input.Click(s.x);
                 s.input.Click(s.partner);
                 QObject::connect(
                     s.form().turnGate, &platform::TTurnGate::pauseEnded, &s.form(),
                     [&s] { s.input.Click(s.z); }, Qt::SingleShotConnection);
             },
             [faceUp](Scene &s) {
                 QTRY_COMPARE(faceUp(s), QList<Cell>{s.z});
                 QCOMPARE(s.form().Skore2, 1);
             }},
            {"two players, a reader's press right after the pause: after the held input, "
             "and its box takes its typing",
             2, 1,
             [](Scene &s) {
                 s.game.script.realBoxes = true;
                 s.game.script.whileOpen = [&s] {
                     if (QDialog *box = s.game.script.box) {
                         s.input.Type(box, QStringLiteral("cd"));
                         s.input.KeyTo(box, Qt::Key_Return, QStringLiteral("\r"));
                     }
                 };
                 s.input.Click(s.z);
                 QObject::connect(
                     s.form().turnGate, &platform::TTurnGate::pauseEnded, &s.form(),
                     [&s] { s.form().Button2->click(); }, Qt::SingleShotConnection);
             },
             [faceUp](Scene &s) {
                 QTRY_COMPARE(s.game.script.boxLines, QStringList{"cd"});
                 QCOMPARE(faceUp(s), QList<Cell>{s.z});
                 QTRY_VERIFY(QFile::exists("cd.txt"));
             },
             false},
            {"computer, a box that held input opened: typed into during the computer's turn", 1, 1,
             [](Scene &s) {
                 s.game.script.realBoxes = true;
                 s.game.script.whileOpen = [&s] {
                     QDialog *box = s.game.script.box;
                     if (!box)
                         return;
                     // The turn runs out under the box: the computer plays, and
                     // the user types on meanwhile.
                     s.game.recorder.during = [&s, box](const Pause &) {
                         s.input.Type(box, QStringLiteral("abcdefghij"));
                         s.game.recorder.during = {};
                     };
                     s.form().Sekundy = uint8_t(s.form().Interval - 1);
                     emit s.form().Timer1->ticked();
                     s.input.KeyTo(box, Qt::Key_Return, QStringLiteral("\r"));
                 };
                 s.input.Click(s.z);
                 s.input.Click(s.form().Button2);
             },
             [](Scene &s) {
                 QTRY_COMPARE(s.game.script.boxLines, QStringList{"abcdefghij"});
                 QTRY_VERIFY(QFile::exists("abcdefghij.txt"));
                 QVERIFY(s.game.recorder.pauses.size() >= 2); // the computer played
             },
             false},
            {"two players, player's pause: \"Uložiť hru\", then keys: refused under its box", 2, 1,
             [](Scene &s) {
                 s.game.script.realBoxes = true;
                 s.game.script.whileOpen = [&s] {
                     if (QDialog *box = s.game.script.box)
                         s.input.KeyTo(box, Qt::Key_Escape); // behind the held keys
                 };
                 s.input.Click(s.form().Button2);
                 s.input.Type(&s.form(), QStringLiteral("m"));
                 s.input.Key(Qt::Key_Space);
                 s.input.Type(&s.form(), QStringLiteral("h"));
                 s.input.KeyTo(&s.form(), Qt::Key_Return, QStringLiteral("\r"));
             },
             [faceUp](Scene &s) {
                 QTRY_COMPARE(s.game.script.boxLines, QStringList{""});
                 QCoreApplication::processEvents(); // what the queue still held
                 QCOMPARE(s.game.script.fileDialogs, QStringList{"save"});
                 QVERIFY(faceUp(s).isEmpty());
             },
             false},
            {"two players, player's pause: \"Nahrať hru\", then a card: refused under its box", 2,
             1,
             [](Scene &s) {
                 s.game.script.realBoxes = true;
                 s.game.script.fileAnswers.push_back(QStringLiteral("hra.txt"));
                 s.game.script.whileOpen = [&s] {
                     if (QDialog *box = s.game.script.box)
                         s.input.KeyTo(box, Qt::Key_Return, QStringLiteral("\r"));
                 };
                 s.input.Click(s.form().Button3);
                 s.input.Click(s.z);
             },
             [faceUp](Scene &s) {
                 QTRY_COMPARE(s.game.script.boxLines, QStringList{"hra.txt"});
                 QCoreApplication::processEvents(); // what the queue still held
                 QCOMPARE(s.game.script.fileDialogs, (QStringList{"save", "open"}));
                 QVERIFY(faceUp(s).isEmpty());
                 QVERIFY(!s.form().Timer1->Enabled());
                 QCOMPARE(s.game.Board().NotFound().size(), 20); // the game saved before
             },
             false,
             [](Scene &s) { // a game to load
                 s.game.script.fileAnswers.push_back(QStringLiteral("hra"));
                 s.form().Button2Click();
             }},
            {"two players, player's pause: \"Uložiť hru\", then a close: the dialog first", 2, 1,
             [](Scene &s) {
                 s.game.script.realBoxes = true;
                 s.game.script.whileOpen = [&s] {
                     if (QDialog *box = s.game.script.box)
                         s.input.KeyTo(box, Qt::Key_Escape); // behind the close
                 };
                 s.input.Click(s.form().Button2);
                 s.input.Close();
             },
             [](Scene &s) {
                 QTRY_VERIFY(!s.form().isVisible());
                 QCOMPARE(s.game.script.fileDialogs, QStringList{"save"});
                 QCOMPARE(s.game.script.boxLines, QStringList{""});
             },
             false},
            {"no turn: a screen reader's action under a modal box refused, after it taken", 2, 0,
             [](Scene &s) {
                 QDialog box(&s.form());
                 box.setWindowModality(Qt::ApplicationModal);
                 box.show();
                 QVERIFY(QTest::qWaitForWindowExposed(&box));
                 s.form().Image4->Choose(s.z.row, s.z.col);
                 QVERIFY(s.game.Board().FaceUp().isEmpty());
                 QVERIFY(!s.form().Timer1->Enabled());
                 box.close();
                 s.form().Image4->Choose(s.z.row, s.z.col);
             },
             [faceUp](Scene &s) {
                 QCOMPARE(faceUp(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"computer, player's pause: a close waits for the computer's turn", 1, 1,
             [](Scene &s) {
                 s.input.Close();
                 s.game.recorder.during = [&s](const Pause &) {
                     QVERIFY(s.form().isVisible()); // the computer's pauses
                 };
             },
             [](Scene &s) {
                 QVERIFY(s.game.recorder.pauses.size() >= 2);
                 QVERIFY(s.form().KtoHra);
                 QVERIFY(s.game.Board().FaceUp().isEmpty());
                 QTRY_VERIFY(!s.form().isVisible());
             },
             false},
            {"computer's pause: a close closes the window once the turn is over", 1, 2,
             [](Scene &s) {
                 s.input.Close();
                 QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
                 QVERIFY(s.form().isVisible());
             },
             closedAfterTurn, false},
            [closedAfterTurn] {
                GateCase c{"computer, player's pause: a close by code waits for the turn",
                           1,
                           1,
                           [](Scene &s) { QVERIFY(!s.form().close()); },
                           closedAfterTurn,
                           false};
                c.next = [](Scene &s) { QVERIFY(s.form().isVisible()); };
                return c;
            }(),
            {"no turn: a close under the box \"Uloženie prebehlo úspešne\" refused", 2, 0,
             [](Scene &s) {
                 s.game.script.fileAnswers.push_back(QStringLiteral("hra"));
                 s.game.script.modal = true;
                 s.game.script.whileOpen = [&s] {
                     if (!s.game.script.messages.isEmpty())
                         closeUnderTheBox(s);
                 };
                 s.input.Click(s.form().Button2);
             },
             [](Scene &s) {
                 QTRY_COMPARE(s.game.script.messages, QStringList{"Uloženie prebehlo úspešne"});
                 stillOpen(s);
             },
             false},
            {"no turn: a close under the save dialog refused", 2, 0,
             [](Scene &s) {
                 s.game.script.realBoxes = true;
                 s.game.script.whileOpen = [&s] {
                     if (QDialog *box = s.game.script.box) {
                         closeUnderTheBox(s);
                         s.input.KeyTo(box, Qt::Key_Escape);
                     }
                 };
                 s.input.Click(s.form().Button2);
             },
             [](Scene &s) {
                 QTRY_COMPARE(s.game.script.boxLines, QStringList{""});
                 stillOpen(s);
             },
             false},
            {"no turn: a close under the result box refused", 2, 0,
             [](Scene &s) {
                 s.game.script.modal = true;
                 s.game.script.whileOpen = [&s] { closeUnderTheBox(s); };
                 const QList<Cell> pair = s.game.Board().CellsOf(s.game.Board().Id(s.a));
                 s.input.Click(pair[0]);
                 s.input.Click(pair[1]);
             },
             [](Scene &s) {
                 QTRY_COMPARE(s.game.script.messages, QStringList{"Vyhral Hráč 1 so skóre 1"});
                 stillOpen(s);
             },
             false, [](Scene &s) { s.game.KeepOnly({s.game.Board().Id(s.a)}); }},
            settingChanged("two players, player's pause: a click on \"1 hráč vs. PC\", changed "
                           "after the pause",
                           false, false),
            settingChanged("two players, player's pause: a tap on \"1 hráč vs. PC\", changed "
                           "after the pause",
                           true, false),
            settingChanged("two players, player's pause: a click on the difficulty control, "
                           "changed after the pause",
                           false, true),
            settingChanged("two players, player's pause: a tap on the difficulty control, "
                           "changed after the pause",
                           true, true),
            {"no turn: a reader's press made while a click waits in Qt's queue comes after it", 2,
             0,
             [](Scene &s) {
                 s.input.Click(s.form().Button1);
                 s.form().Image4->Choose(s.z.row, s.z.col);
             },
             [faceUp](Scene &s) {
                 QCOMPARE(s.game.Board().NotFound().size(), 20);
                 QCOMPARE(faceUp(s), QList<Cell>{s.z}); // on the new board
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"two players: a reader's press queued behind the click that begins a pause runs "
             "after the pause",
             2, 0,
             [](Scene &s) {
                 s.input.Click(s.a);
                 s.input.Click(s.b);
                 s.form().Image4->Choose(s.z.row, s.z.col);
             },
             [faceUp](Scene &s) {
                 QCOMPARE(s.game.recorder.pauses.size(), 1);
                 QVERIFY(!s.form().KtoHra); // player 2 turned it
                 QCOMPARE(faceUp(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
             }},
        };
        return cases;
    }
    void inputDuringTurn_data() {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < gateCases().size(); ++i)
            QTest::newRow(gateCases()[i].name) << int(i);
    }
    void inputDuringTurn() {
        QFETCH(int, row);
        const GateCase &c = gateCases()[size_t(row)];
        QGuiApplication::setQuitOnLastWindowClosed(false);
        const auto restore = qScopeGuard([] { QGuiApplication::setQuitOnLastWindowClosed(true); });
        const uint32_t seed = 100;
        const QList<Cell> untouched = c.players == 1 ? leftByComputer(seed) : QList<Cell>{};
        Scene s(c.players, seed);
        s.Plan(c.players == 1 ? untouched : s.game.Board().NotFound());
        if (c.before)
            c.before(s);
        QVERIFY(!(s.x == s.partner) && !(s.z == s.x));
        QVERIFY(QTest::qWaitForWindowActive(&s.form()));
        s.form().Image4->setFocus(Qt::TabFocusReason);
        bool made = false;
        const auto make = [&](const std::function<void(Scene &)> &input, bool last) {
            input(s);
            if (!last)
                return;
            if (c.markLast)
                s.other.Type(s.input, QStringLiteral("!"));
            made = true;
        };
        if (c.pause == 0) {
            make(c.input, true);
        } else {
            s.game.recorder.during = [&](const Pause &) {
                const qsizetype pause = s.game.recorder.seen.size();
                if (pause == c.pause)
                    make(c.input, !c.next);
                else if (pause == c.pause + 1 && c.next)
                    make(c.next, true);
            };
            s.input.Click(s.a);
            s.input.Click(s.b);
        }
        QTRY_VERIFY(made);
        if (c.markLast)
            QTRY_VERIFY(s.other.line->text().endsWith(u'!'));
        c.check(s);
    }

    // A close asked for in the pause of the game's last pair: the result box
    // is shown with the window, and the window closes once it is dismissed.
    void closeInTheLastPauseShowsTheResultFirst() {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        const auto restore = qScopeGuard([] { QGuiApplication::setQuitOnLastWindowClosed(true); });
        Scene s(2, 100);
        const int id = s.game.Board().Id(s.a);
        s.game.KeepOnly({id});
        const QList<Cell> pair = s.game.Board().CellsOf(id);
        s.game.recorder.during = [&](const Pause &) { s.input.Close(); };
        s.input.Click(pair[0]);
        s.input.Click(pair[1]);
        QTRY_VERIFY(!s.form().isVisible());
        QCOMPARE(s.boxes, QStringList{"Vyhral Hráč 1 so skóre 1 (shown)"});
    }

    // Qt's window-system event handler is one for the program. Taken by
    // something else, a gate would hold nothing: neither it nor the window
    // comes up, and the other keeps the handler.
    void noGateWithoutTheEventHandler() {
        using WSI = QWindowSystemInterfacePrivate;
        struct Other : QWindowSystemEventHandler {
        } other;
        QWindowSystemEventHandler *const before = WSI::eventHandler;
        WSI::eventHandler = &other;
        const auto restore = qScopeGuard([before] { WSI::eventHandler = before; });
        QString message;
        try {
            QWidget window;
            platform::TTimer timer(1000, nullptr);
            platform::TTurnGate gate(window, timer);
        } catch (const platform::Error &e) {
            message = e.message();
        }
        QVERIFY(message.contains(QStringLiteral("vstup počas ťahu")));
        QVERIFY_THROWS_EXCEPTION(platform::Error, Game());
        QCOMPARE(WSI::eventHandler, &other);
    }

    // The seconds a turn may take: 30, 15 and 5 by level.
    void playerRunsOutOfTimeInTwoPlayerGame_data() {
        QTest::addColumn<bool>("firstPlayer");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("limit");
        QTest::newRow("player 1, easy") << true << 1 << 30;
        QTest::newRow("player 2, easy") << false << 1 << 30;
        QTest::newRow("player 1, medium") << true << 2 << 15;
        QTest::newRow("player 2, hard") << false << 3 << 5;
    }
    void playerRunsOutOfTimeInTwoPlayerGame() {
        QFETCH(bool, firstPlayer);
        QFETCH(int, level);
        QFETCH(int, limit);
        Started g(2, level);
        if (!firstPlayer) {
            const auto [a, b] = g.Board().Miss();
            g.Click(a);
            g.Click(b);
            QVERIFY(!g.form->KtoHra);
        }
        g.Press({1, 1});
        g.Release();
        g.Tick(limit - 1);
        QCOMPARE(g.form->Label1->text(), QString::number(limit - 1));
        QCOMPARE(g.Board().FaceUp().size(), 1);
        g.Tick();
        QCOMPARE(g.Board().FaceUp().size(), 0);
        QCOMPARE(g.Shows({1, 1}), Seen::Back);
        QCOMPARE(g.form->KtoHra, !firstPlayer);
        QVERIFY(!g.form->Timer1->Enabled());
        // Nobody played for the other player.
        QCOMPARE(g.form->Skore1 + g.form->Skore2, 0);
        QCOMPARE(g.form->Label8->text(), QString(firstPlayer ? "Hráč 2" : "Hráč 1"));
    }

    // A level outside 1..3 leaves Interval at 0: the 8-bit count must wrap.
    void zeroIntervalRunsOutAfter256Ticks() {
        Started g(2, 1);
        g.form->Interval = 0;
        g.Press({0, 0});
        g.Tick(255);
        QCOMPARE(g.form->Label1->text(), QString("255"));
        QVERIFY(g.form->KtoHra);
        g.Tick();
        QVERIFY(!g.form->KtoHra);
        QCOMPARE(g.Board().FaceUp().size(), 0);
    }

    void resultTexts_data() {
        QTest::addColumn<int>("skore1");
        QTest::addColumn<int>("skore2");
        QTest::addColumn<QString>("text");
        QTest::newRow("draw") << 4 << 5 << "Remíza so skóre 5";
        QTest::newRow("player 1") << 7 << 2 << "Vyhral Hráč 1 so skóre 8";
        QTest::newRow("player 2") << 2 << 7 << "Vyhral Hráč 2 so skóre 7";
    }
    void resultTexts() {
        QFETCH(int, skore1);
        QFETCH(int, skore2);
        QFETCH(QString, text);
        Started g(2, 1);
        g.KeepOnly({4});
        g.form->Skore1 = skore1;
        g.form->Skore2 = skore2;
        const QList<Cell> last = g.Board().CellsOf(4);
        g.Click(last[0]);
        g.Click(last[1]);
        QCOMPARE(g.script.messages, QStringList{text});
        QVERIFY(g.form->KtoHra); // the last pair leaves the turn alone
        QVERIFY(!g.form->Plocha);
        // The picture keeps showing the finished board.
        QCOMPARE(g.Shows(last[0]), Seen::Blank);
    }

    void nothingHappensAfterTheEndUntilNewGame() {
        Started g(2, 1);
        g.KeepOnly({2});
        const QList<Cell> last = g.Board().CellsOf(2);
        g.Click(last[0]);
        g.Click(last[1]);
        QCOMPARE(g.script.messages.size(), 1);
        const QImage finished = g.form->Image4->Picture().copy();
        g.Click({0, 0});
        g.Tick(40);
        g.form->KrokPC();
        QCOMPARE(g.form->Image4->Picture(), finished);
        QVERIFY(!g.form->Timer1->Enabled());
        QCOMPARE(g.script.messages.size(), 1);

        g.form->Button1Click();
        QVERIFY(g.form->Plocha);
        g.Press({0, 0});
        QCOMPARE(g.Board().FaceUp().size(), 1);
    }

    // The computer found the last pair inside a tick; the player's press then
    // starts the timer, and the turn runs out while the result box is open.
    void computerWithoutFreeCardDoesNothing() {
        Started g(1, 3);
        g.KeepOnly({});
        g.form->KtoHra = false;
        g.form->Skore2 = 10;
        g.script.whileOpen = [&] { g.Tick(5); };
        g.Release();
        QCOMPARE(g.script.messages, QStringList{"Vyhral Hráč 2 so skóre 10"});
        QVERIFY(!g.form->Plocha);

        Started h(1, 3);
        h.KeepOnly({});
        h.Press({0, 0});
        QVERIFY(h.form->Timer1->Enabled());
        h.script.whileOpen = [&] { h.Tick(5); };
        h.Release(); // must not hang in the computer's search
        QCOMPARE(h.script.messages.size(), 1);
        QVERIFY(!h.form->Plocha);
    }

    void newGameWhileTimerRunsStopsIt() {
        Started g(1, 1);
        g.Press({0, 0});
        g.Tick(3);
        g.form->Button1Click();
        QVERIFY(!g.form->Timer1->Enabled());
        QCOMPARE(g.form->Label1->text(), QString("0"));
        QCOMPARE(g.Board().FaceUp().size(), 0);
        QVERIFY(g.form->KtoHra);
    }

    void missingBackAfterPairSkipsTheRest() {
        Started g(2, 1);
        const QList<Cell> pair = g.Board().CellsOf(1);
        g.Click(pair[0]);
        g.Press(pair[1]);
        g.pictures.Remove("pozadie.bmp");
        platform::Guard(g.script, [&] { g.Release(); }); // as the event would run it
        QCOMPARE(g.script.errors.size(), 1);
        QVERIFY(g.script.errors[0].contains("pozadie.bmp"));
        QCOMPARE(g.form->Skore1, 0); // not scored
        QVERIFY(!g.Board().NotFound().contains(pair[0]));
        QVERIFY(g.form->KtoHra);
        QVERIFY(!g.form->Timer1->Enabled());
    }

    void saveAndLoadTwoPlayerGame() {
        Started g(2, 2, 7);
        const QList<Cell> pair = g.Board().CellsOf(5);
        g.Click(pair[0]);
        g.Click(pair[1]);
        const auto [a, b] = g.Board().Miss();
        g.Click(a);
        g.Click(b);
        QVERIFY(!g.form->KtoHra);
        const QString name = g.pictures.Path("hra");
        g.script.fileAnswers.push_back(name);
        g.form->Button2Click();
        QCOMPARE(g.script.messages, QStringList{"Uloženie prebehlo úspešne"});
        QVERIFY(QFile::exists(name + ".txt"));

        // Another game replaces everything; the load brings it all back.
        g.Choose(1, 3, 2, 5);
        g.form->Button1Click();
        g.script.fileAnswers.push_back(name + ".txt");
        g.form->Button3Click();
        QVERIFY(g.script.errors.isEmpty());
        QVERIFY(!g.form->KtoHra);
        QCOMPARE(g.form->Skore1, 1);
        QCOMPARE(g.form->Skore2, 0);
        QCOMPARE(g.form->Hraci, 2);
        QCOMPARE(g.form->Sirka, 7);
        QCOMPARE(g.form->Uroven, 2);
        QCOMPARE(g.form->Interval, 15);
        QCOMPARE(g.form->Cas, 750);
        QCOMPARE(g.form->Kartix, QString("kartix1.bmp"));
        QCOMPARE(g.form->Label5->text(), QString("1"));
        QCOMPARE(g.form->Label6->text(), QString("0"));
        QCOMPARE(g.form->Label8->text(), QString("Hráč 2"));
        QCOMPARE(g.form->Image4->width(), 700);
        QCOMPARE(g.Shows(pair[0]), Seen::Blank);
        QCOMPARE(g.Shows(a), Seen::Back);
        // The settings panel keeps the user's last choices.
        QVERIFY(g.form->RadioButton1->isChecked());

        // Player 2 is to move in the loaded game.
        g.Press(a);
        QCOMPARE(g.form->Label8->text(), QString("Hráč 2"));
        QCOMPARE(g.Board().FaceUp().size(), 1);
    }

    void cancelledDialogsChangeNothing() {
        Started g(1, 1);
        const QImage before = g.form->Image4->Picture().copy();
        g.form->Button2Click();
        g.form->Button3Click();
        QCOMPARE(g.script.fileDialogs, (QStringList{"save", "open"}));
        QVERIFY(g.script.messages.isEmpty());
        QCOMPARE(QDir(g.pictures.Path("")).entryList({"*.txt"}), QStringList());
        QCOMPARE(g.form->Image4->Picture(), before);
    }

    void loadWhileTimerRunsKeepsItRunning() {
        Started g(1, 1);
        const QString name = g.pictures.Path("hra");
        g.script.fileAnswers.push_back(name);
        g.form->Button2Click();
        g.Press({0, 0});
        g.Tick(3);
        g.script.fileAnswers.push_back(name + ".txt");
        g.form->Button3Click();
        QVERIFY(g.form->Timer1->Enabled());
        QCOMPARE(g.form->Sekundy, uint8_t(3));
        QCOMPARE(g.form->Label1->text(), QString("3"));
    }

    // A game loaded while the player's seconds run, with the computer to move:
    // the computer plays at once, its turn is not counted, and the player's
    // turn after it starts from 0 with the timer waiting for a press.
    void loadWithComputerToMoveWhileTimerRuns() {
        Started g(1, 1);
        g.Press({0, 0});
        g.Release();
        g.Tick(3);
        QCOMPARE(g.form->Label1->text(), QString("3"));
        QStringList duringComputer;
        g.recorder.during = [&](const Pause &) {
            duringComputer << g.form->Label1->text() +
                                  (g.form->Timer1->Enabled() ? " running" : " stopped");
        };
        g.SaveAndLoad(false);
        QVERIFY(g.script.errors.isEmpty());
        QVERIFY(!g.recorder.pauses.isEmpty()); // the computer played
        for (const QString &seen : duringComputer)
            QCOMPARE(seen, QString("0 stopped"));
        QVERIFY(g.form->KtoHra);
        QCOMPARE(g.form->Label8->text(), QString("Hráč 1"));
        QVERIFY(!g.form->Timer1->Enabled());
        QCOMPARE(g.form->Sekundy, uint8_t(0));
        QCOMPARE(g.form->Label1->text(), QString("0"));
        // The player's own turn counts from the press.
        const Cell free = g.Board().NotFound().first();
        g.Press(free);
        g.Release();
        QVERIFY(g.form->Timer1->Enabled());
        g.Tick();
        QCOMPARE(g.form->Label1->text(), QString("1"));
    }

    // A rejected file or a failed save changes nothing and shows the error.
    void failedSaveOrLoadChangesNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error"); // a part of the message shown
        // A whole game of 5 columns whose card sheet is named on line 5.
        auto game = [](const QByteArray &score, const QByteArray &sheet) {
            QByteArray bytes =
                "TRUE\r\n" + score + "\r\n0\r\n1\r\n" + sheet + "\r\n5\r\n1\r\n1000\r\n";
            for (int k = 0; k < 20; ++k)
                bytes += QByteArray::number(k / 5 % 2 * 5 + k % 5) + "\r\nFALSE\r\n";
            return bytes;
        };
        QTest::newRow("load: no such file") << "load" << QByteArray() << "hra.txt";
        QTest::newRow("load: bad score") << "load" << game("xx", "kartix1.bmp") << "Riadok 2";
        // The sheet there is readable: only the folder in its name stops the load.
        QTest::newRow("load: sheet in a folder")
            << "load" << game("0", "sub/kartix1.bmp") << "Riadok 5";
        QTest::newRow("save: no such folder") << "save" << QByteArray() << "missing";
    }
    void failedSaveOrLoadChangesNothing() {
        QFETCH(QString, command);
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        Started g(2, 2, 7);
        QVERIFY(QDir(g.pictures.Path(".")).mkdir("sub"));
        g.pictures.WriteSheet("sub/kartix1.bmp");
        const QList<Cell> pair = g.Board().CellsOf(1);
        g.Click(pair[0]);
        g.Click(pair[1]);
        const QString name = g.pictures.Path(command == "save" ? "missing/hra" : "hra.txt");
        if (!file.isEmpty()) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        const QImage picture = g.form->Image4->Picture().copy();
        g.script.fileAnswers.push_back(name);
        platform::Guard(g.script, [&] {
            if (command == "save")
                g.form->Button2Click();
            else
                g.form->Button3Click();
        });
        QCOMPARE(g.script.errors.size(), 1);
        QVERIFY2(g.script.errors[0].contains(error), qPrintable(g.script.errors[0]));
        QVERIFY(g.script.messages.isEmpty());
        QCOMPARE(g.form->Image4->Picture(), picture);
        QCOMPARE(g.form->Image4->width(), 700);
        QCOMPARE(g.form->Sirka, 7);
        QCOMPARE(g.form->Skore1, 1);
        QCOMPARE(g.form->Label5->text(), QString("1"));
        QCOMPARE(g.form->Hraci, 2);
        QCOMPARE(g.form->Interval, 15);
        QCOMPARE(g.form->Plocha->Sirka, 7);
        QVERIFY(g.form->KtoHra);
        QVERIFY(!QFile::exists(g.pictures.Path("missing")));
    }

    void saveWithoutGameSaysSo() {
        Started g(2, 1);
        g.KeepOnly({0});
        const QList<Cell> last = g.Board().CellsOf(0);
        g.Click(last[0]);
        g.Click(last[1]);
        QVERIFY(!g.form->Plocha);
        g.script.messages.clear();
        g.form->Button2Click();
        QVERIFY(g.script.fileDialogs.isEmpty());
        QCOMPARE(g.script.messages, QStringList{"Nie je čo uložiť: žiadna hra práve neprebieha."});
    }

    // The player's time runs out while the save dialog is open, and the
    // computer finds the last pair: the box of the result comes over the
    // dialog, and the chosen file is not written.
    void saveWhoseGameEndsWhileItsDialogIsOpen() {
        Started g(1, 1);
        g.KeepOnly({0});
        const QList<Cell> last = g.Board().CellsOf(0);
        g.Press(last[0]);
        QVERIFY(g.form->Timer1->Enabled());
        bool ran = false;
        g.script.whileOpen = [&] {
            if (std::exchange(ran, true))
                return; // the result's box opens inside this one
            g.Tick(g.form->Interval);
        };
        const QString name = g.pictures.Path("hra");
        g.script.fileAnswers.push_back(name);
        g.form->Button2Click();
        QVERIFY(!g.form->Plocha);
        QCOMPARE(g.script.fileDialogs, QStringList{"save"});
        QCOMPARE(g.script.messages,
                 (QStringList{"Vyhral Hráč 2 so skóre 1",
                              "Nie je čo uložiť: žiadna hra práve neprebieha."}));
        QVERIFY(!QFile::exists(name + ".txt"));
    }

    void loadAfterFinishedGameBuildsBoard() {
        Started g(1, 1);
        const QString name = g.pictures.Path("hra");
        g.script.fileAnswers.push_back(name);
        g.form->Button2Click();
        g.KeepOnly({3});
        const QList<Cell> last = g.Board().CellsOf(3);
        g.Click(last[0]);
        g.Click(last[1]);
        QVERIFY(!g.form->Plocha);

        // A file that fails leaves no board behind.
        g.script.fileAnswers.push_back(g.pictures.Path("none.txt"));
        platform::Guard(g.script, [&] { g.form->Button3Click(); });
        QCOMPARE(g.script.errors.size(), 1);
        QVERIFY(!g.form->Plocha);

        g.script.fileAnswers.push_back(name + ".txt");
        g.form->Button3Click();
        QVERIFY(g.form->Plocha);
        QVERIFY(g.form->KtoHra);
        QCOMPARE(g.Shows(last[0]), Seen::Back); // face down again
        g.Press({0, 0});
        QCOMPARE(g.Board().FaceUp().size(), 1);
    }

    // Space and Enter on the board are a click on the cell under the frame:
    // the same card turns, the same rules score it and pass the turn.
    void keysPlayAsClicksDo() {
        Started g(1, 3);
        g.KeepOnly({0, 3, 9}); // the computer finds each of its pairs at once
        const QList<Cell> pair = g.Board().CellsOf(3);
        keysTo(*g.form, pair[0]);
        QCOMPARE(g.Board().FaceUp(), QList<Cell>{pair[0]});
        QCOMPARE(g.Shows(pair[0]), Face(3));
        QVERIFY(g.form->Timer1->Enabled());
        keysTo(*g.form, pair[1], Qt::Key_Return);
        QCOMPARE(g.form->Skore1, 1);
        QCOMPARE(g.form->Label5->text(), QString("1"));
        QCOMPARE(g.Shows(pair[1]), Seen::Blank);
        QCOMPARE(g.recorder.pauses, QList<int>{500});
        QVERIFY(g.form->KtoHra);

        // A miss by keys: the computer then plays its whole turn, both pairs
        // left, each shown for the pause, and wins.
        keysTo(*g.form, g.Board().CellsOf(0)[0]);
        keysTo(*g.form, g.Board().CellsOf(9)[0], Qt::Key_Enter);
        QCOMPARE(g.recorder.pauses, (QList<int>{500, 500, 500, 500}));
        QCOMPARE(g.form->Skore1, 1);
        QCOMPARE(g.form->Skore2, 2);
        QCOMPARE(g.form->Label6->text(), QString("2"));
        QCOMPARE(g.script.messages, QStringList{"Vyhral Hráč 2 so skóre 2"});
        QVERIFY(!g.form->Plocha);
    }

    // Keys that do nothing to the game: a held key repeats no turn, and keys
    // on a board that cannot be played change nothing.
    void keysThatTurnNothing() {
        Started g(2, 1);
        QTest::keyClick(g.form->Image4, Qt::Key_Space);
        QCOMPARE(g.Board().FaceUp(), (QList<Cell>{Cell{0, 0}}));
        QTest::keyEvent(QTest::Press, g.form->Image4, Qt::Key_Right);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(g.form->Image4, &repeat);
        QCOMPARE(g.Board().FaceUp(), (QList<Cell>{Cell{0, 0}}));

        Game startUp;
        QTest::keyClick(startUp.form->Image4, Qt::Key_Space);
        QCOMPARE(startUp.Board().FaceUp().size(), 0);
        QVERIFY(!startUp.form->Timer1->Enabled());
    }
};

QTEST_MAIN(TestFlow)
#include "test_flow.moc"
