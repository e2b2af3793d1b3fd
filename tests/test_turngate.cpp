/*
 * Checks what becomes of mouse, touch, key, screen reader and close input that arrives while a
 * turn is pausing, while the computer plays or while a modal box is up. WindowSystemInput queues
 * events at Qt's window-system layer, so they reach the form through the event loop like a user's.
 * Each GateCase row gives the input and the check as functions, and a Scene gives them a running
 * game and cells to use. inputDuringTurn joins the two: it makes a miss, runs the row's functions
 * inside the chosen pauses through the recorder's hook, waits for the marker and then checks. Rows
 * steer the fixtures by replacing the script's and the recorder's hooks in their Scene. Two
 * further tests cover a close in the game's last pause and an event handler that is already taken.
 */
#include "flow_fixture.h"
#include "game_fixture.h"
#include "platform/core/errors.h"
#include "platform/core/timer.h"
#include "platform/widgets/turngate.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

namespace {

// Input as the window system hands it to a window: queued, and delivered
// when the event loop takes input.
struct WindowSystemInput {
    // Held by reference, so the form has to outlive this helper. Scene declares its game before
    // its input for that.
    TForm1 &form;
    explicit WindowSystemInput(TForm1 &f) : form(f) {}
    void Click(Cell cell) {
        // Cells are 100 by 100 pixels in the board's own coordinates, and the click goes to the
        // middle: row 1, column 2 gives the point (250, 150).
        ClickAt(form.Image4, QPoint(100 * cell.col + 50, 100 * cell.row + 50));
    }
    // A click in the middle of a control.
    void Click(QWidget *control) { ClickAt(control, control->rect().center()); }
    void ClickAt(QWidget *control, QPointF at) {
        // Both halves are queued before either is handled, so a pause begun by earlier input finds
        // press and release waiting together.
        Mouse(control, at, QEvent::MouseButtonPress);
        Mouse(control, at, QEvent::MouseButtonRelease);
    }
    // One event of the left button at a point of a control: its press, a move
    // while it is held, or its release.
    void Mouse(QWidget *control, QPointF at, QEvent::Type type) {
        // The window system addresses top-level windows, not controls. The point is therefore
        // mapped into the window that holds the control, and Qt finds the control again from it.
        QWidget *top = control->window();
        const QPointF local = control->mapTo(top, at);
        using WSI = QWindowSystemInterface;
        // The first button argument is what is held after the event, the second is the button that
        // caused it. A press gives left and left, a move left and none, a release none and left.
        WSI::handleMouseEvent<WSI::AsynchronousDelivery>(
            top->windowHandle(), local, top->mapToGlobal(local),
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type);
    }
    // A tap of a finger on a touch screen, in the middle of a cell.
    void Tap(Cell cell) { Tap(form.Image4, QPointF(100 * cell.col + 50, 100 * cell.row + 50)); }
    void Tap(QWidget *control, QPointF at) {
        // As with a click, both halves are queued at once; a finger that stays down across two
        // pauses is made by calling Finger twice.
        Finger(control, at, QEventPoint::State::Pressed);
        Finger(control, at, QEventPoint::State::Released);
    }
    // A finger put down on a control, or lifted.
    void Finger(QWidget *control, QPointF at, QEventPoint::State state) {
        // One device for the whole run: the lift must come from the same screen as the touch, and
        // each call to createTouchDevice would register another.
        static QPointingDevice *const screen = QTest::createTouchDevice();
        QWidget *top = control->window();
        QWindowSystemInterface::TouchPoint point;
        // The same id in both events makes the lift belong to the finger put down before.
        point.id = 1;
        // The touch area is in global coordinates, a 4 by 4 square centred on the point: a global
        // point of (100, 100) gives an area from (98, 98) to (102, 102).
        point.area =
            QRectF(top->mapToGlobal(control->mapTo(top, at)) - QPointF(2, 2), QSizeF(4, 4));
        point.pressure = 1;
        point.state = state;
        QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::AsynchronousDelivery>(
            top->windowHandle(), screen, {point});
    }
    void Key(int key) { KeyTo(&form, key); }
    // The window passes the key on to whichever of its widgets has the focus when the event is
    // delivered, not when it is queued.
    void KeyTo(QWidget *window, int key, const QString &text = {}) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            KeyEvent(window, key, type, text);
    }
    // A key pressed or released.
    void KeyEvent(QWidget *window, int key, QEvent::Type type, const QString &text = {}) {
        using WSI = QWindowSystemInterface;
        // A key event carries its text apart from its key code, and a line edit inserts the text.
        // Space given without text gets a blank, while other keys without text, such as the
        // arrows, go out with none.
        const QString typed = text.isEmpty() && key == Qt::Key_Space ? QStringLiteral(" ") : text;
        WSI::handleKeyEvent<WSI::AsynchronousDelivery>(window->windowHandle(), type, key,
                                                       Qt::NoModifier, typed);
    }
    // Letters typed into a window.
    void Type(QWidget *window, const QString &letters) {
        // Takes letters a to z in either case and "!": "c" becomes Key_A + 2, which is Key_C.
        // Other characters would get a key code that does not match their text.
        for (QChar c : letters)
            KeyTo(window,
                  c == u'!' ? int(Qt::Key_Exclam) : Qt::Key_A + (c.toLower().unicode() - u'a'),
                  QString(c));
    }
    // The board's frame walked to a cell by the arrow keys, from where it stands.
    void WalkTo(Cell cell) {
        // Read once, before any of the arrows is handled: they are just queued, so the frame does
        // not move while the loops count. Arrows queued earlier and not yet handled would make the
        // count wrong.
        const QPoint from = form.Image4->Cursor();
        for (int i = from.x(); i != cell.col; i += from.x() < cell.col ? 1 : -1)
            Key(from.x() < cell.col ? Qt::Key_Right : Qt::Key_Left);
        // Columns go first, then rows: from column 0, row 0 to column 2, row 1 this queues Right,
        // Right, Down. An axis that already agrees queues nothing.
        for (int i = from.y(); i != cell.row; i += from.y() < cell.row ? 1 : -1)
            Key(from.y() < cell.row ? Qt::Key_Down : Qt::Key_Up);
    }
    // Queued like the other input, so it keeps its place behind earlier clicks and keys. Calling
    // close() on the form acts at once, and one row tests that separately.
    void Close() {
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            form.windowHandle());
    }
};

