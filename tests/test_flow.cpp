#include "flow_fixture.h"
#include "game_fixture.h"
#include "platform/core/clock.h"
#include "platform/widgets/errordisplay.h"

#include <QtTest>

namespace {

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
