/*
 * Tests saving a card game board to a text file and loading it back, down to the exact bytes, the
 * wording of refusals and the state left behind. A test makes a PictureFixture first, since bare
 * file names such as "hra.txt" rely on its folder being the current one, then a Surface and a
 * TPlocha that draws on it. Good and bad files mostly start as validLines, are altered by with and
 * turned into bytes by joined. The refusal tests take a snapshot after the folder and the board
 * are ready, call Load, and compare with a second snapshot. The save tests compare the file's
 * bytes or the folder's listing in the same way.
 */
#include "board/hraunit.h"
#include "fixtures.h"
#include "platform/core/errors.h"
#include "platform/core/fileaccess.h"

#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using platform::TCanvas;

namespace {

// Takes from this thread, while it lives, the capabilities that let root read
// any file; the permission bits then hold for root as for anyone.
class WithoutFileOverride {
public:
    // Clears the bits in the effective set only. The permitted set keeps them, which is what lets
    // the destructor raise them again. If either system call fails, active_ stays false and
    // nothing is restored later, so a test has to ask Active before it relies on the permission
    // bits.
    WithoutFileOverride() {
        if (!get(saved_))
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // A version 3 capability set is two 32-bit words, so cap / 32 picks the word and cap % 32
        // the bit. CAP_DAC_OVERRIDE is 1 and CAP_DAC_READ_SEARCH is 2, so both fall in word 0,
        // with masks 2 and 4.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        active_ = set(reduced);
    }
    ~WithoutFileOverride() {
        if (active_)
            set(saved_);
    }
    bool Active() const { return active_; }

private:
    static bool get(__user_cap_data_struct *data) {
        // The pid 0 means the calling thread. Version 3 makes the kernel fill two data structs, so
        // data must point to an array of two.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool set(__user_cap_data_struct *data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }
    __user_cap_data_struct saved_[2] = {};
    bool active_ = false;
};

// Everything a load could change, pictures by identity.
struct Snapshot {
    int32_t sirka = 0, cas = 0, uroven = 0;
    // The four lists run row by row in step: index i is the same card in each of them.
    QList<int> ids;
    QList<bool> found, up;
    // QImage::cacheKey is shared by copies of one image and differs for an image loaded anew, even
    // with equal pixels. Comparing keys therefore also catches a load that swapped a picture for
    // an identical one.
    QList<qint64> faces;
    qint64 back = 0;
    QImage canvas;
};

Snapshot snapshot(const TPlocha &p, const Surface &s) {
    // The values follow the order of the fields in Snapshot; the four empty braces are ids, found,
    // up and faces, filled below. The copied canvas keeps the pixels of this moment, because
    // QImage detaches when the surface is drawn on later.
    Snapshot n{p.Sirka, p.Cas, p.Uroven, {}, {}, {}, {}, p.Pozadie.Image().cacheKey(), s.image};
    for (const auto &row : p.Karty)
        for (const auto &k : row) {
            n.ids << k.Oznacenie;
            n.found << k.Najdene;
            n.up << k.Otocene;
            n.faces << k.BMP.Image().cacheKey();
        }
    return n;
}

// A failed QCOMPARE marks the test as failed and returns from this helper only, so the caller runs
// on. Call it as the last step, or where going on does no harm.
void compareSnapshots(const Snapshot &a, const Snapshot &b) {
    QCOMPARE(a.sirka, b.sirka);
    QCOMPARE(a.cas, b.cas);
    QCOMPARE(a.uroven, b.uroven);
    QCOMPARE(a.ids, b.ids);
    QCOMPARE(a.found, b.found);
    QCOMPARE(a.up, b.up);
    QCOMPARE(a.faces, b.faces);
    QCOMPARE(a.back, b.back);
    QVERIFY(a.canvas == b.canvas);
}

// A valid saved game of `columns` columns, dealt but not shuffled (card k has
// id (row % 2) * columns + column), with the pair of id 4 found. Card k has its
// id on line 9 + 2k and its flag on line 10 + 2k.
QList<QByteArray> validLines(int columns = 5) {
    // The eight header lines are, in order, the player flag, the two scores, the number of
    // players, the sheet, the columns, the level and the pause. With 5 columns the file has 8 + 2
    // * 20 = 48 lines, a count several rows below depend on.
    QList<QByteArray> lines{"TRUE", "3",  "1", "1", "kartix2.bmp", QByteArray::number(columns),
                            "2",    "750"};
    for (int k = 0; k < 4 * columns; ++k) {
        const int id = (k / columns % 2) * columns + k % columns;
        lines << QByteArray::number(id) << (id == 4 ? "TRUE" : "FALSE");
    }
    return lines;
}

// The line number counts from 1, as in the messages of Load, and must lie within the list. The
// list is taken by value, so the caller's lines stay as they are and nested calls add up their
// changes.
QList<QByteArray> with(QList<QByteArray> lines, int line, const QByteArray &value) {
    lines[line - 1] = value;
    return lines;
}

// The last line gets a break too, so a file without a final break is made by chopping it off.
QByteArray joined(const QList<QByteArray> &lines, const QByteArray &lineBreak = "\r\n") {
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + lineBreak;
    return out;
}

// Fails the running test if the file can't be opened or is written short, unlike writeBytes, which
// reports nothing.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that can't be opened gives the same empty array as an empty file, so callers compare with
// contents known not to be empty, or check for emptiness first.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden entries are included so that a leftover temporary file with a leading dot would show.
// QDir sorts by name by default, which makes two listings comparable. FIFOs are left out, since
// QDir::System is not asked for.
QStringList folderListing(const PictureFixture &fx) {
    return QDir(fx.Path(".")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The two cards of every pair share one face, and no other cards do.
void checkSharedFaces(const TPlocha &p) {
    QList<const TZaznam *> cards;
    for (const auto &row : p.Karty)
        for (const auto &k : row)
            cards << &k;
    // Visits each pair of cards once, 190 pairs for 20 cards. Comparing the two truth values
    // checks both directions at once: equal ids must share a picture, and different ids must not.
    for (qsizetype a = 0; a < cards.size(); ++a)
        for (qsizetype b = a + 1; b < cards.size(); ++b)
            QCOMPARE(cards[a]->BMP.Image().cacheKey() == cards[b]->BMP.Image().cacheKey(),
                     cards[a]->Oznacenie == cards[b]->Oznacenie);
}

// Makes files larger than `bytes` fail to write, as on a full disk.
struct FileSizeLimit {
    rlimit previous{};
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write fails with an error that the code under test can report. The limit holds for the
    // whole process, so its scope should cover little more than the save.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous); }
};

} // namespace

// Prepares the scratch folder of one hostile case.
using Setup = std::function<void(PictureFixture &)>;

void writeBytes(const QString &name, const QByteArray &bytes) {
    QFile f(name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A BMP of about 1 KB whose header declares width x height pixels of `bits` bits.
QByteArray bmpHeaderOnly(qint32 width, qint32 height, quint16 bits) {
    // The stream overwrites the start of the zeroed buffer and leaves its length at 1024. Of the
    // 40-byte info header only the first 24 bytes are written; the remaining fields and the pixel
    // data stay zero.
    QByteArray b(1024, '\0');
    QDataStream out(&b, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The size is computed in 64 bits and then cut to the unsigned field. 5700 x 5700 at 32 bits
    // gives 129960000 bytes, far more than the file holds. A negative height, meaning rows stored
    // top down, wraps: 3 x -2228226 at 24 bits gives -20054034, stored as 4274913262.
    const quint32 pixels = quint32(qint64(width) * height * bits / 8);
    out.writeRawData("BM", 2);
    out << quint32(54 + pixels) << quint32(0) << quint32(54);
    out << quint32(40) << width << height << quint16(1) << bits << quint32(0) << pixels;
    return b;
}

// A 32-bit BMP with an alpha channel (a version 4 header with bit fields),
// which Qt's own writer does not make.
QByteArray bmpWithAlpha(const QImage &picture) {
    // ARGB32 holds colours not multiplied by alpha, so pixel() yields 0xAARRGGBB values that match
    // the four channel masks written below without further work.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const quint32 pixels = quint32(argb.width() * argb.height() * 4);
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(14 + 108 + pixels) << quint32(0) << quint32(14 + 108);
    out << quint32(108) << qint32(argb.width()) << qint32(argb.height()) << quint16(1)
        << quint16(32) << quint32(3) << pixels << quint32(2835) << quint32(2835) << quint32(0)
        << quint32(0);
    out << quint32(0x00FF0000) << quint32(0x0000FF00) << quint32(0x000000FF) << quint32(0xFF000000)
        << quint32(0x73524742);
    for (int i = 0; i < 12; ++i)
        out << quint32(0); // colour space end points and gamma, unused for sRGB
    // A positive height means that the bottom row is stored first. At four bytes a pixel each row
    // already ends on a four-byte boundary, so no padding is written. A 100 x 100 picture gives
    // 122 + 40000 bytes.
    for (int y = argb.height() - 1; y >= 0; --y)
        for (int x = 0; x < argb.width(); ++x)
            out << quint32(argb.pixel(x, y));
    return b;
}

// Lets a Setup be stored in a QVariant, which addColumn and QFETCH need. The macro specialises a
// template in the global namespace, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(Setup)

class TestSaveFile : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test of the same name without "_data" and runs that test
    // once for each row. QFETCH looks a column up by name and type, so a change to either must be
    // made in both slots.
    void roundTripRestoresGame_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ktoHra");
        QTest::addColumn<int>("skore1");
        QTest::addColumn<int>("skore2");
        QTest::addColumn<int>("hraci");
        QTest::addColumn<int>("uroven");
        QTest::addColumn<int>("cas");
        QTest::newRow("5 columns") << 5 << "hra" << true << 0 << 2 << 1 << 1 << 1000;
        QTest::newRow("7 columns, name ends in .txt")
            << 7 << "hra.txt" << false << 4 << 3 << 2 << 2 << 750;
        QTest::newRow("9 columns") << 9 << "deviat" << false << 8 << 1 << 2 << 3 << 500;
    }
    void roundTripRestoresGame() {
        QFETCH(int, columns);
        QFETCH(QString, name);
        QFETCH(bool, ktoHra);
        QFETCH(int, skore1);
        QFETCH(int, skore2);
        QFETCH(int, hraci);
        QFETCH(int, uroven);
        QFETCH(int, cas);
        PictureFixture fx;
        fx.WriteSheet("kartix2.bmp");
        fx.WriteBack();
        Surface s1;
        TPlocha saved(columns, &s1.canvas, cas, uroven, "kartix2.bmp");
        // Flags are set by id, so both cards of a pair get the same one. Load refuses a file in
        // which only one card of a pair is found.
        for (auto &row : saved.Karty)
            for (auto &k : row)
                k.Najdene = k.Oznacenie == 0 || k.Oznacenie == 3;
        saved.Save(name, ktoHra, skore1, skore2, hraci, "kartix2.bmp");
        // ".txt" is always added, also after a name that has it.
        QVERIFY(QFile::exists(name + ".txt"));
        // Matters for the row named "hra.txt": the save must make "hra.txt.txt" and no "hra.txt".
        // For the other names the second half is true by itself.
        QVERIFY(!QFile::exists(name) || !name.endsWith(".txt"));

        Surface s2;
        // The board starts at 5 columns with a card turned up, so the 7 and 9 column rows also
        // check that Load resizes it, and each row checks that no card is left turned.
        TPlocha loaded(5, &s2.canvas, 1000, 1, "kartix2.bmp");
        loaded.OtocKartu(0, 0);
        const TLoad header = loaded.Load(name + ".txt");
        const TLoad expected{
            ktoHra ? "TRUE" : "FALSE", QString::number(skore1), QString::number(skore2),
            QString::number(hraci),    "kartix2.bmp",           QString::number(columns),
            QString::number(uroven),   QString::number(cas)};
        QCOMPARE(header, expected);
        QCOMPARE(loaded.Sirka, columns);
        QCOMPARE(loaded.Uroven, uroven);
        QCOMPARE(loaded.Cas, cas);
        QCOMPARE(int(loaded.Karty.size()), 4);
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(int(loaded.Karty[r].size()), columns);
            for (int c = 0; c < columns; ++c) {
                const TZaznam &k = loaded.Karty[r][c];
                QCOMPARE(k.Oznacenie, saved.Karty[r][c].Oznacenie);
                QCOMPARE(k.Najdene, saved.Karty[r][c].Najdene);
                QVERIFY(!k.Otocene);
                QCOMPARE(PictureFixture::Classify(k.BMP.Image().pixel(50, 50)), Face(k.Oznacenie));
                // Redrawn: found cards blank, all others face down.
                QCOMPARE(s2.Shows({r, c}), k.Najdene ? Seen::Blank : Seen::Back);
            }
        }
        checkSharedFaces(loaded);
    }

    void savedSevenColumnGameIsExact() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(7, &s.canvas, 750, 2, "kartix1.bmp");
        // The constructor shuffles, so the cards are dealt again in their fixed order; otherwise
        // the expected bytes could not be worked out beforehand.
        p.NacitanieBMP("kartix1.bmp"); // unshuffled: rows hold 0..6, 7..13, 0..6, 7..13
        for (auto &row : p.Karty)
            for (auto &k : row)
                k.Najdene = k.Oznacenie == 2 || k.Oznacenie == 13;
        p.Karty[1][1].Otocene = true; // not saved
        // The sheet name written is the argument, not the sheet this board was dealt from. Its "č"
        // must appear in the file as the two UTF-8 bytes C4 8D.
        p.Save("hra", false, 12, -1, 2, QString::fromUtf8("kartičky.bmp"));

        QByteArray expected = "FALSE\r\n12\r\n-1\r\n2\r\nkarti\xC4\x8Dky.bmp\r\n7\r\n2\r\n750\r\n";
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 7; ++c) {
                const int id = (r % 2) * 7 + c;
                expected += QByteArray::number(id) + "\r\n";
                expected += (id == 2 || id == 13) ? "TRUE\r\n" : "FALSE\r\n";
            }
        const QByteArray bytes = readFile("hra.txt");
        QCOMPARE(bytes, expected);
        // 8 header lines and two lines for each of 28 cards make 64. Equal counts of CR LF, LF and
        // CR mean that no break stands alone, and that the last line ends with one too.
        QCOMPARE(bytes.count("\r\n"), 64);
        QCOMPARE(bytes.count('\n'), 64);
        QCOMPARE(bytes.count('\r'), 64);
        QCOMPARE(bytes.split('\n')[5], QByteArray("7\r"));
    }

