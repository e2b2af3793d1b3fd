// Feeds arbitrary bytes to the conversions, to the line reader with the
// saved-game checks, and as a file to TPlocha::Load on a live board. Any broken
// promise aborts, so libFuzzer records the input:
// - a conversion gives the same answer whatever the letter case, and a value
//   read back from its written form is the same value;
// - the reader splits lines exactly like a plain reference splitter, keeping
//   every byte;
// - every error message stays short, whatever the input;
// - a rejected load leaves the board, its pictures and its pixels as they
//   were; an accepted
//   one gives a consistent board whose pairs share a face, which saves and
//   loads again to the same board.
// Needs no display: only QImage, no application object.

#include "board/hraunit.h"
#include "fuzzing.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/textfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// Folders and a board that live for the whole run: the working directory holds
// only the pictures that line 5 may name; fuzz inputs go to another folder.
struct Workspace {
    QTemporaryDir root{scratchTemplate(QStringLiteral("project1-fuzz"))};
    QString input;
    QString output;
    QImage image{902, 400, QImage::Format_RGB888};
    platform::TCanvas canvas{&image};
    std::unique_ptr<TPlocha> board;
    QImage drawn; // the canvas after the last accepted load; copied only then

    Workspace() {
        require(root.isValid(), "temporary folder");
        QDir dir(root.path());
        require(dir.mkdir("work") && dir.mkdir("in"), "folders");
        QDir::setCurrent(dir.filePath("work"));
        // Small pictures keep every load fast; a narrow sheet leaves most faces white.
        QImage sheet(36, 2, QImage::Format_RGB888);
        for (int k = 0; k < 18; ++k)
            for (int x = 0; x < 2; ++x)
                for (int y = 0; y < 2; ++y)
                    sheet.setPixelColor(2 * k + x, y, QColor(10 * k, 255 - 10 * k, 7 * k));
        require(sheet.save("kartix1.bmp", "BMP"), "card sheet");
        QImage back(4, 4, QImage::Format_RGB888);
        back.fill(QColor(10, 20, 200));
        require(back.save("pozadie.bmp", "BMP"), "back");
        input = dir.filePath("in/hra.txt");
        output = dir.filePath("in/znova");
        image.fill(Qt::black);
        board = std::make_unique<TPlocha>(5, &canvas, 1000, 1, "kartix1.bmp");
        drawn = image.copy();
    }
};

Workspace *workspace = nullptr;

// Longer than any message the program makes; a value quoted whole would pass it.
constexpr qsizetype MaxMessage = 240;

template <typename F> auto attempt(F f) -> std::optional<decltype(f())> {
    try {
        return f();
    } catch (const platform::Error &e) {
        require(e.message().size() <= MaxMessage, "message too long");
        return std::nullopt;
    }
}

QString asciiCase(QString text, bool upper) {
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (upper && u >= u'a' && u <= u'z')
            c = QChar(u - u'a' + u'A');
        if (!upper && u >= u'A' && u <= u'Z')
            c = QChar(u - u'A' + u'a');
    }
    return text;
}

void fuzzConversions(const QString &text) {
    const auto i = attempt([&] { return platform::StrToInt(text); });
    require(i == attempt([&] { return platform::StrToInt(asciiCase(text, false)); }),
            "integer case");
    if (i)
        require(platform::StrToInt(platform::IntToStr(*i)) == *i, "integer round trip");
    const auto b = attempt([&] { return platform::StrToBool(text); });
    require(b == attempt([&] { return platform::StrToBool(asciiCase(text, true)); }),
            "boolean case");
}

// Plain splitting: up to byte 1A, at CR LF, LF or CR.
QList<QByteArray> referenceLines(QByteArray bytes) {
    if (const qsizetype end = bytes.indexOf('\x1A'); end >= 0)
        bytes.truncate(end);
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines << bytes.mid(start);
    return lines;
}

