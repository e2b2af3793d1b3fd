#include "board/hraunit.h"
#include "fixtures.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"

#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>
#include <random>

using platform::TCanvas;

namespace {

// The generator as the rules define it: MT19937 seeded with the tick, and a
// number below n as the high word of the 32-bit output times n.
struct ReferenceDraws {
    std::mt19937 generator;
    explicit ReferenceDraws(uint32_t tick) : generator(tick) {}
    int Below(int n) { return int((uint64_t(generator()) * uint64_t(n)) >> 32); }
};

// The ids after a deal and a shuffle from this tick, in row-major order.
QList<int> referenceDeal(int columns, uint32_t tick) {
    std::vector<std::vector<int>> ids(4, std::vector<int>(size_t(columns)));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < columns; ++c)
            ids[r][c] = (r % 2) * columns + c;
    ReferenceDraws draws(tick);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < columns; ++j) {
            const int row = draws.Below(4); // row first, then column
            const int col = draws.Below(columns);
            std::swap(ids[i][j], ids[row][col]);
        }
    QList<int> out;
    for (const auto &row : ids)
        out << QList<int>(row.begin(), row.end());
    return out;
}

// The cells the computer turns on this board when it reseeds from this tick.
QList<Cell> referenceMove(const TPlocha &p, uint32_t tick) {
    ReferenceDraws draws(tick);
    auto isFree = [&](Cell c) {
        return !p.Karty[c.row][c.col].Otocene && !p.Karty[c.row][c.col].Najdene;
    };
    auto draw = [&] {
        const int col = draws.Below(p.Sirka); // column first, then row
        return Cell{draws.Below(4), col};
    };
    // Where no card qualifies the rules ask for no draw; the board then differs.
    auto any = [&](const std::function<bool(Cell)> &test) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < p.Sirka; ++c)
                if (test(Cell{r, c}))
                    return true;
        return false;
    };
    if (!any(isFree))
        return {};
    Cell first = draw();
    Cell second = first;
    while (!isFree(first))
        first = draw();
    if (p.Uroven < 1 || p.Uroven > 3)
        return {first};
    const int a = p.Karty[first.row][first.col].Oznacenie;
    const int band = p.Uroven == 2 ? p.Sirka / 2 : p.Sirka / 2 - 1;
    auto fits = [&](Cell c) {
        const int id = p.Karty[c.row][c.col].Oznacenie;
        return c != first && isFree(c) && (p.Uroven == 1 || (a - band <= id && id <= a + band));
    };
    if (!any(fits))
        return {first};
    while (!fits(second))
        second = draw();
    return {first, second};
}

} // namespace