    // Files written by earlier builds of the game load and save again unchanged.
    void earlierFilesSaveAgainByteForByte_data() {
        QTest::addColumn<QString>("name");
        for (const char *name : {"pat-stlpcov.txt", "sedem-stlpcov.txt", "devat-stlpcov.txt"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void earlierFilesSaveAgainByteForByte() {
        QFETCH(QString, name);
        // An empty result would mean that the file was not found, and the comparison at the end
        // could then pass on two empty arrays; hence the check that follows.
        const QByteArray earlier = readFile(QStringLiteral(DATA_DIR "/../fuzz/corpus/") + name);
        QVERIFY(!earlier.isEmpty());
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        writeFile("earlier.txt", earlier);
        Surface s;
        TPlocha p(5, &s.canvas, 1000, 1, "kartix1.bmp");
        const TLoad h = p.Load("earlier.txt");
        // Only the first five header values are handed back. Columns, level and pause come from
        // the board, so equal bytes also show that Load put them there.
        p.Save("again", h[0] == "TRUE", h[1].toInt(), h[2].toInt(), h[3].toInt(), h[4]);
        QCOMPARE(readFile("again.txt"), earlier);
    }

    void acceptedForms_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<int>>("foundIds");
        QTest::addColumn<int>("uroven");
        QTest::addColumn<int>("cas");
        const QList<QByteArray> v = validLines();
        QByteArray mixed;
        for (qsizetype i = 0; i < v.size(); ++i)
            mixed += v[i] + QList<QByteArray>{"\r\n", "\n", "\r"}[i % 3];
        QTest::newRow("CR LF") << joined(v) << QList<int>{4} << 2 << 750;
        QTest::newRow("LF") << joined(v, "\n") << QList<int>{4} << 2 << 750;
        QTest::newRow("CR") << joined(v, "\r") << QList<int>{4} << 2 << 750;
        QTest::newRow("mixed breaks") << mixed << QList<int>{4} << 2 << 750;
        QTest::newRow("no final break") << joined(v).chopped(2) << QList<int>{4} << 2 << 750;
        QTest::newRow("text after end mark") << joined(v) + "\x1A" + "garbage\r\n"
                                             << QList<int>{4} << 2 << 750;
        QTest::newRow("extra lines") << joined(v) + "more\r\n" << QList<int>{4} << 2 << 750;
        QTest::newRow("found as true, 1 and 0")
            << joined(with(with(with(with(v, 10, "true"), 30, "1"), 18, "0"), 38, "0"))
            << QList<int>{0} << 2 << 750;
        QTest::newRow("other number forms")
            << joined(with(with(with(v, 9, "$0"), 11, " x1"), 14, "0.0")) << QList<int>{4} << 2
            << 750;
        // Level and pause are taken as they stand, without a range check, unlike the columns and
        // the card ids.
        QTest::newRow("level outside 1..3, any pause")
            << joined(with(with(v, 7, "4"), 8, "-20")) << QList<int>{4} << 4 << -20;
        QTest::newRow("header forms as read")
            << joined(with(with(with(v, 1, "tRuE"), 2, "$10"), 4, " 0")) << QList<int>{4} << 2
            << 750;
        // The file on disk is kartix2.bmp, so the sheet must be found even where the file system
        // tells letter cases apart. The header still returns the name as it was written.
        QTest::newRow("sheet name in other letter case")
            << joined(with(v, 5, "Kartix2.BMP")) << QList<int>{4} << 2 << 750;
    }
    void acceptedForms() {
        QFETCH(QByteArray, file);
        QFETCH(QList<int>, foundIds);
        QFETCH(int, uroven);
        QFETCH(int, cas);
        PictureFixture fx;
        fx.WriteSheet("kartix2.bmp");
        fx.WriteBack();
        writeFile("hra.txt", file);
        Surface s;
        TPlocha p(9, &s.canvas, 500, 3, "kartix2.bmp");
        const TLoad header = p.Load("hra.txt");
        // The header comes back as the text of lines 1 to 8.
        const QList<QByteArray> lines = file.replace("\r\n", "\n").replace('\r', '\n').split('\n');
        // CR LF has to be replaced before the lone CR; the other way round, one CR LF would become
        // two breaks and each later line would shift. The file is already on disk, so changing the
        // array here does not affect the load.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(header[i], QString::fromUtf8(lines[i]));
        QCOMPARE(p.Sirka, 5);
        QCOMPARE(p.Uroven, uroven);
        QCOMPARE(p.Cas, cas);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                const TZaznam &k = p.Karty[r][c];
                QCOMPARE(k.Oznacenie, (r % 2) * 5 + c);
                QCOMPARE(k.Najdene, foundIds.contains(k.Oznacenie));
                QCOMPARE(s.Shows({r, c}), k.Najdene ? Seen::Blank : Seen::Back);
            }
    }

    // Each check of a load: the board stays exactly as it was and the message
    // names the line and says why.
    void rejectedFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("remove");   // a file removed before loading
        QTest::addColumn<QString>("loadName"); // what Load is given
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("why");
        const QList<QByteArray> v = validLines();
        // Both where and why must occur in the message. The defaults remove nothing and load
        // "hra.txt", so only rows about a missing file or folder give them.
        const auto row = [](const char *name, const QByteArray &file, const QString &where,
                            const QString &why, const QString &remove = {},
                            const QString &loadName = "hra.txt") {
            QTest::newRow(name) << file << remove << loadName << where << why;
        };
        row("empty file", "", "Riadok 1 chýba", "kratší");
        row("cut short", joined(v.first(30)), "Riadok 31 chýba", "kratší");
        row("end mark inside", joined(v.first(19)) + "\x1A" + joined(v.sliced(19)),
            "Riadok 20 chýba", "kratší");
        row("line 1 not a boolean", joined(with(v, 1, "ANO")), "Riadok 1:", "\"ANO\"");
        row("line 1 with trailing blank", joined(with(v, 1, "TRUE ")), "Riadok 1:", "\"TRUE \"");
        row("line 2 fraction", joined(with(v, 2, "1.5")), "Riadok 2:", "\"1.5\"");
        row("line 3 word", joined(with(v, 3, "tri")), "Riadok 3:", "\"tri\"");
        row("line 4 empty", joined(with(v, 4, "")), "Riadok 4:", "\"\"");
        row("line 7 boolean", joined(with(v, 7, "TRUE")), "Riadok 7:", "\"TRUE\"");
        row("line 8 too large", joined(with(v, 8, "3000000000")), "Riadok 8:", "\"3000000000\"");
        row("line 6 word", joined(with(v, 6, "five")), "Riadok 6:", "\"five\"");
        row("one column", joined(with(v, 6, "1")), "Riadok 6:", "od 2 do 9");
        row("ten columns", joined(with(v, 6, "10")), "Riadok 6:", "od 2 do 9");
        row("no columns", joined(with(v, 6, "0")), "Riadok 6:", "od 2 do 9");
        // This hexadecimal form is accepted as a number and fails at the range check, so the
        // message speaks of 2 to 9 and not of an invalid number.
        row("negative columns", joined(with(v, 6, "$FFFFFFFF")), "Riadok 6:", "od 2 do 9");
        // Seven columns need 8 + 2 * 28 = 64 lines, but the file has 48, so the first missing one
        // is 49.
        row("more columns than cards", joined(with(v, 6, "7")), "Riadok 49 chýba", "kratší");
        row("id too large", joined(with(v, 9, "10")), "Riadok 9:", "od 0 do 9");
        row("id negative", joined(with(v, 9, "-1")), "Riadok 9:", "od 0 do 9");
        row("id not a number", joined(with(v, 13, "2a")), "Riadok 13:", "\"2a\"");
        row("id three times", joined(with(v, 11, "0")), "Riadok 29:", "tretíkrát");
        row("pair half found", joined(with(v, 10, "TRUE")), "Riadok 30:", "riadku 10");
        row("pair half not found", joined(with(v, 38, "FALSE")), "Riadok 38:", "riadku 18");
        row("found flag word", joined(with(v, 10, "ano")), "Riadok 10:", "\"ano\"");
        row("found flag trailing blank", joined(with(v, 12, "FALSE ")), "Riadok 12:", "\"FALSE \"");
        row("no sheet name", joined(with(v, 5, "")), "Riadok 5:", "chýba názov");
        row("sheet in parent folder", joined(with(v, 5, "../kartix2.bmp")),
            "Riadok 5:", "priečinok");
        row("sheet in subfolder", joined(with(v, 5, "sub/kartix1.bmp")), "Riadok 5:", "priečinok");
        // The scratch folder does not exist yet when the rows are built, so the test puts the real
        // path in place of this mark.
        row("sheet by absolute path", joined(with(v, 5, "@ABS@")), "Riadok 5:", "priečinok");
        row("sheet with backslash", joined(with(v, 5, "sub\\kartix1.bmp")),
            "Riadok 5:", "priečinok");
        row("parent folder as name", joined(with(v, 5, "..")), "Riadok 5:", "priečinok");
        row("built-in resource", joined(with(v, 5, ":kartix1.bmp")), "Riadok 5:", "priečinok");
        row("control character", joined(with(v, 5, "kartix2.bmp\t")), "Riadok 5:", "riadiace");
        row("sheet missing", joined(with(v, 5, "chyba.bmp")), "Riadok 5:", "chyba.bmp");
        // The saved game names itself as its sheet, a file that exists but holds no picture.
        row("sheet not a picture", joined(with(v, 5, "hra.txt")), "Riadok 5:", "hra.txt");
        row("back missing", joined(v), "pozadie.bmp", "pozadie.bmp", "pozadie.bmp");
        row("saved game missing", "", "Súbor \"hra.txt\" sa nedá načítať", "neexistuje", "hra.txt");
        row("saved game in missing folder", "", "Súbor \"nie/hra.txt\" sa nedá načítať",
            "priečinok, v ktorom má byť, neexistuje", {}, "nie/hra.txt");
    }
    void rejectedFileChangesNothing() {
        QFETCH(QByteArray, file);
        QFETCH(QString, remove);
        QFETCH(QString, loadName);
        QFETCH(QString, where);
        QFETCH(QString, why);
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteSheet("kartix2.bmp");
        fx.WriteBack();
        QVERIFY(QDir(fx.Path(".")).mkdir("sub"));
        fx.WriteSheet("sub/kartix1.bmp");
        // A board in the middle of a game: one pair out, one card face up.
        Surface s;
        // The board differs from validLines in columns, level, pause and sheet, so a load that was
        // refused only after it had changed something would show in the snapshot.
        TPlocha p(9, &s.canvas, 500, 3, "kartix1.bmp");
        p.Karty[1][1].Najdene = true;
        p.Kresli();
        p.OtocKartu(0, 0);

        writeFile("hra.txt", file.replace("@ABS@", fx.Path("kartix1.bmp").toUtf8()));
        if (!remove.isEmpty())
            fx.Remove(remove);
        const Snapshot before = snapshot(p, s);
        // QFAIL records the failure and returns from the test. It throws nothing, so the handler
        // below sees only what Load throws.
        try {
            p.Load(loadName);
            QFAIL("the file was loaded");
        } catch (const platform::Error &e) {
            QVERIFY2(e.message().contains(where) && e.message().contains(why),
                     qPrintable(e.message()));
        }
        compareSnapshots(snapshot(p, s), before);
    }

