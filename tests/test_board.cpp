#include "fixtures.h"
#include "hraunit.h"
#include "platform/errors.h"
#include "platform/random.h"

#include <QtTest>
#include <map>
#include <memory>

using platform::TCanvas;

namespace {

std::map<int, int> idCounts(const TPlocha &p) {
    std::map<int, int> counts;
    for (const auto &row : p.Karty)
        for (const auto &k : row)
            ++counts[k.Oznacenie];
    return counts;
}

QList<int> layout(const TPlocha &p) {
    QList<int> ids;
    for (const auto &row : p.Karty)
        for (const auto &k : row)
            ids << k.Oznacenie;
    return ids;
}

int faceUp(const TPlocha &p) {
    int n = 0;
    for (const auto &row : p.Karty)
        for (const auto &k : row)
            n += k.Otocene ? 1 : 0;
    return n;
}

// Finds the cell of the other card with the same id.
QPoint partnerOf(const TPlocha &p, int row, int col) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < p.Sirka; ++c)
            if ((r != row || c != col) && p.Karty[r][c].Oznacenie == p.Karty[row][col].Oznacenie)
                return QPoint(c, r);
    return QPoint(-1, -1);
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
                    QCOMPARE(PictureFixture::Classify(k.BMP.Image().pixel(50, 50)), k.Oznacenie);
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
            const auto counts = idCounts(b);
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
        const QList<int> dealt = layout(p);
        QSet<QList<int>> seen;
        for (int i = 0; i < 5; ++i) {
            p.NacitanieBMP("kartix1.bmp");
            p.Zamiesaj();
            seen.insert(layout(p));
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
        QCOMPARE(PictureFixture::Classify(face.pixel(50, 30)), p.Karty[0][0].Oznacenie);
        QCOMPARE(PictureFixture::Classify(face.pixel(50, 80)), -2);
    }

    void drawsBacksFacesAndBlankCells() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "kartix1.bmp");
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                QCOMPARE(s.Cell(r, c), -1);
        // Outside the board nothing is drawn.
        QCOMPARE(QColor(s.image.pixel(550, 50)), QColor(Qt::black));

        p.OtocKartu(2, 1);
        QCOMPARE(s.Cell(1, 2), p.Karty[1][2].Oznacenie);
        QVERIFY(p.Karty[1][2].Otocene);

        // A third card up and unmatched, then a pair: the full redraw shows the
        // pair white and every other card face down.
        const QPoint partner = partnerOf(p, 1, 2);
        const QPoint other = partner == QPoint(0, 0) ? QPoint(1, 0) : QPoint(0, 0);
        p.OtocKartu(other.x(), other.y());
        p.Karty[other.y()][other.x()].Otocene = false; // as if turned back already
        p.OtocKartu(partner.x(), partner.y());
        QVERIFY(p.Otocene());
        s.changes.clear();
        QVERIFY(p.RovnajuSa());
        // Only cells whose pixels change are reported: the pair and the face
        // that goes down; backs drawn over backs are not.
        auto cell = [](QPoint c) { return QRect(100 * c.x(), 100 * c.y(), 100, 100); };
        QCOMPARE(int(s.changes.size()), 3);
        for (const QRect &changed : {cell({2, 1}), cell(partner), cell(other)})
            QVERIFY(s.changes.contains(changed));
        p.Karty[other.y()][other.x()].Otocene = true;
        QCOMPARE(s.Cell(1, 2), -2);
        QCOMPARE(s.Cell(partner.y(), partner.x()), -2);
        QCOMPARE(s.Cell(1, 2, 0, 0), -2); // the blank covers the whole cell
        QCOMPARE(s.Cell(1, 2, 99, 99), -2);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                if (!p.Karty[r][c].Najdene)
                    QCOMPARE(s.Cell(r, c), -1);
        QVERIFY(!p.KoniecHry());
    }

    void unmatchedCardsTurnBack() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "kartix1.bmp");
        QPoint second(1, 0);
        if (p.Karty[0][1].Oznacenie == p.Karty[0][0].Oznacenie)
            second = QPoint(2, 0);
        p.OtocKartu(0, 0);
        QVERIFY(!p.Otocene());
        p.OtocKartu(second.x(), second.y());
        QVERIFY(p.Otocene());
        QVERIFY(!p.RovnajuSa());
        QCOMPARE(faceUp(p), 2); // a miss changes nothing
        s.changes.clear();
        p.OtocSpat();
        QCOMPARE(faceUp(p), 0);
        QCOMPARE(s.Cell(0, 0), -1);
        QCOMPARE(s.Cell(second.y(), second.x()), -1);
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
        const QList<int> ids = layout(p);
        const int up = faceUp(p);
        s.changes.clear();
        p.OtocKartu(x, y);
        QVERIFY(s.changes.isEmpty());
        QCOMPARE(s.image, before);
        QCOMPARE(layout(p), ids);
        QCOMPARE(faceUp(p), up);
    }

    void gameEndsOnlyWhenAllFound() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "kartix1.bmp");
        int found = 0;
        for (auto &row : p.Karty)
            for (auto &k : row) {
                QVERIFY(!p.KoniecHry());
                k.Najdene = true;
                ++found;
            }
        QCOMPARE(found, 20);
        QVERIFY(p.KoniecHry());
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
        QCOMPARE(s.Cell(1, 1, 10, 10), -2);
        QCOMPARE(s.Cell(1, 1, 99, 99), -2);
        // The blank cell's own neighbours to the right and below are backs.
        QCOMPARE(s.Cell(1, 2, 10, 10), -1);
        QCOMPARE(s.Cell(2, 1, 10, 10), -1);
    }

    void replacedBackFileShowsAtNextRedraw() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "kartix1.bmp");
        const QColor other(200, 10, 10);
        fx.WriteBack(100, 100, other);
        QCOMPARE(s.Cell(0, 0), -1);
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
        QCOMPARE(s.Cell(0, 0), -1);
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
                QList<QPoint> wasFree;
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < columns; ++c)
                        if (!p.Karty[r][c].Najdene)
                            wasFree << QPoint(c, r);
                p.Pocitac();
                QList<QPoint> up;
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < columns; ++c)
                        if (p.Karty[r][c].Otocene)
                            up << QPoint(c, r);
                QCOMPARE(int(up.size()), 2);
                QVERIFY(wasFree.contains(up[0]) && wasFree.contains(up[1]));
                const int a = p.Karty[up[0].y()][up[0].x()].Oznacenie;
                const int b = p.Karty[up[1].y()][up[1].x()].Oznacenie;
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
        QCOMPARE(faceUp(p), 1);
        // The next move passes over the card still up and turns one more.
        p.Pocitac();
        QCOMPARE(faceUp(p), 2);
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
        QCOMPARE(faceUp(p), 0);
    }
};

QTEST_GUILESS_MAIN(TestBoard)
#include "test_board.moc"