// Another window beside the game's, with a line to type into: a dialog's keys
// go there, and a "!" typed last tells that everything before it was handled.
struct OtherWindow {
    QWidget window;
    // Owned by `window` as its child, so it goes when the window does.
    QLineEdit *line = new QLineEdit(&window);
    OtherWindow() {
        window.setGeometry(950, 0, 200, 40);
        // Keys are sent to the window, which gives them to its focus widget; without this focus
        // the typed text would have no sure target.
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
// `next` is used when `pause` is 1 or more; with 0 there is no following pause and it would not
// run. Rows are filled by position, so one that gives `before` has to give `markLast` too.
struct GateCase {
    const char *name;
    int players;
    int pause;
    std::function<void(Scene &)> input;
    std::function<void(Scene &)> check;
    // With false, the check may start while the input's effects are still to come, so the row has
    // to wait for them itself with QTRY_ macros. The rows that close the window or leave a box
    // open do this.
    bool markLast = true;                     // "!" typed after the input, to wait for
    std::function<void(Scene &)> before = {}; // before the game's first click
    std::function<void(Scene &)> next = {};
};

// A game whose first move is a miss, with the cells the input will use: a
// pair and a third card that are still face down when the player next moves,
// whoever moved between.
struct Scene {
    // Members are built in the order declared, whatever the initialiser list says: the clock is in
    // place before the game starts, and the game before the input and the spy that use its form.
    SteppingClock clock;
    Started game;
    WindowSystemInput input{*game.form};
    OtherWindow other;
    Cell a, b; // the miss
    Cell x, partner, z;
    QStringList boxes; // texts of the boxes, each with whether the window was shown then
    // Counts from the start of the scene, so a check for exactly 1 catches both a lost click and
    // one handled twice.
    QSignalSpy newGames{game.form->Button1, &QPushButton::clicked};
    Scene(int players, uint32_t seed) : clock(seed), game(players, 1) {
        game.Watch();
        std::tie(a, b) = game.Board().Miss();
        // The hook captures `this`, so a Scene must stay where it was built. A row that sets its
        // own whileOpen replaces this one, and `boxes` then stays empty.
        game.script.whileOpen = [this] {
            // A real box runs the event loop while it is open.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            // The number of boxes noted so far is the index of the current message: the first box
            // takes message 0. A box with no message at that index yields an empty text before the
            // suffix, since value() allows an index out of range.
            boxes << (game.script.messages.value(boxes.size()) +
                      (game.form->isVisible() ? " (shown)" : " (hidden)"));
        };
    }
    TForm1 &form() { return *game.form; }
    Screen screen() const { return game.OnScreen(); }
    // Picks x, its partner and z among the cards face down after `untouched`.
    void Plan(const QList<Cell> &untouched) {
        // Takes the first card whose partner is untouched too, leaving out the cards of the miss
        // and their partners. If none qualifies, x and partner are left as they were, and
        // inputDuringTurn checks that they differ before it goes on.
        for (const Cell &c : untouched) {
            if (c == a || c == b)
                continue;
            // The two cells of a card's id come in no order that matters here: the one that is not
            // c is the partner.
            const QList<Cell> two = game.Board().CellsOf(game.Board().Id(c));
            const Cell other = two[0] == c ? two[1] : two[0];
            if (!untouched.contains(other) || other == a || other == b)
                continue;
            x = c;
            partner = other;
            break;
        }
        // z must not match x, or turning it would not leave a lone card face up. It may be the
        // partner of a card of the miss, as those are face down again by then.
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
    // Set up before the game, as in Scene, and with the caller's seed: the computer's moves are
    // the same in both games as long as the seed and the number of players agree.
    SteppingClock clock(seed);
    Started dry(1, 1);
    dry.ClickMiss();
    // The dry turn has to be over and the move back with the player. Otherwise the empty list
    // leaves Plan nothing to pick, and the test stops at its check of the cells.
    if (!dry.form->Plocha || !dry.form->KtoHra)
        return {};
    return dry.Board().NotFound();
}

} // namespace

class TestTurnGate : public QObject {
    Q_OBJECT

private slots:
    // The rules of input during a turn, a situation a row: what is made in
    // the player's pause and the computer's turn is handled after the turn, in
    // order, all of it, a press and its release together; nothing of the
    // game's runs in a pause or under a modal box; a close made meanwhile
    // waits for the turn, one made under a box is refused.
    static const std::vector<GateCase> &gateCases() {
        // The helpers below end up inside a static table that outlives this call, so the rows copy
        // them by value; a capture by reference would dangle.
        const auto facesShown = [](Scene &s) { return s.screen().FacesShown(); };
        // A new game started, by a button that is up again.
        const auto newGame = [](Scene &s) {
            // Exactly one click: a press whose release was lost gives 0, input replayed twice
            // gives 2.
            QCOMPARE(s.newGames.size(), 1);
            QCOMPARE(s.form().Label5->text(), QString("0"));
            // An unplayed board has 20 cells left to find, ten pairs, so no pair of the old game
            // is counted.
            QCOMPARE(s.game.Board().NotFound().size(), 20);
            QVERIFY(s.screen().FacesShown().isEmpty());
            // A release that went missing would leave the button drawn down, or leave Qt believing
            // the mouse button is still held.
            QVERIFY(!s.form().Button1->isDown());
            QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
        };
        const auto pairThenThird = [](Scene &s) {
            // The held input begins a pause of its own: once x and partner are replayed as a pair,
            // the click on z has to wait again instead of falling into that pause.
            s.input.Click(s.x);
            s.input.Click(s.partner);
            s.input.Click(s.z);
        };
        // Pressed in the player's pause, released in the computer's: a click.
        const auto pressedAcross = [newGame](const char *name,
                                             void (*part)(Scene &, bool down)) -> GateCase {
            // `part` runs twice, with true in pause 1 for the press and with false in pause 2 for
            // the release. Neither half alone is a click, so the check passes if both were held
            // and joined in order.
            GateCase c{name, 1, 1, [part](Scene &s) { part(s, true); }, newGame};
            c.next = [part](Scene &s) { part(s, false); };
            return c;
        };
        // A close of the window, as the window system sends it, while a
        // modal box is up.
        static const auto closeUnderTheBox = [](Scene &s) {
            // processEvents delivers the close while the box is still open, so the window being
            // visible afterwards means the close was turned down and not merely still queued.
            s.input.Close();
            QCoreApplication::processEvents();
            QVERIFY(s.form().isVisible());
        };
        static const auto stillOpen = [](Scene &s) {
            // A close that was put off instead of refused would take effect in this round of
            // events.
            QCoreApplication::processEvents(); // what the queue still holds
            QVERIFY(s.form().isVisible());
        };
        const auto closedAfterTurn = [](Scene &s) {
            QTRY_VERIFY(!s.form().isVisible());
            // At least two pauses, the player's and one of the computer's, and the move back with
            // player 1: the window outlived the whole turn.
            QVERIFY(s.game.recorder.pauses.size() >= 2);
            QCOMPARE(s.screen().ToMove(), QString("Hráč 1"));
        };
        // A setting clicked or tapped in the player's pause changes after it:
        // held there, even when Qt takes it from its queue inside the pause.
        const auto settingChanged = [](const char *name, bool tap, bool slider) -> GateCase {
            // Reads either control as a number so that one check serves both: the radio button
            // goes from 0 to 1, the difficulty control from 1 to 2.
            const auto value = [slider](Scene &s) {
                return slider ? s.form().ScrollBar1->value()
                              : int(s.form().RadioButton1->isChecked());
            };
            return {name, 2, 1,
                    [=](Scene &s) {
                        // The two controls have different types, and the conditional needs one
                        // common type, hence the cast to QWidget.
                        QWidget *control = slider ? static_cast<QWidget *>(s.form().ScrollBar1)
                                                  : s.form().RadioButton1;
                        // Right of the difficulty control's handle; on a button's caption.
                        const QPointF at(control->width() * 3 / 4, control->height() / 2);
                        tap ? s.input.Tap(control, at) : s.input.ClickAt(control, at);
                        // Makes Qt hand out its queued events now, inside the pause. Without it
                        // the unchanged value could just mean that the event had not been
                        // delivered yet.
                        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
                        QCOMPARE(value(s), slider ? 1 : 0);
                    },
                    [=](Scene &s) { QCOMPARE(value(s), slider ? 2 : 1); }};
        };
        // Built once, on the first call. The data function and the test both index this vector, so
        // a row's number means the same case in both.
        static const std::vector<GateCase> cases = {
            {"two players, player's pause: a pair, then a third card", 2, 1, pairThenThird,
             [facesShown](Scene &s) {
                 QCOMPARE(s.screen().Score(2), 1); // player 2 moved after the miss
                 QCOMPARE(facesShown(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
                 // The miss and the held pair make one pause each; z alone, the first card of a
                 // new turn, makes none.
                 QCOMPARE(s.game.recorder.pauses.size(), 2);
             }},
            {"computer, player's pause: a pair, then a third card", 1, 1, pairThenThird,
             [facesShown](Scene &s) {
                 // After the computer's turn, in the order made: the pair, with its
                 // pause, then the third card, face up with the turn's timer running.
                 QCOMPARE(s.screen().Score(1), 1);
                 QCOMPARE(facesShown(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"computer, player's pause: a pair, then \"Nová hra\"", 1, 1,
             [](Scene &s) {
                 s.input.Click(s.x);
                 s.input.Click(s.partner);
                 s.input.Click(s.form().Button1);
             },
             [facesShown](Scene &s) {
                 // The pair's pause came last, after the computer's: a found
                 // pair leaves no card face up in it.
                 const QList<Pause> &seen = s.game.recorder.seen;
                 // The player's miss, at least one pause of the computer's and the held pair's:
                 // three or more. The last but one is the computer's and shows two cards, so with
                 // this seed its turn has to end in a miss.
                 QVERIFY(seen.size() >= 3);
                 QCOMPARE(seen[seen.size() - 2].faceUp.size(), 2);
                 QVERIFY(seen.last().faceUp.isEmpty());
                 QCOMPARE(s.screen().Score(1), 0); // a new game
                 QCOMPARE(s.game.Board().NotFound().size(), 20);
                 QVERIFY(facesShown(s).isEmpty());
             }},
            {"computer, player's pause: a pair, then Space on the board", 1, 1,
             [](Scene &s) {
                 // The arrows are queued before the two clicks, yet the Space behind them has to
                 // turn z: clicking cards must leave the keyboard's frame where it stands.
                 s.input.WalkTo(s.z); // the frame on z, for the Space
                 s.input.Click(s.x);
                 s.input.Click(s.partner);
                 s.input.Key(Qt::Key_Space);
             },
             [facesShown](Scene &s) {
                 QCOMPARE(s.screen().Score(1), 1);
                 QCOMPARE(facesShown(s), QList<Cell>{s.z});
             }},
            {"two players, player's pause: Right, then Space", 2, 1,
             [](Scene &s) {
                 s.input.WalkTo({0, 0});
                 s.input.Key(Qt::Key_Right);
                 s.input.Key(Qt::Key_Space);
             },
             [facesShown](Scene &s) {
                 // One Right from row 0, column 0 leads to row 0, column 1. Had the Space
                 // overtaken the arrow, the card at {0, 0} would be up instead.
                 QCOMPARE(facesShown(s), (QList<Cell>{Cell{0, 1}}));
             }},
            {"computer's pause: a card clicked, turned for the player after the turn; a "
             "dialog's keys meanwhile",
             1, 2,
             [](Scene &s) {
                 s.input.Click(s.z);
                 s.other.Type(s.input, QStringLiteral("ab"));
             },
             [facesShown](Scene &s) {
                 QCOMPARE(s.screen().ToMove(), QString("Hráč 1"));
                 QCOMPARE(facesShown(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
                 // The row's own "ab", then the marker: the other window's keys arrived complete
                 // and in order.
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
                              // The focus is set by a direct call and holds at once, while the key
                              // is queued. A push button goes down on the press of Space and
                              // clicks on its release.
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
                 // The bar's height stands in for the width of its arrow buttons, and 4 more
                 // pixels reach onto the handle. A bar 200 wide and 20 high is dragged from 24 to
                 // 176, in 15 moves of about 10 pixels.
                 const int from = bar->height() + 4, to = bar->width() - bar->height() - 4;
                 s.input.Mouse(bar, QPointF(from, y), QEvent::MouseButtonPress);
                 for (int step = 1; step <= 15; ++step)
                     s.input.Mouse(bar, QPointF(from + (to - from) * step / 15, y),
                                   QEvent::MouseMove);
                 s.input.Mouse(bar, QPointF(to, y), QEvent::MouseButtonRelease);
             },
             [](Scene &s) {
                 // The control's highest value. The release must have been replayed as well, or
                 // the slider would still count as held.
                 QCOMPARE(s.form().ScrollBar1->value(), 3);
                 QVERIFY(!s.form().ScrollBar1->isSliderDown());
                 QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
             }},
            {"player's pause: a screen reader's action held like a press", 2, 1,
             [](Scene &s) { s.form().Image4->Choose(s.z.row, s.z.col); },
             [facesShown](Scene &s) {
                 // Choose is a direct call with no window-system event behind it, so holding
                 // events alone would not be enough to put it off.
                 QCOMPARE(facesShown(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"player's pause: a button's click that comes by a timer held like a press", 2, 1,
             [](Scene &s) {
                 QSignalSpy clicked(s.form().Button2, &QPushButton::clicked);
                 s.form().Button2->animateClick();
                 // animateClick emits `clicked` from a timer a moment later, so the event loop is
                 // run here until it does. The signal arrives during the pause, and the save
                 // dialog must still not open.
                 QTRY_COMPARE(clicked.size(), 1); // still inside the pause
                 QVERIFY(s.form().turnGate->Paused());
                 QCOMPARE(s.game.script.fileDialogs, QStringList{});
             },
             [](Scene &s) { QCOMPARE(s.game.script.fileDialogs, QStringList{"save"}); }},
            {"two players, a held pair's pause: a screen reader's action held", 2, 1,
             [](Scene &s) {
                 s.input.Click(s.x);
                 s.input.Click(s.partner);
                 // `seen` includes the pause now running: the first is the miss, the second the
                 // held pair's. The action is thus made while held input is already being
                 // replayed.
                 s.game.recorder.during = [&s](const Pause &) {
                     if (s.game.recorder.seen.size() == 2)
                         s.form().Image4->Choose(s.z.row, s.z.col);
                 };
             },
             [facesShown](Scene &s) {
                 // The marker was queued in the first pause, before this action was made, so its
                 // arrival does not show that the action has run; hence the wait.
                 QTRY_COMPARE(facesShown(s), QList<Cell>{s.z});
                 QCOMPARE(s.screen().Score(2), 1);
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"two players, player's pause: taps, a pair, then a third card", 2, 1,
             [](Scene &s) {
                 s.input.Tap(s.x);
                 s.input.Tap(s.partner);
                 s.input.Tap(s.z);
             },
             [facesShown](Scene &s) {
                 QCOMPARE(s.screen().Score(2), 1);
                 QCOMPARE(facesShown(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"no turn: a tap turns a card", 2, 0, [](Scene &s) { s.input.Tap(s.z); },
             [facesShown](Scene &s) {
                 // The plain case beside the held taps: with no pause on, the same tap turns the
                 // card at once.
                 QCOMPARE(facesShown(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"two players, a click right after the pause: after the held input", 2, 1,
             [](Scene &s) {
                 s.input.Click(s.x);
                 s.input.Click(s.partner);
                 // Single shot, because the held pair makes a pause of its own, and a second
                 // pauseEnded would click z again.
                 QObject::connect(
                     s.form().turnGate, &platform::TTurnGate::pauseEnded, &s.form(),
                     [&s] { s.input.Click(s.z); }, Qt::SingleShotConnection);
             },
             [facesShown](Scene &s) {
                 // This click is queued after the marker, so the marker's arrival says nothing
                 // about it and the check has to wait.
                 QTRY_COMPARE(facesShown(s), QList<Cell>{s.z});
                 QCOMPARE(s.screen().Score(2), 1);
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
                 // click() is a direct call made as the pause ends, when the click on z is still
                 // held. It has to line up behind that click instead of opening the box first.
                 QObject::connect(
                     s.form().turnGate, &platform::TTurnGate::pauseEnded, &s.form(),
                     [&s] { s.form().Button2->click(); }, Qt::SingleShotConnection);
             },
             [facesShown](Scene &s) {
                 QTRY_COMPARE(s.game.script.boxLines, QStringList{"cd"});
                 QCOMPARE(facesShown(s), QList<Cell>{s.z});
                 // The typed name "cd" is saved with ".txt" added, in the current directory.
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
                         // The computer's pause holds the game's input, but these letters belong
                         // to the open box and have to reach it.
                         s.input.Type(box, QStringLiteral("abcdefghij"));
                         s.game.recorder.during = {};
                     };
                     // One tick short of the limit: with an Interval of 10 this sets 9, and the
                     // tick emitted next ends the player's turn without waiting for real seconds.
                     s.form().Sekundy = uint8_t(s.form().Interval - 1);
                     emit s.form().Timer1->ticked();
                     // Queued once the emit has returned. The computer's pause ran inside it, so
                     // the ten letters are ahead of this Return and the box is accepted with them.
                     s.input.KeyTo(box, Qt::Key_Return, QStringLiteral("\r"));
                 };
                 // Turning z puts the player in the middle of a turn, with its timer running, when
                 // the box opens.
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
                 // These keys are held behind the click that opens the box. When their turn comes
                 // the form is under a modal box, so they are dropped: neither the board nor the
                 // box may take them.
                 s.input.Type(&s.form(), QStringLiteral("m"));
                 s.input.Key(Qt::Key_Space);
                 s.input.Type(&s.form(), QStringLiteral("h"));
                 s.input.KeyTo(&s.form(), Qt::Key_Return, QStringLiteral("\r"));
             },
             [facesShown](Scene &s) {
                 QTRY_COMPARE(s.game.script.boxLines, QStringList{""});
                 QCoreApplication::processEvents(); // what the queue still held
                 // A single dialog and no card face up: neither the Space nor the Return reached
                 // the form once the box had gone.
                 QCOMPARE(s.game.script.fileDialogs, QStringList{"save"});
                 QVERIFY(facesShown(s).isEmpty());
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
             [facesShown](Scene &s) {
                 QTRY_COMPARE(s.game.script.boxLines, QStringList{"hra.txt"});
                 QCoreApplication::processEvents(); // what the queue still held
                 // "save" comes from the row's `before`, "open" from the held click.
                 QCOMPARE(s.game.script.fileDialogs, (QStringList{"save", "open"}));
                 QVERIFY(facesShown(s).isEmpty());
                 // No turn is running and no pair is gone on the loaded board: the click on z was
                 // refused, not kept for the game that was loaded.
                 QVERIFY(!s.form().Timer1->Enabled());
                 QCOMPARE(s.game.Board().NotFound().size(), 20); // the game saved before
             },
             false,
             [](Scene &s) { // a game to load
                 // Saved as "hra" and loaded as "hra.txt", since saving adds the ending. This runs
                 // before the first click, so the file holds an untouched board.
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
                 // The dialog ran to its end first, and the held close took effect after it.
                 QTRY_VERIFY(!s.form().isVisible());
                 QCOMPARE(s.game.script.fileDialogs, QStringList{"save"});
                 QCOMPARE(s.game.script.boxLines, QStringList{""});
             },
             false},
            {"no turn: a screen reader's action under a modal box refused, after it taken", 2, 0,
             [](Scene &s) {
                 QDialog box(&s.form());
                 box.setWindowModality(Qt::ApplicationModal);
                 // show() and not exec(), which would not return until the box was closed; this
                 // way the row can act under the box and close it itself.
                 box.show();
                 QVERIFY(QTest::qWaitForWindowExposed(&box));
                 s.form().Image4->Choose(s.z.row, s.z.col);
                 QVERIFY(s.screen().FacesShown().isEmpty());
                 QVERIFY(!s.form().Timer1->Enabled());
                 box.close();
                 // The same call that was refused a moment ago, so it was the box that stood in
                 // its way and not the cell.
                 s.form().Image4->Choose(s.z.row, s.z.col);
             },
             [facesShown](Scene &s) {
                 QCOMPARE(facesShown(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"computer, player's pause: a close waits for the computer's turn", 1, 1,
             [](Scene &s) {
                 s.input.Close();
                 // From the next pause on, this hook looks at the window in each pause, so a close
                 // that slipped through between the computer's cards would show.
                 s.game.recorder.during = [&s](const Pause &) {
                     QVERIFY(s.form().isVisible()); // the computer's pauses
                 };
             },
             [](Scene &s) {
                 QVERIFY(s.game.recorder.pauses.size() >= 2);
                 QCOMPARE(s.screen().ToMove(), QString("Hráč 1"));
                 QVERIFY(s.screen().FacesShown().isEmpty());
                 QTRY_VERIFY(!s.form().isVisible());
             },
             false},
            {"computer's pause: a close closes the window once the turn is over", 1, 2,
             [](Scene &s) {
                 s.input.Close();
                 // Delivers the close inside the pause, so the visible window shows that it was
                 // held and not just waiting in Qt's queue.
                 QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
                 QVERIFY(s.form().isVisible());
             },
             closedAfterTurn, false},
            [closedAfterTurn] {
                // Built by a lambda called on the spot, so that `next` can be set by name without
                // filling in `before`. close() returns false here because the form turns the close
                // down during the pause.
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
                     // The hook also runs for the save dialog, when no message has been shown yet;
                     // the close is tried under the message box.
                     if (!s.game.script.messages.isEmpty())
                         closeUnderTheBox(s);
                 };
                 s.input.Click(s.form().Button2);
             },
             [](Scene &s) {
                 // With no turn and no marker, the check starts before the queued click has been
                 // handled, so it waits for the box to have come and gone.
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
                         // Sent after the refused close, to dismiss the dialog so that the click
                         // on the save button can finish.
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
                 // `before` has left just this pair on the board, so finding it ends the game with
                 // a score of 1 and brings up the result box.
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
                 // A direct call made while the click is still in Qt's queue. Run at once, it
                 // would turn z on the old board, and the new game would then wipe it out.
                 s.form().Image4->Choose(s.z.row, s.z.col);
             },
             [facesShown](Scene &s) {
                 QCOMPARE(s.game.Board().NotFound().size(), 20);
                 QCOMPARE(facesShown(s), QList<Cell>{s.z}); // on the new board
                 QVERIFY(s.form().Timer1->Enabled());
             }},
            {"two players: a reader's press queued behind the click that begins a pause runs "
             "after the pause",
             2, 0,
             [](Scene &s) {
                 s.input.Click(s.a);
                 s.input.Click(s.b);
                 // Neither click has been handled yet, so no pause is on when this is called. It
                 // must take its place behind both, and the second click then begins the pause it
                 // has to wait out.
                 s.form().Image4->Choose(s.z.row, s.z.col);
             },
             [facesShown](Scene &s) {
                 QCOMPARE(s.game.recorder.pauses.size(), 1);
                 QCOMPARE(s.screen().ToMove(), QString("Hráč 2")); // player 2 turned it
                 QCOMPARE(facesShown(s), QList<Cell>{s.z});
                 QVERIFY(s.form().Timer1->Enabled());
             }},
        };
        return cases;
    }
    void inputDuringTurn_data() {
        // The row carries an index, not the case itself, whose functions would need a type known
        // to Qt's meta-object system.
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < gateCases().size(); ++i)
            QTest::newRow(gateCases()[i].name) << int(i);
    }
    void inputDuringTurn() {
        QFETCH(int, row);
        const GateCase &c = gateCases()[size_t(row)];
        // Several rows close the form, and Qt by default quits the program when its last window
        // closes, which would upset the rows after it. The guard restores the setting even when a
        // failed check returns early.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        const auto restore = qScopeGuard([] { QGuiApplication::setQuitOnLastWindowClosed(true); });
        const uint32_t seed = 100;
        // The dry game is played and gone before the Scene starts. With two players nobody moves
        // between the miss and the input, so the scene's own board is enough.
        const QList<Cell> untouched = c.players == 1 ? leftByComputer(seed) : QList<Cell>{};
        Scene s(c.players, seed);
        s.Plan(c.players == 1 ? untouched : s.game.Board().NotFound());
        if (c.before)
            c.before(s);
        QVERIFY(!(s.x == s.partner) && !(s.z == s.x));
        // The other window was shown too and may have become active. Key input needs the form
        // active, and the focus set next sends arrows and Space to the board.
        QVERIFY(QTest::qWaitForWindowActive(&s.form()));
        s.form().Image4->setFocus(Qt::TabFocusReason);
        bool made = false;
        const auto make = [&](const std::function<void(Scene &)> &input, bool last) {
            input(s);
            // With a `next` still to come, the marker waits for it: typed now, it would arrive
            // ahead of the second half of the input.
            if (!last)
                return;
            // Queued behind the row's input, so once the other window shows it, the events queued
            // before it have been dealt with.
            if (c.markLast)
                s.other.Type(s.input, QStringLiteral("!"));
            made = true;
        };
        if (c.pause == 0) {
            make(c.input, true);
        } else {
            s.game.recorder.during = [&](const Pause &) {
                // Counts the pause now running, so it is 1 in the player's own pause and 2 in the
                // one after it. The hook is called in each pause, and the number picks what to do.
                const qsizetype pause = s.game.recorder.seen.size();
                if (pause == c.pause)
                    make(c.input, !c.next);
                else if (pause == c.pause + 1 && c.next)
                    make(c.next, true);
            };
            s.input.Click(s.a);
            s.input.Click(s.b);
        }
        // Waiting runs the event loop, where the two clicks of the miss are handled and their
        // pauses call the hook. With pause 0 it is true already.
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
        // One pair is left, so the two clicks below find it and end the game, and the pause they
        // make is the game's last.
        s.game.KeepOnly({id});
        const QList<Cell> pair = s.game.Board().CellsOf(id);
        // Queued inside the pause and held by it. Acting on it straight after would hide the
        // window before the result was shown.
        s.game.recorder.during = [&](const Pause &) { s.input.Close(); };
        s.input.Click(pair[0]);
        s.input.Click(pair[1]);
        QTRY_VERIFY(!s.form().isVisible());
        // The suffix was noted while the box was open, so it proves that the window was still
        // there under it; one entry means one box.
        QCOMPARE(s.boxes, QStringList{"Vyhral Hráč 1 so skóre 1 (shown)"});
    }

    // Qt's window-system event handler is one for the program. Taken by
    // something else, a gate would hold nothing: neither it nor the window
    // comes up, and the other keeps the handler.
    void noGateWithoutTheEventHandler() {
        using WSI = QWindowSystemInterfacePrivate;
        // Adds nothing to Qt's default handler; what counts is that its address already fills the
        // program's one place for a handler.
        struct Other : QWindowSystemEventHandler {
        } other;
        QWindowSystemEventHandler *const before = WSI::eventHandler;
        WSI::eventHandler = &other;
        // Declared after `other`, so it runs first at the end of the test, and the old handler is
        // back before `other` is gone.
        const auto restore = qScopeGuard([before] { WSI::eventHandler = before; });
        QString message;
        try {
            QWidget window;
            platform::TTimer timer(1000, nullptr);
            // The constructor is expected to throw. If it did not, `message` would stay empty and
            // the check below would fail.
            platform::TTurnGate gate(window, timer);
        } catch (const platform::Error &e) {
            message = e.message();
        }
        QVERIFY(message.contains(QStringLiteral("vstup počas ťahu")));
        // The whole game must fail the same way, and neither failed attempt may have replaced the
        // handler.
        QVERIFY_THROWS_EXCEPTION(platform::Error, Game());
        QCOMPARE(WSI::eventHandler, &other);
    }
};

// QTEST_MAIN makes a QApplication, which the real windows here need; a main for tests without
// widgets would not do.
QTEST_MAIN(TestTurnGate)
#include "test_turngate.moc"