    void twoLoadsGiveSameBoardWithFacesOfNamedSheet() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        // A sheet whose tile k shows colour 17 - k, unlike the board's own sheet.
        QImage sheet(1800, 100, QImage::Format_RGB888);
        // The board's own sheet shows colour k on tile k. Reversing the order proves which sheet
        // the faces came from: a card with id 0 must show colour 17.
        for (int k = 0; k < 18; ++k)
            for (int x = 0; x < 100; ++x)
                for (int y = 0; y < 100; ++y)
                    sheet.setPixelColor(100 * k + x, y, PictureFixture::TileColor(17 - k));
        QVERIFY(sheet.save(fx.Path("obratene.bmp"), "BMP"));

        Surface s;
        TPlocha p(7, &s.canvas, 750, 2, "kartix1.bmp"); // shuffled
        for (auto &row : p.Karty)
            for (auto &k : row)
                k.Najdene = k.Oznacenie % 3 == 0;
        p.Save("hra", true, 1, 2, 1, "obratene.bmp");

        Surface s2;
        TPlocha q(5, &s2.canvas, 1000, 1, "kartix1.bmp");
        q.Load("hra.txt");
        const Snapshot first = snapshot(q, s2);
        QList<QImage> firstFaces;
        for (const auto &row : q.Karty)
            for (const auto &k : row)
                firstFaces << k.BMP.Image();
        // Turns a card between the two loads, so the second load has to undo it to give the same
        // snapshot.
        q.OtocKartu(1, 1);
        q.Load("hra.txt");
        Snapshot second = snapshot(q, s2);
        QList<QImage> secondFaces;
        for (const auto &row : q.Karty)
            for (const auto &k : row) {
                secondFaces << k.BMP.Image();
                QCOMPARE(PictureFixture::Classify(k.BMP.Image().pixel(50, 50)),
                         Face(17 - k.Oznacenie));
            }
        QCOMPARE(secondFaces, firstFaces);
        second.faces = first.faces; // fresh pictures, same pixels
        second.back = first.back;
        compareSnapshots(second, first);
        // The saved board was shuffled, so equal ids show that the order of the cards is kept and
        // not dealt anew.
        QCOMPARE(snapshot(q, s2).ids, snapshot(p, s).ids);
        checkSharedFaces(q);
    }