class TestBoard : public QObject {
    Q_OBJECT

private slots:
    void dealtDeckHoldsEveryIdTwice_data() {
        QTest::addColumn<int>("columns");
        QTest::newRow("5") << 5;
        QTest::newRow("7") << 7;
        QTest::newRow("9") << 9;
    }
    void dealtDeckHoldsEveryIdTwice() {
        QFETCH(int, columns);
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(columns, &s.canvas, 1000, 1, "kartix1.bmp");

        auto check = [&](const TPlocha &b) {
            QCOMPARE(int(b.Karty.size()), 4);
            for (const auto &row : b.Karty) {
                QCOMPARE(int(row.size()), columns);
                for (const auto &k : row) {
                    QVERIFY(!k.Otocene && !k.Najdene);
                    QCOMPARE(k.BMP.Width(), 100);
                    QCOMPARE(k.BMP.Height(), 100);
                    QCOMPARE(k.BMP.Image().depth(), 24);
                    // The face shows the tile of the card's own id.
                    QCOMPARE(PictureFixture::Classify(k.BMP.Image().pixel(50, 50)),
                             Face(k.Oznacenie));
                }
            }
            // The two cards of a pair hold one face picture between them.
            for (int a = 0; a < 4 * columns; ++a)
                for (int c = a + 1; c < 4 * columns; ++c) {
                    const TZaznam &x = b.Karty[a / columns][a % columns];
                    const TZaznam &y = b.Karty[c / columns][c % columns];
                    QCOMPARE(x.BMP.Image().cacheKey() == y.BMP.Image().cacheKey(),
                             x.Oznacenie == y.Oznacenie);
                }
            std::map<int, int> counts;
            for (const int id : BoardProbe(b).Ids())
                ++counts[id];
            QCOMPARE(int(counts.size()), 2 * columns);
            for (const auto &[id, n] : counts) {
                QVERIFY(id >= 0 && id < 2 * columns);
                QCOMPARE(n, 2);
            }
        };
        check(p);

        // Before the shuffle: rows 0 and 2 hold 0..S-1, rows 1 and 3 hold S..2S-1.
        p.NacitanieBMP("kartix1.bmp");
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < columns; ++c)
                QCOMPARE(p.Karty[r][c].Oznacenie, (r % 2) * columns + c);
        check(p);
    }

    void shuffleMovesCards() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        SteppingClock clock(1000);
        TPlocha p(9, &s.canvas, 1000, 1, "kartix1.bmp");
        p.NacitanieBMP("kartix1.bmp");
        const QList<int> dealt = BoardProbe(p).Ids();
        QSet<QList<int>> seen;
        for (int i = 0; i < 5; ++i) {
            p.NacitanieBMP("kartix1.bmp");
            p.Zamiesaj();
            seen.insert(BoardProbe(p).Ids());
        }
        QVERIFY(!seen.contains(dealt));
        QCOMPARE(int(seen.size()), 5);
    }

    void sheetSmallerThanTileLeavesWhite() {
        PictureFixture fx;
        fx.WriteSheet("small.bmp", 18, 100, 60); // tiles only 60 pixels high
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "small.bmp");
        const QImage &face = p.Karty[0][0].BMP.Image();
        QCOMPARE(PictureFixture::Classify(face.pixel(50, 30)), Face(p.Karty[0][0].Oznacenie));
        QCOMPARE(PictureFixture::Classify(face.pixel(50, 80)), Seen::Blank);
    }

    void drawsBacksFacesAndBlankCells() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "kartix1.bmp");
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                QCOMPARE(s.Shows({r, c}), Seen::Back);
        // Outside the board nothing is drawn.
        QCOMPARE(QColor(s.image.pixel(550, 50)), QColor(Qt::black));

        p.OtocKartu(2, 1);
        QCOMPARE(s.Shows({1, 2}), Face(p.Karty[1][2].Oznacenie));
        QCOMPARE(BoardProbe(p).FaceUp(), (QList<Cell>{{1, 2}}));

        const QList<Cell> pair = BoardProbe(p).CellsOf(p.Karty[1][2].Oznacenie);
        const Cell partner = pair[0] == Cell{1, 2} ? pair[1] : pair[0];
        p.OtocKartu(partner.col, partner.row);
        QVERIFY(p.Otocene());
        s.changes.clear();
        QVERIFY(p.RovnajuSa());
        // Only the pair's two cells change; backs drawn over backs are not
        // reported.
        auto rectOf = [](Cell c) { return QRect(100 * c.col, 100 * c.row, 100, 100); };
        QCOMPARE(int(s.changes.size()), 2);
        QVERIFY(s.changes.contains(rectOf({1, 2})));
        QVERIFY(s.changes.contains(rectOf(partner)));
        QVERIFY(BoardProbe(p).FaceUp().isEmpty());
        QCOMPARE(s.Shows({1, 2}), Seen::Blank);
        QCOMPARE(s.Shows(partner), Seen::Blank);
        QCOMPARE(s.Shows({1, 2}, 0, 0), Seen::Blank); // the blank covers the whole cell
        QCOMPARE(s.Shows({1, 2}, 99, 99), Seen::Blank);
        QVERIFY(!p.KoniecHry());
    }

    // A pair taken out while a third card is face up: the full redraw shows
    // that card face down, wherever it lies, and leaves its flag set. The deck
    // is unshuffled, so id 1 lies at (0, 1) and (2, 1).
    void fullRedrawShowsThirdCardFaceDown_data() {
        QTest::addColumn<Cell>("third");
        QTest::newRow("before the pair") << Cell{0, 0};
        QTest::newRow("between the cards of the pair") << Cell{1, 3};
        QTest::newRow("after the pair") << Cell{3, 4};
    }
    void fullRedrawShowsThirdCardFaceDown() {
        QFETCH(Cell, third);
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "kartix1.bmp");
        p.NacitanieBMP("kartix1.bmp");
        const QList<Cell> pair = BoardProbe(p).CellsOf(1);
        QCOMPARE(pair, (QList<Cell>{{0, 1}, {2, 1}}));
        p.OtocKartu(third.col, third.row);
        QCOMPARE(s.Shows(third), Face(p.Karty[third.row][third.col].Oznacenie));
        for (const Cell &cell : pair)
            p.OtocKartu(cell.col, cell.row);
        if (third.row > pair[1].row) {
            // The pair comes first in row-major order, so the board takes it.
            QVERIFY(p.RovnajuSa());
        } else {
            for (const Cell &cell : pair) {
                p.Karty[cell.row][cell.col].Najdene = true;
                p.Karty[cell.row][cell.col].Otocene = false;
            }
            p.Kresli();
        }
        QCOMPARE(BoardProbe(p).FaceUp(), QList<Cell>{third});
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                QCOMPARE(s.Shows({r, c}), pair.contains(Cell{r, c}) ? Seen::Blank : Seen::Back);
    }

    void unmatchedCardsTurnBack() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "kartix1.bmp");
        const auto [first, second] = BoardProbe(p).Miss();
        p.OtocKartu(first.col, first.row);
        QVERIFY(!p.Otocene());
        p.OtocKartu(second.col, second.row);
        QVERIFY(p.Otocene());
        QVERIFY(!p.RovnajuSa());
        QCOMPARE(BoardProbe(p).FaceUp(), (QList<Cell>{first, second})); // a miss changes nothing
        s.changes.clear();
        p.OtocSpat();
        QVERIFY(BoardProbe(p).FaceUp().isEmpty());
        QCOMPARE(s.Shows(first), Seen::Back);
        QCOMPARE(s.Shows(second), Seen::Back);
        QCOMPARE(int(s.changes.size()), 2); // only the two cards are redrawn
        p.OtocKartu(3, 0);
        p.OtocKartu(4, 0);
        p.OtocKartu(0, 1);
        QVERIFY(!p.Otocene()); // three cards up is not "two up"
    }

    void turningThatMayNotHappenDrawsNothing_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("state");
        QTest::newRow("column past the edge") << 5 << 0 << "";
        QTest::newRow("row past the edge") << 0 << 4 << "";
        QTest::newRow("far away") << 1000 << 1000 << "";
        QTest::newRow("already face up") << 1 << 1 << "up";
        QTest::newRow("found") << 1 << 1 << "found";
    }
    void turningThatMayNotHappenDrawsNothing() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, state);
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "kartix1.bmp");
        if (state == "up")
            p.OtocKartu(1, 1);
        if (state == "found")
            p.Karty[1][1].Najdene = true;
        const QImage before = s.image.copy();
        const QList<int> ids = BoardProbe(p).Ids();
        const int up = BoardProbe(p).FaceUp().size();
        s.changes.clear();
        p.OtocKartu(x, y);
        QVERIFY(s.changes.isEmpty());
        QCOMPARE(s.image, before);
        QCOMPARE(BoardProbe(p).Ids(), ids);
        QCOMPARE(BoardProbe(p).FaceUp().size(), up);
    }

    // Every width: the last card found, and only that, ends the game.
    void gameEndsOnlyWhenAllFound_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("5x4") << 5;
        QTest::newRow("7x4") << 7;
        QTest::newRow("9x4") << 9;
    }
    void gameEndsOnlyWhenAllFound() {
        QFETCH(int, width);
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(width, &s.canvas, 1000, 1, "kartix1.bmp");
        QCOMPARE(int(p.Karty.size()), 4);
        for (auto &row : p.Karty) {
            QCOMPARE(int(row.size()), width);
            for (auto &k : row) {
                QVERIFY(!p.KoniecHry());
                k.Najdene = true;
            }
        }
        QVERIFY(p.KoniecHry());
        // A single card back in play undoes it.
        p.Karty[3][width - 1].Najdene = false;
        QVERIFY(!p.KoniecHry());
    }

    void largeBackOverlapsAndLaterCellsPaintOver() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack(150, 150);
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "kartix1.bmp");
        p.Karty[1][1].Najdene = true;
        p.Kresli();
        // The last column spills 50 pixels to the right of the board.
        QCOMPARE(QColor(s.image.pixel(520, 50)), PictureFixture::BackColor());
        QCOMPARE(QColor(s.image.pixel(560, 50)), QColor(Qt::black));
        // The blank cell is drawn after the backs of (0,1) and (1,0), which
        // spill into it, and covers them; the later (1,2) spills nothing left.
        QCOMPARE(s.Shows({1, 1}, 10, 10), Seen::Blank);
        QCOMPARE(s.Shows({1, 1}, 99, 99), Seen::Blank);
        // The blank cell's own neighbours to the right and below are backs.
        QCOMPARE(s.Shows({1, 2}, 10, 10), Seen::Back);
        QCOMPARE(s.Shows({2, 1}, 10, 10), Seen::Back);
    }

    void replacedBackFileShowsAtNextRedraw() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "kartix1.bmp");
        const QColor other(200, 10, 10);
        fx.WriteBack(100, 100, other);
        QCOMPARE(s.Shows({0, 0}), Seen::Back);
        p.Kresli();
        QCOMPARE(QColor(s.image.pixel(50, 50)), other);
        QCOMPARE(QColor(s.image.pixel(450, 350)), other);
    }

    void missingOrBrokenPictureFailsCreate_data() {
        QTest::addColumn<QString>("broken");
        QTest::newRow("sheet missing") << "kartix2.bmp";
        QTest::newRow("back missing") << "pozadie.bmp";
        QTest::newRow("sheet not a picture") << "garbage:kartix2.bmp";
        QTest::newRow("back not a picture") << "garbage:pozadie.bmp";
    }
    void missingOrBrokenPictureFailsCreate() {
        QFETCH(QString, broken);
        PictureFixture fx;
        fx.WriteSheet("kartix2.bmp");
        fx.WriteBack();
        QString name = broken;
        if (broken.startsWith("garbage:")) {
            name = broken.mid(8);
            QFile f(fx.Path(name));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("BM this is not a bitmap");
        } else {
            fx.Remove(name);
        }
        Surface s;
        std::unique_ptr<TPlocha> p;
        try {
            p = std::make_unique<TPlocha>(5, &s.canvas, 1000, 1, "kartix2.bmp");
            QFAIL("a board was created");
        } catch (const platform::PictureError &e) {
            QVERIFY2(e.message().contains(name), qPrintable(e.message()));
        }
        QVERIFY(!p);
    }

    void fileNameLetterCaseIsForgiven() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "Kartix1.Bmp");
        QCOMPARE(s.Shows({0, 0}), Seen::Back);
    }

    // The deal and every move of the computer, draw for draw, against the
    // rules computed here: each reseed reads the clock, which the test holds.
    void gamesFollowTheGenerator_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<uint>("tick");
        QTest::addColumn<int>("level");
        QTest::newRow("5 columns, tick 0, easy") << 5 << 0u << 1;
        QTest::newRow("5 columns, hard") << 5 << 1234u << 3;
        QTest::newRow("7 columns, medium") << 7 << 86400000u << 2;
        QTest::newRow("7 columns, last tick, hard") << 7 << 4294967295u << 3;
        QTest::newRow("9 columns, easy") << 9 << 31337u << 1;
        QTest::newRow("9 columns, medium") << 9 << 5489u << 2;
        QTest::newRow("9 columns, hard") << 9 << 777u << 3;
        QTest::newRow("5 columns, level 4: one card a move") << 5 << 99u << 4;
    }
    void gamesFollowTheGenerator() {
        QFETCH(int, columns);
        QFETCH(uint, tick);
        QFETCH(int, level);
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        SteppingClock clock(tick, 0);

        TPlocha p(columns, &s.canvas, 1000, level, "kartix1.bmp");
        QCOMPARE(BoardProbe(p).Ids(), referenceDeal(columns, tick));
        for (const auto &row : p.Karty)
            for (const auto &k : row)
                QCOMPARE(PictureFixture::Classify(k.BMP.Image().pixel(50, 50)), Face(k.Oznacenie));

        // Each move reseeds from its own tick; the flow evaluates as it would.
        int moves = 0;
        while (!p.KoniecHry()) {
            QVERIFY(++moves < 1000);
            clock.next = tick + 7919u * uint32_t(moves);
            QList<Cell> expected = BoardProbe(p).FaceUp();
            expected << referenceMove(p, clock.next);
            std::sort(expected.begin(), expected.end(), [](Cell a, Cell b) {
                return std::pair(a.row, a.col) < std::pair(b.row, b.col);
            });
            p.Pocitac();
            QCOMPARE(BoardProbe(p).FaceUp(), expected);
            if (p.Otocene() && !p.RovnajuSa())
                p.OtocSpat();
        }
    }

    // The computer's move over many boards and moves.
    void computerPicksWithinBand_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("band"); // -1: any free card
        QTest::newRow("easy 5") << 1 << 5 << -1;
        QTest::newRow("medium 5") << 2 << 5 << 2;
        QTest::newRow("hard 5") << 3 << 5 << 1;
        QTest::newRow("medium 9") << 2 << 9 << 4;
        QTest::newRow("hard 9") << 3 << 9 << 3;
    }
    void computerPicksWithinBand() {
        QFETCH(int, level);
        QFETCH(int, columns);
        QFETCH(int, band);
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        SteppingClock clock(42);
        TPlocha p(columns, &s.canvas, 1000, level, "kartix1.bmp");
        int widest = 0;
        for (int game = 0; game < 20; ++game) {
            p.NacitanieBMP("kartix1.bmp");
            p.Zamiesaj();
            p.Kresli();
            int moves = 0;
            while (!p.KoniecHry()) {
                QVERIFY(++moves < 10000);
                const QList<Cell> wasFree = BoardProbe(p).NotFound();
                p.Pocitac();
                const QList<Cell> up = BoardProbe(p).FaceUp();
                QCOMPARE(int(up.size()), 2);
                QVERIFY(wasFree.contains(up[0]) && wasFree.contains(up[1]));
                const int a = BoardProbe(p).Id(up[0]);
                const int b = BoardProbe(p).Id(up[1]);
                if (band >= 0)
                    QVERIFY2(std::abs(a - b) <= band, qPrintable(QString("%1 %2").arg(a).arg(b)));
                widest = std::max(widest, std::abs(a - b));
                if (wasFree.size() == 2)
                    QCOMPARE(a, b); // the last pair is always completed
                if (!p.RovnajuSa())
                    p.OtocSpat();
            }
        }
        // The band is used to its full width, and easy play is not banded.
        if (band >= 0)
            QCOMPARE(widest, band);
        else
            QVERIFY(widest > 3);
    }

    void computerAtOtherLevelTurnsOneCard() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        SteppingClock clock(9);
        TPlocha p(5, &s.canvas, 1000, 4, "kartix1.bmp");
        p.Pocitac();
        QCOMPARE(BoardProbe(p).FaceUp().size(), 1);
        // The next move passes over the card still up and turns one more.
        p.Pocitac();
        QCOMPARE(BoardProbe(p).FaceUp().size(), 2);
    }

    void computerWithoutFreeCardTurnsNothing() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 3, "kartix1.bmp");
        for (auto &row : p.Karty)
            for (auto &k : row)
                k.Najdene = true;
        s.changes.clear();
        p.Pocitac(); // must return
        QVERIFY(s.changes.isEmpty());
        QCOMPARE(BoardProbe(p).FaceUp().size(), 0);
    }

    // Above scale 1 the canvas draws the doubles beside the pictures' files; at
    // scale 1 none is read, so doubles that only appear later are still found.
    // A picture made anew at scale 2 is drawn again from them, every cell as
    // it was: a face up, backs, a found pair blank.
    void doublesFollowTheCanvasScale() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "kartix1.bmp");
        const Cell up{1, 2};
        p.OtocKartu(up.col, up.row);
        const int id = p.Karty[up.row][up.col].Oznacenie;
        const Cell found = BoardProbe(p).CellsOf((id + 1) % 10).value(0);
        for (auto &row : p.Karty)
            for (TZaznam &card : row)
                card.Najdene = card.Oznacenie == (id + 1) % 10;
        p.Kresli();
        fx.WriteDoubleSheet("kartix1.bmp");
        fx.WriteDoubleBack();

        s.image = QImage(1804, 800, QImage::Format_RGB888);
        s.image.setDevicePixelRatio(2);
        s.image.fill(Qt::black);
        p.redrawAtScale();
        const auto cell = [&s](Cell c) {
            QImage part = s.image.copy(200 * c.col, 200 * c.row, 200, 200);
            part.setDevicePixelRatio(1);
            return part;
        };
        QCOMPARE(cell(up), PictureFixture::DoubleTile(PictureFixture::TileColor(id)));
        Cell back = up;
        for (const Cell c : BoardProbe(p).NotFound())
            if (c != up)
                back = c;
        QCOMPARE(cell(back), PictureFixture::DoubleTile(PictureFixture::BackColor()));
        QImage blank(200, 200, QImage::Format_RGB888);
        blank.fill(Qt::white);
        QCOMPARE(cell(found), blank);
        QCOMPARE(BoardProbe(p).FaceUp(), QList<Cell>{up});
    }
};

QTEST_GUILESS_MAIN(TestBoard)
#include "test_board.moc"
