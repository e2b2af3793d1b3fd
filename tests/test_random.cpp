#include "platform/random.h"

#include <QtTest>

class TestRandom : public QObject {
    Q_OBJECT

private slots:
    void drawIsHighWordOfProduct_data() {
        QTest::addColumn<int>("n");
        QTest::newRow("rows") << 4;
        QTest::newRow("columns") << 9;
        QTest::newRow("large") << 2147483647;
    }
    void drawIsHighWordOfProduct() {
        QFETCH(int, n);
        std::mt19937 reference(1234u);
        platform::RandomGenerator().seed(1234u);
        for (int i = 0; i < 1000; ++i) {
            const uint64_t expected = (uint64_t(reference()) * uint64_t(n)) >> 32;
            const int32_t got = platform::Random(n);
            QCOMPARE(uint64_t(got), expected);
            QVERIFY(got >= 0 && got < n);
        }
    }

    void reseedFromSameTickRepeatsDraws() {
        platform::SetTickSource([] { return 777u; });
        platform::Randomize();
        const int a = platform::Random(1000000);
        // Seeded with the tick itself.
        std::mt19937 reference(777u);
        QCOMPARE(uint64_t(a), (uint64_t(reference()) * 1000000u) >> 32);
        platform::Randomize();
        QCOMPARE(platform::Random(1000000), a);
        platform::SetTickSource([] { return 778u; });
        platform::Randomize();
        QVERIFY(platform::Random(1000000) != a);
        platform::SetTickSource({});
    }
};

QTEST_GUILESS_MAIN(TestRandom)
#include "test_random.moc"