void fuzzReader(const QByteArray &bytes) {
    const QList<QByteArray> expected = referenceLines(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    platform::TextReader reader(buffer, 1 << 20);
    for (const QByteArray &line : expected) {
        require(!reader.AtEnd(), "line missing");
        require(reader.ReadLineBytes() == line, "line bytes");
    }
    require(reader.AtEnd() && reader.ReadLineBytes().isEmpty(), "end of file");

    buffer.seek(0);
    platform::TextReader again(buffer, 1 << 20);
    const auto game = attempt([&] { return readSavedGame(again); });
    if (!game)
        return;
    require(game->sirka >= 2 && game->sirka <= 9, "column count");
    require(game->cards.size() == size_t(4 * game->sirka), "card count");
    std::vector<int> count(size_t(2 * game->sirka), 0);
    std::vector<int> found(size_t(2 * game->sirka), 0);
    for (const SavedCard &c : game->cards) {
        require(c.id >= 0 && c.id < 2 * game->sirka, "id range");
        ++count[size_t(c.id)];
        found[size_t(c.id)] += c.found ? 1 : 0;
    }
    for (size_t id = 0; id < count.size(); ++id)
        require(count[id] == 2 && found[id] % 2 == 0, "pairs");
}

struct BoardState {
    int32_t sirka, uroven, cas;
    QList<int> ids;
    QList<bool> found;
    bool operator==(const BoardState &) const = default;
};

QList<qint64> picturesOf(const TPlocha &p) {
    QList<qint64> keys{p.Pozadie.Image().cacheKey()};
    for (const auto &row : p.Karty)
        for (const auto &k : row)
            keys << k.BMP.Image().cacheKey();
    return keys;
}

BoardState stateOf(const TPlocha &p) {
    BoardState s{p.Sirka, p.Uroven, p.Cas, {}, {}};
    for (const auto &row : p.Karty)
        for (const auto &k : row) {
            s.ids << k.Oznacenie;
            s.found << k.Najdene;
        }
    return s;
}

void fuzzLoad(const QByteArray &bytes) {
    Workspace &w = *workspace;
    TPlocha &board = *w.board;
    {
        QFile f(w.input);
        require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "write input");
        require(f.write(bytes) == bytes.size(), "write input");
    }
    const BoardState before = stateOf(board);
    const QList<qint64> picturesBefore = picturesOf(board);
    const auto header = attempt([&] { return board.Load(w.input); });
    if (!header) {
        require(stateOf(board) == before, "rejected load changed the board");
        require(picturesOf(board) == picturesBefore, "rejected load changed a picture");
        require(w.image == w.drawn, "rejected load drew");
        return;
    }

    const BoardState loaded = stateOf(board);
    require(board.Karty.size() == 4, "rows");
    for (const auto &row : board.Karty) {
        require(row.size() == size_t(board.Sirka), "columns");
        for (const auto &k : row) {
            require(!k.Otocene, "face up after load");
            int partners = 0;
            for (const auto &other : board.Karty)
                for (const auto &o : other)
                    if (&o != &k && o.Oznacenie == k.Oznacenie) {
                        ++partners;
                        require(o.BMP.Image().cacheKey() == k.BMP.Image().cacheKey(),
                                "pair shares a face");
                        require(o.Najdene == k.Najdene, "pair found together");
                    }
            require(partners == 1, "one partner");
        }
    }

    // The header converts, as the window relies on; saving and loading again
    // gives the same board.
    const TLoad &h = *header;
    board.Save(w.output, platform::StrToBool(h[0]), platform::StrToInt(h[1]),
               platform::StrToInt(h[2]), platform::StrToInt(h[3]), h[4]);
    const TLoad again = board.Load(w.output + ".txt");
    require(stateOf(board) == loaded, "round trip");
    w.drawn = w.image.copy();
    require(again[4] == h[4] && platform::StrToInt(again[1]) == platform::StrToInt(h[1]),
            "header round trip");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    static Workspace w;
    workspace = &w;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzzConversions(QString::fromUtf8(bytes));
    fuzzReader(bytes);
    fuzzLoad(bytes);
    return 0;
}
