// The text reader's line rules where the file is read in pieces: a line break
// or the end mark may fall on the edge of a piece.
#include "platform/core/textfile.h"

#include <QBuffer>
#include <QtTest>

namespace {

// The reader takes the file in pieces of this many bytes.
constexpr int Chunk = 16 * 1024;

// Short lines up to `lastLineEnd`, where the last of them ends: the byte at that
// offset is what follows its text. Gives the bytes and the lines.
std::pair<QByteArray, QStringList> linesUpTo(int lastLineEnd) {
    QByteArray bytes;
    QStringList lines;
    for (int k = 0; bytes.size() + 40 < lastLineEnd; ++k) {
        const QByteArray line = QByteArray::number(1000000 + k);
        bytes += line + "\r\n";
        lines << QString::fromLatin1(line);
    }
    const QByteArray last(lastLineEnd - bytes.size(), 'z');
    bytes += last;
    lines << QString::fromLatin1(last);
    return {bytes, lines};
}

QStringList readAll(QByteArray bytes) {
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    platform::TextReader reader(device, bytes.size());
    QStringList lines;
    while (!reader.AtEnd() && lines.size() < 10000)
        lines << QString::fromLatin1(reader.ReadLineBytes());
    return lines;
}

} // namespace

class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    // `rest` follows lines whose last one ends at the last byte of the first
    // piece (`atEdge` - 1) or the first byte of the second (`atEdge`).
    void linesAcrossPieces_data() {
        QTest::addColumn<int>("lastLineEnd");
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<QStringList>("moreLines");
        QTest::newRow("CR last in a piece, LF first in the next")
            << Chunk - 1 << QByteArray("\r\nnext\r\n") << QStringList{"next"};
        QTest::newRow("CR LF across the edge, nothing after")
            << Chunk - 1 << QByteArray("\r\n") << QStringList{};
        QTest::newRow("CR alone at the edge")
            << Chunk - 1 << QByteArray("\rnext\rlast") << QStringList{"next", "last"};
        QTest::newRow("two CRs across the edge: an empty line")
            << Chunk - 1 << QByteArray("\r\rnext") << QStringList{"", "next"};
        QTest::newRow("CR ends the file at the edge")
            << Chunk - 1 << QByteArray("\r") << QStringList{};
        QTest::newRow("LF first in the next piece")
            << Chunk << QByteArray("\nnext\n") << QStringList{"next"};
        QTest::newRow("CR after the edge, LF after it")
            << Chunk << QByteArray("\r\nnext") << QStringList{"next"};
        QTest::newRow("end mark after a CR at the edge") << Chunk - 1
                                                         << QByteArray("\r\x1A"
                                                                       "after\r\n")
                                                         << QStringList{};
        QTest::newRow("end mark first in the next piece") << Chunk
                                                          << QByteArray("\x1A"
                                                                        "after\r\n")
                                                          << QStringList{};
        QTest::newRow("end mark inside a line") << Chunk - 1
                                                << QByteArray("\r\nbefore\x1A"
                                                              "after\r\nmore\r\n")
                                                << QStringList{"before"};
        QTest::newRow("a line over the edge")
            << Chunk + 10 << QByteArray("\r\nnext") << QStringList{"next"};
    }
    void linesAcrossPieces() {
        QFETCH(int, lastLineEnd);
        QFETCH(QByteArray, rest);
        QFETCH(QStringList, moreLines);
        auto [bytes, lines] = linesUpTo(lastLineEnd);
        QCOMPARE(bytes.size(), lastLineEnd);
        const QStringList got = readAll(bytes + rest);
        QCOMPARE(got.size(), lines.size() + moreLines.size());
        QCOMPARE(got, lines + moreLines);
    }

    // Within one piece: the end mark ends the file in the middle of a line, and
    // lines past the end read as empty.
    void endMarkInsideALine() {
        QByteArray bytes("first\r\nsec\x1A"
                         "ond\r\nthird\r\n");
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        platform::TextReader reader(device, bytes.size());
        QCOMPARE(reader.ReadLineBytes(), QByteArray("first"));
        QVERIFY(!reader.AtEnd());
        QCOMPARE(reader.ReadLineBytes(), QByteArray("sec"));
        QVERIFY(reader.AtEnd());
        QCOMPARE(reader.ReadLineBytes(), QByteArray());
        QVERIFY(reader.AtEnd());
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_textfile.moc"
