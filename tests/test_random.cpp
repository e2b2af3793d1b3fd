#include "platform/core/random.h"
#include "test_clock.h"

#include <QtTest>
#include <random>

// Reseeds the generator from a tick the test chooses; restores the clock.
struct FixedTick : SteppingClock {
    explicit FixedTick(uint32_t tick) : SteppingClock(tick, 0) { platform::Randomize(); }
};

class TestRandom : public QObject {
    Q_OBJECT

private slots:
    // Each draw is the high word of the standard MT19937's output times n, the
    // generator seeded with the tick as MT19937 is.
    void drawIsHighWordOfProduct_data() {
        QTest::addColumn<int>("n");
        QTest::newRow("rows") << 4;
        QTest::newRow("columns") << 9;
        QTest::newRow("large") << 2147483647;
    }
    void drawIsHighWordOfProduct() {
        QFETCH(int, n);
        std::mt19937 reference(1234u);
        FixedTick tick(1234u);
        for (int i = 0; i < 1000; ++i) {
            const uint64_t expected = (uint64_t(reference()) * uint64_t(n)) >> 32;
            const int32_t got = platform::Random(n);
            QCOMPARE(uint64_t(got), expected);
            QVERIFY(got >= 0 && got < n);
        }
    }

    // The 10000th output of MT19937 seeded with 5489 is 4123659995, as its
    // definition gives it; each draw takes one output.
    void isStandardMersenneTwister() {
        FixedTick tick(5489u);
        for (int i = 1; i < 10000; ++i)
            platform::Random(2);
        const int32_t n = 2147483647;
        QCOMPARE(uint64_t(platform::Random(n)), (uint64_t(4123659995u) * uint64_t(n)) >> 32);
    }

    void reseedFromSameTickRepeatsDraws() {
        int a = 0;
        {
            FixedTick tick(777u);
            a = platform::Random(1000000);
            platform::Randomize();
            QCOMPARE(platform::Random(1000000), a);
        }
        FixedTick other(778u);
        QVERIFY(platform::Random(1000000) != a);
    }
};

QTEST_GUILESS_MAIN(TestRandom)
#include "test_random.moc"
