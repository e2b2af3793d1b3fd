#include "game_fixture.h"
#include "platform/errordisplay.h"
#include "platform/pause.h"
#include "platform/random.h"

#include <QtTest>

namespace {

// Records the pauses instead of waiting.
struct PauseRecorder {
    QList<int> pauses;
    PauseRecorder() {
        platform::SetSleepFunction([this](int ms) { pauses << ms; });
    }
    ~PauseRecorder() { platform::SetSleepFunction({}); }
};

// A started game with the given settings.
struct Started : Game {
    PauseRecorder recorder;
    Started(int players, int level, int columns = 5) {
        Choose(players, level, 1, columns);
        form->Button1Click();
    }
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i)
            form->Timer1Timer();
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
        QCOMPARE(g.Shows(cell), g.Board().Id(cell));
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

    // A pair with cards left: the finder scores and moves again, and the turn
    // label names the other side although it has not changed.
    void pairWithCardsLeft_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("label");
        QTest::newRow("against the computer") << 1 << "Počítač";
        QTest::newRow("two players") << 2 << "Hráč 2";
    }
    void pairWithCardsLeft() {
        QFETCH(int, players);
        QFETCH(QString, label);
        Started g(players, 2);
        const QList<Cell> pair = g.Board().CellsOf(3);
        g.Click(pair[0]);
        QCOMPARE(g.form->Label8->text(), QString("Hráč 1"));
        g.Press(pair[1]);
        g.Release();
        QCOMPARE(g.form->Skore1, 1);
        QCOMPARE(g.form->Label5->text(), QString("1"));
        QVERIFY(g.form->KtoHra);
        QCOMPARE(g.form->Label8->text(), label);
        QCOMPARE(g.recorder.pauses, QList<int>{750});
        QVERIFY(!g.form->Timer1->Enabled());
        QCOMPARE(g.form->Label1->text(), QString("0"));
        QCOMPARE(g.Shows(pair[0]), -2);
        QCOMPARE(g.Shows(pair[1]), -2);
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
        QCOMPARE(g.Shows(a), -1);
        QCOMPARE(g.Shows(b), -1);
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

    // After a player's miss the computer plays at once, within the same release.
    void computerPlaysAfterMiss() {
        SteppingClock clock(100);
        bool sawMiss = false;
        for (int round = 0; round < 30 && !sawMiss; ++round) {
            Started g(1, 1);
            const auto [a, b] = g.Board().Miss();
            g.Click(a);
            g.Click(b);
            QCOMPARE(g.recorder.pauses, QList<int>{1000}); // no pause for the computer
            QCOMPARE(g.Board().FaceUp().size(), 0);
            QCOMPARE(g.form->Label8->text(), QString("Hráč 1"));
            if (g.form->Skore2 == 0) {
                sawMiss = true;
                QVERIFY(g.form->KtoHra);
            } else {
                QVERIFY(!g.form->KtoHra); // a pair: the computer keeps the turn
            }
        }
        QVERIFY(sawMiss);
    }

    // Pairs 0 and 9 on a hard 5-column board: the computer's band of one id
    // leaves it only the partner, so it finds both, one release each.
    void computerKeepsTurnAfterPair() {
        Started g(1, 3);
        g.KeepOnly({0, 9});
        const QList<Cell> zero = g.Board().CellsOf(0);
        const QList<Cell> nine = g.Board().CellsOf(9);
        g.Click(zero[0]);
        g.Click(nine[0]); // a miss; the computer finds a pair
        QCOMPARE(g.form->Skore2, 1);
        QCOMPARE(g.form->Label6->text(), QString("1"));
        QVERIFY(!g.form->KtoHra);
        QCOMPARE(g.form->Label8->text(), QString("Hráč 1"));
        QVERIFY(g.form->Plocha);

        // A press does nothing while the computer is to move; the release makes
        // it move again, and it takes the last pair.
        const Cell left = g.Board().NotFound().value(0);
        g.Press(left);
        QCOMPARE(g.Board().FaceUp().size(), 0);
        QVERIFY(!g.form->Timer1->Enabled());
        g.Release();
        QCOMPARE(g.form->Skore2, 2);
        QCOMPARE(g.script.messages, QStringList{"Vyhral Hráč 2 so skóre 2"});
        QVERIFY(!g.form->Plocha);
    }

    void playerRunsOutOfTimeAgainstComputer() {
        Started g(1, 3);
        g.Press({0, 0});
        g.Release();
        g.Tick(4);
        QCOMPARE(g.form->Label1->text(), QString("4"));
        QCOMPARE(g.Board().FaceUp().size(), 1);
        g.Tick();
        // The card turned back and the computer has moved already.
        QVERIFY(!g.form->Timer1->Enabled());
        QCOMPARE(g.form->Label1->text(), QString("0"));
        QCOMPARE(g.form->Sekundy, uint8_t(0));
        QCOMPARE(g.Board().FaceUp().size(), 0);
        QCOMPARE(g.form->Label8->text(), QString("Hráč 1"));
        QCOMPARE(g.Shows({0, 0}) == -1 || g.Shows({0, 0}) == -2, true);
        QVERIFY(g.recorder.pauses.isEmpty());
    }

    void playerRunsOutOfTimeInTwoPlayerGame_data() {
        QTest::addColumn<bool>("firstPlayer");
        QTest::newRow("player 1") << true;
        QTest::newRow("player 2") << false;
    }
    void playerRunsOutOfTimeInTwoPlayerGame() {
        QFETCH(bool, firstPlayer);
        Started g(2, 1);
        if (!firstPlayer) {
            const auto [a, b] = g.Board().Miss();
            g.Click(a);
            g.Click(b);
            QVERIFY(!g.form->KtoHra);
        }
        g.Press({1, 1});
        g.Release();
        g.Tick(29);
        QCOMPARE(g.Board().FaceUp().size(), 1);
        g.Tick();
        QCOMPARE(g.Board().FaceUp().size(), 0);
        QCOMPARE(g.Shows({1, 1}), -1);
        QCOMPARE(g.form->KtoHra, !firstPlayer);
        QVERIFY(!g.form->Timer1->Enabled());
        // Nobody played for the other player.
        QCOMPARE(g.form->Skore1 + g.form->Skore2, 0);
        QCOMPARE(g.form->Label8->text(), QString(firstPlayer ? "Hráč 1" : "Hráč 2"));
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
        QCOMPARE(g.Shows(last[0]), -2);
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
        platform::Guard([&] { g.Release(); }); // as the event would run it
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
        g.form->Label8->setText("Hráč 1");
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
        QCOMPARE(g.form->Label8->text(), QString("Hráč 1")); // left alone
        QCOMPARE(g.form->Image4->width(), 700);
        QCOMPARE(g.Shows(pair[0]), -2);
        QCOMPARE(g.Shows(a), -1);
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

    // A rejected file or a failed save changes nothing and shows the error.
    void failedSaveOrLoadChangesNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("load: no such file") << "load" << QByteArray();
        QTest::newRow("load: bad score") << "load"
                                         << QByteArray("TRUE\r\nxx\r\n0\r\n1\r\nkartix1.bmp\r\n"
                                                       "5\r\n1\r\n1000\r\n");
        QTest::newRow("load: sheet elsewhere")
            << "load" << QByteArray("TRUE\r\n0\r\n0\r\n1\r\n../kartix1.bmp\r\n5\r\n1\r\n1000\r\n");
        QTest::newRow("save: no such folder") << "save" << QByteArray();
    }
    void failedSaveOrLoadChangesNothing() {
        QFETCH(QString, command);
        QFETCH(QByteArray, file);
        Started g(2, 2, 7);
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
        platform::Guard([&] {
            if (command == "save")
                g.form->Button2Click();
            else
                g.form->Button3Click();
        });
        QCOMPARE(g.script.errors.size(), 1);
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

        g.script.fileAnswers.push_back(name + ".txt");
        g.form->Button3Click();
        QVERIFY(g.form->Plocha);
        QVERIFY(g.form->KtoHra);
        QCOMPARE(g.Shows(last[0]), -1); // face down again
        g.Press({0, 0});
        QCOMPARE(g.Board().FaceUp().size(), 1);
    }

    // Space and Enter on the board are a click on the cell under the frame:
    // the same card turns, the same rules score it and pass the turn.
    void keysPlayAsClicksDo() {
        Started g(1, 3);
        g.KeepOnly({0, 3, 9}); // the computer finds its pair at once
        const QList<Cell> pair = g.Board().CellsOf(3);
        keysTo(*g.form, pair[0]);
        QCOMPARE(g.Board().FaceUp(), QList<Cell>{pair[0]});
        QCOMPARE(g.Shows(pair[0]), 3);
        QVERIFY(g.form->Timer1->Enabled());
        keysTo(*g.form, pair[1], Qt::Key_Return);
        QCOMPARE(g.form->Skore1, 1);
        QCOMPARE(g.form->Label5->text(), QString("1"));
        QCOMPARE(g.Shows(pair[1]), -2);
        QCOMPARE(g.recorder.pauses, QList<int>{500});
        QVERIFY(g.form->KtoHra);

        // A miss by keys: the computer then moves and takes a pair.
        keysTo(*g.form, g.Board().CellsOf(0)[0]);
        keysTo(*g.form, g.Board().CellsOf(9)[0], Qt::Key_Enter);
        QCOMPARE(g.recorder.pauses, (QList<int>{500, 500}));
        QCOMPARE(g.form->Skore1, 1);
        QCOMPARE(g.form->Skore2, 1);
        QCOMPARE(g.form->Label6->text(), QString("1"));
        QCOMPARE(g.Board().FaceUp().size(), 0);
        QVERIFY(!g.form->KtoHra);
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