    void failedSaveLeavesEarlierFileWhole() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        Surface s;
        TPlocha p(9, &s.canvas, 500, 3, "kartix1.bmp");
        p.Save("hra", true, 0, 0, 1, "kartix1.bmp");
        const QByteArray earlier = readFile("hra.txt");
        // Shows that the first save was really read back and that a whole file is well over the
        // 100 bytes allowed below, so the next save must hit the limit.
        QVERIFY(earlier.size() > 300);
        const QStringList files = folderListing(fx);

        // The next save would write another flag and other scores, so an overwritten file could
        // not pass for the earlier one.
        p.Karty[0][0].Najdene = true;
        try {
            // Room for about 20 lines, then every write fails.
            FileSizeLimit limit(100);
            p.Save("hra", false, 5, 6, 2, "kartix1.bmp");
            QFAIL("the save succeeded");
        } catch (const platform::InOutError &e) {
            QVERIFY2(e.message().contains("hra.txt"), qPrintable(e.message()));
        }
        // Leaving the try block by the exception destroyed the FileSizeLimit, so from here on the
        // process writes without it and the last save can succeed.
        QCOMPARE(readFile("hra.txt"), earlier);
        QCOMPARE(folderListing(fx), files); // no temporary file left behind

        p.Save("hra", false, 5, 6, 2, "kartix1.bmp");
        QVERIFY(readFile("hra.txt").startsWith("FALSE\r\n5\r\n6\r\n2\r\n"));
    }

    void saveThatCannotStartWritesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing folder") << "nie/je/hra"
                                        << "priečinok, v ktorom má byť, neexistuje";
        QTest::newRow("target is a folder") << "priecinok"
                                            << "je to priečinok";
        QTest::newRow("target is a FIFO") << "rura"
                                          << "je to rúra (FIFO)";
        QTest::newRow("target is a device") << "zariadenie"
                                            << "je to zariadenie";
        // 252 letters and ".txt" make 256 bytes, one more than a Linux file name may have.
        QTest::newRow("name too long for one file") << QString(252, u'a') << "názov je príliš dlhý";
    }
    void saveThatCannotStartWritesNothing() {
        QFETCH(QString, name);
        QFETCH(QString, why);
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        // The three obstacles carry the ".txt" ending because Save adds it to the name it is
        // given. They are made before the folder is listed, so the listing covers only what Save
        // does.
        QVERIFY(QDir(fx.Path(".")).mkdir("priecinok.txt"));
        QCOMPARE(::mkfifo("rura.txt", 0600), 0);
        QVERIFY(QFile::link("/dev/null", "zariadenie.txt"));
        Surface s;
        TPlocha p(5, &s.canvas, 500, 3, "kartix1.bmp");
        const QStringList files = folderListing(fx);
        try {
            p.Save(name, true, 0, 0, 1, "kartix1.bmp");
            QFAIL("the save succeeded");
        } catch (const platform::InOutError &e) {
            const QString &m = e.message();
            QVERIFY2(m.startsWith(QStringLiteral("Súbor \"")) &&
                         m.contains("sa nedá uložiť: " + why),
                     qPrintable(m));
        }
        QCOMPARE(folderListing(fx), files);
        // The listing does not show FIFOs, so this one is checked by itself: it must still exist
        // and not have been replaced by a regular file.
        QVERIFY(QFileInfo("rura.txt").exists() && !QFileInfo("rura.txt").isFile());
    }

    // Files made to hurt: each is refused with a short message that starts as
    // given, and the board, its pictures and its pixels stay as they were.
    void hostileFileChangesNothing_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("loadName");
        QTest::addColumn<QString>("start");
        const QList<QByteArray> v = validLines();
        // The lines are captured by value because the setup runs in the test, after this slot has
        // returned and its locals are gone.
        const auto saved = [](const QList<QByteArray> &lines) {
            return Setup([=](PictureFixture &) { writeBytes("hra.txt", joined(lines)); });
        };
        const auto row = [](const char *name, const Setup &setup, const QString &start,
                            const QString &loadName = "hra.txt") {
            QTest::newRow(name) << setup << loadName << start;
        };
        row(
            "2 GB sparse file",
            [](PictureFixture &) {
                // Resizing sets the length to 2147483648 bytes without writing data, so the row is
                // quick and takes hardly any disk space.
                QFile sparse("hra.txt");
                QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(2) << 30));
            },
            "Súbor \"hra.txt\" sa nedá načítať: je príliš veľký, má 2");
        row("1 MB line 5", saved(with(v, 5, QByteArray(1 << 20, 'a'))),
            "Súbor \"hra.txt\" sa nedá načítať: je príliš veľký, má 1");
        // 60 KB gets past the size check that stops the 1 MB row, so the line itself is judged.
        // The message must then shorten the text it quotes to stay under the length the test
        // allows.
        row("60 KB line 5 shortened", saved(with(v, 5, QByteArray(60000, 'a') + ".bmp")),
            "Riadok 5: Obrázok \"aaaaaaaaaa");
        row("60 KB card id shortened", saved(with(v, 9, QByteArray(60000, '7'))),
            "Riadok 9: \"7777777777");
        // Opening a FIFO for reading normally waits for a writer. Load has to recognise the file's
        // kind before such an open, or the test would hang instead of failing.
        row(
            "FIFO", [](PictureFixture &) { QCOMPARE(::mkfifo("hra.txt", 0600), 0); },
            "Súbor \"hra.txt\" sa nedá načítať: je to rúra (FIFO)");
        // The empty setup means that nothing is prepared; the test itself makes the folder "sub"
        // for each row.
        row("directory", {}, "Súbor \"sub\" sa nedá načítať: je to priečinok", "sub");
        row("device /dev/zero", {}, "Súbor \"/dev/zero\" sa nedá načítať: je to zariadenie",
            "/dev/zero");
        row("device /dev/null", {}, "Súbor \"/dev/null\" sa nedá načítať: je to zariadenie",
            "/dev/null");
        row("BOM before line 1", saved(with(v, 1, "\xEF\xBB\xBFTRUE")),
            "Riadok 1: obsahuje značku poradia bajtov");
        row("BOM before line 5", saved(with(v, 5, "\xEF\xBB\xBFkartix2.bmp")),
            "Riadok 5: obsahuje značku poradia bajtov");
        // The literal is split because a hex escape takes in as many hex digits as follow: "\xBF0"
        // would be read as one escape, not as the byte BF and the digit 0.
        row("BOM before a card id",
            saved(with(v, 9,
                       "\xEF\xBB\xBF"
                       "0")),
            "Riadok 9: obsahuje značku poradia bajtov");
        row("bytes that are no UTF-8 in line 5", saved(with(v, 5, "karti\xFFx2.bmp")),
            "Riadok 5: obsahuje bajty, ktoré nie sú platný text UTF-8");
        // The length is given because a plain C string would end at the NUL and leave just "0".
        // The message shows the byte as the visible sign U+2400.
        row("NUL byte after a card id", saved(with(v, 9, QByteArray("0\0", 2))),
            "Riadok 9: \"0\u2400\" nie je platné celé číslo");
        row(
            "bomb header in the sheet",
            [=](PictureFixture &) {
                writeBytes("bomba.bmp", bmpHeaderOnly(5700, 5700, 32));
                writeBytes("hra.txt", joined(with(v, 5, "bomba.bmp")));
            },
            "Riadok 5: Obrázok \"bomba.bmp\" sa nedá načítať: je príliš veľký, hlavička udáva "
            "5700 × 5700 bodov");
        // Only 20000 pixels in all, so this row needs a limit on the width itself, not just on the
        // area.
        row(
            "sheet too wide",
            [=](PictureFixture &) {
                writeBytes("siroky.bmp", bmpHeaderOnly(20000, 1, 8));
                writeBytes("hra.txt", joined(with(v, 5, "siroky.bmp")));
            },
            "Riadok 5: Obrázok \"siroky.bmp\" sa nedá načítať: je príliš veľký, hlavička udáva "
            "20000 × 1 bodov");
        // The negative height marks rows stored top down. The message must give its absolute
        // value, and the limit must hold for it as well.
        row(
            "sheet far taller than the limit, rows top down",
            [=](PictureFixture &) {
                writeBytes("vysoky.bmp", bmpHeaderOnly(3, -2228226, 24));
                writeBytes("hra.txt", joined(with(v, 5, "vysoky.bmp")));
            },
            "Riadok 5: Obrázok \"vysoky.bmp\" sa nedá načítať: je príliš veľký, hlavička udáva "
            "3 × 2228226 bodov");
        row(
            "sheet whose header is cut short",
            [=](PictureFixture &) {
                // Qt decodes this one as 514 x 18 pixels of whatever lies past its end.
                writeBytes("kratky.bmp",
                           QByteArray::fromHex("424d4a000000000000003a000000280020000202"
                                               "12000100180000"));
                writeBytes("hra.txt", joined(with(v, 5, "kratky.bmp")));
            },
            "Riadok 5: Obrázok \"kratky.bmp\" sa nedá načítať: súbor je kratší, ako udáva "
            "jeho hlavička");
        // The back is not named in the saved game, so the message starts with the picture and not
        // with a line number.
        row(
            "bomb header in the back",
            [=](PictureFixture &) {
                writeBytes("pozadie.bmp", bmpHeaderOnly(5700, 5700, 32));
                writeBytes("hra.txt", joined(v));
            },
            "Obrázok \"pozadie.bmp\" sa nedá načítať: je príliš veľký");
        row(
            "truncated sheet",
            [=](PictureFixture &fx) {
                QFile sheet(fx.Path("kartix2.bmp"));
                QVERIFY(sheet.resize(sheet.size() / 2));
                writeBytes("hra.txt", joined(v));
            },
            "Riadok 5: Obrázok \"kartix2.bmp\" sa nedá načítať: súbor je kratší, ako udáva "
            "jeho hlavička");
        row(
            "sheet is a FIFO",
            [=](PictureFixture &fx) {
                fx.Remove("kartix2.bmp");
                QCOMPARE(::mkfifo("kartix2.bmp", 0600), 0);
                writeBytes("hra.txt", joined(v));
            },
            "Riadok 5: Obrázok \"kartix2.bmp\" sa nedá načítať: je to rúra (FIFO)");
    }
    void hostileFileChangesNothing() {
        QFETCH(Setup, setup);
        QFETCH(QString, loadName);
        QFETCH(QString, start);
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteSheet("kartix2.bmp");
        fx.WriteBack();
        QVERIFY(QDir(fx.Path(".")).mkdir("sub"));
        Surface s;
        TPlocha p(9, &s.canvas, 500, 3, "kartix1.bmp");
        p.Karty[1][1].Najdene = true;
        p.Kresli();
        p.OtocKartu(0, 0);
        // Runs after the board is built, because some rows spoil pozadie.bmp, which the board
        // loads when it is made. Calling an empty std::function would throw, hence the check.
        if (setup)
            setup(fx);
        const Snapshot before = snapshot(p, s);
        try {
            p.Load(loadName);
            QFAIL("the file was loaded");
        } catch (const platform::Error &e) {
            QVERIFY2(e.message().startsWith(start), qPrintable(e.message()));
            // Keeps a message short even when the file supplies 60 KB of text to quote.
            QVERIFY2(e.message().size() < 240, qPrintable(e.message()));
        }
        compareSnapshots(snapshot(p, s), before);
    }

    // A back with transparent parts still hides the face of a card turned back.
    void backWithTransparencyCoversTurnedBackCard() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        QImage back(100, 100, QImage::Format_ARGB32);
        back.fill(QColor(10, 20, 200, 128));
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x)
                back.setPixelColor(x, y, Qt::transparent);
        writeBytes("pozadie.bmp", bmpWithAlpha(back));
        Surface s;
        TPlocha p(5, &s.canvas, 500, 3, "kartix1.bmp");
        // Makes sure that the alpha channel survived the loading; with an opaque back the rest of
        // the test would prove nothing.
        QVERIFY(p.Pozadie.Image().hasAlphaChannel());
        // The square of card (1, 1), which this test leaves untouched. Once card (0, 0) is turned
        // back, its square must match this one pixel for pixel; a trace of the face showing
        // through the back would make them differ.
        const QImage fresh = s.image.copy(100, 100, 100, 100); // never turned
        p.OtocKartu(0, 0);
        QCOMPARE(s.Shows({0, 0}), Face(p.Karty[0][0].Oznacenie));
        p.OtocSpat();
        QCOMPARE(s.image.copy(0, 0, 100, 100), fresh);
        QCOMPARE(s.Shows({0, 0}, 50, 10), s.Shows({1, 1}, 50, 10));
    }

    // What the system says is put in words; anything unforeseen keeps its reason.
    void systemFailuresInWords_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("why");
        QTest::newRow("no permission") << EACCES << "chýba oprávnenie";
        QTest::newRow("disk full") << ENOSPC << "disk je plný";
        QTest::newRow("quota") << EDQUOT << "disk je plný";
        QTest::newRow("read-only disk") << EROFS << "disk je len na čítanie";
        QTest::newRow("other") << EIO << QString("chyba systému: ") + std::strerror(EIO);
    }
    void systemFailuresInWords() {
        QFETCH(int, error);
        QFETCH(QString, why);
        PictureFixture fx;
        // No "hra.txt" is made in this test, so the different words in the rows come from the
        // error number alone.
        QCOMPARE(platform::FileFailureReason(error, "hra.txt"), why);
    }

    void unreadableFileNeedsPermission() {
        PictureFixture fx;
        writeBytes("hra.txt", joined(validLines()));
        QVERIFY(QFile::setPermissions("hra.txt", QFileDevice::WriteOwner));
        // Root could read the file in spite of its permissions, so the override is dropped for
        // this thread. The object has to live until the read has been tried, since its destructor
        // gives the capabilities back.
        const WithoutFileOverride noOverride;
        QVERIFY2(noOverride.Active(), "the capabilities could not be dropped");
        // Confirms that the system really refuses the read, so the message below is tested for the
        // right cause.
        QVERIFY(!QFile("hra.txt").open(QIODevice::ReadOnly));
        try {
            readSavedGame(QStringLiteral("hra.txt"));
            QFAIL("the file was read");
        } catch (const platform::InOutError &e) {
            QCOMPARE(e.message(),
                     QString::fromUtf8("Súbor \"hra.txt\" sa nedá načítať: chýba oprávnenie."));
        }
    }

    // A path longer than 255 bytes is written and read under its whole name.
    void longNameIsUsedWhole() {
        PictureFixture fx;
        fx.WriteSheet("kartix1.bmp");
        fx.WriteBack();
        // Each folder name stays below the 255 bytes allowed for one name, and only the whole path
        // is longer: 120 + 1 + 120 + 1 + 30 + 4 = 276 bytes with ".txt".
        const QString folders = QString(120, u'a') + "/" + QString(120, u'b');
        QVERIFY(QDir(fx.Path(".")).mkpath(folders));
        const QString name = folders + "/" + QString::fromUtf8("uložená hra s dlhým názvom");
        // Counts bytes, not characters: the four accented letters take two bytes each in UTF-8.
        // The 4 is for ".txt".
        QVERIFY(name.toUtf8().size() + 4 > 255);
        Surface s;
        TPlocha p(5, &s.canvas, 500, 3, "kartix1.bmp");
        p.Save(name, true, 1, 0, 1, "kartix1.bmp");
        QVERIFY(QFile::exists(name + ".txt"));
        // Exactly one file means that no temporary file stayed behind. Together with the check
        // above, it also rules out a second file under a shortened name.
        QCOMPARE(QDir(fx.Path(folders)).entryList(QDir::Files).size(), 1);
        QCOMPARE(p.Load(name + ".txt")[1], QStringLiteral("1"));
    }
};

// Runs the tests without a GUI application object, which the QImage work here does not need. The
// class has Q_OBJECT in a .cpp file, so the moc output must be included after it.
QTEST_GUILESS_MAIN(TestSaveFile)
#include "test_savefile.moc"
