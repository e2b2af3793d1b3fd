// The board's costs next to their floors: the least work that gives the same
// pixels and bytes (the files' bytes read and their pixels converted once,
// cells copied or filled row by row, the same bytes written to the same disk).
#include "board/hraunit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using platform::TCanvas;

namespace {

constexpr int Sirka = 9;
constexpr int Bunka = TPlocha::Bunka;
const QString Sheet = QStringLiteral("kartix1.bmp");
const QString Back = QStringLiteral("pozadie.bmp");
const QString SameBack = QStringLiteral("pozadie-a.bmp");  // a copy of the real back
const QString OtherBack = QStringLiteral("pozadie-b.bmp"); // its colours inverted

// The window's board picture, in its format, and a canvas over it.
struct Surface {
    QImage image{902, 400, QImage::Format_RGB888};
    TCanvas canvas{&image};
    Surface() { image.fill(Qt::black); }
};

QByteArray readBytes(const QString &name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// An uncompressed 24-bit BMP, read straight from its bytes: rows bottom-up,
// padded to 4 bytes, blue-green-red. The floors use it as the least work that
// turns the file's bytes into pixels; it knows no other kind of BMP.
struct RawBmp {
    const uchar *pixels = nullptr;
    int width = 0, height = 0, stride = 0;

    explicit RawBmp(const QByteArray &bytes) {
        const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
        auto u32 = [b](int at) {
            return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
        };
        if (bytes.size() < 54 || b[0] != 'B' || b[1] != 'M' || (b[28] | b[29] << 8) != 24 ||
            u32(30) != 0)
            std::abort();
        width = int(u32(18));
        height = int(u32(22));
        stride = (width * 3 + 3) & ~3;
        if (height <= 0 || u32(10) + qsizetype(stride) * height > uint32_t(bytes.size()))
            std::abort();
        pixels = b + u32(10);
    }
    // Converts w pixels of row y from column x on into red-green-blue at `to`.
    void row(int x, int y, int w, uchar *to) const {
        const uchar *from = pixels + qsizetype(height - 1 - y) * stride + x * 3;
        for (int i = 0; i < w; ++i, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
};

// Converts a cell-sized part of a BMP straight into a picture of the board's format.
QImage cutCell(const RawBmp &bmp, int x) {
    QImage cell(Bunka, Bunka, QImage::Format_RGB888);
    uchar *to = cell.bits();
    for (int r = 0; r < Bunka; ++r, to += cell.bytesPerLine())
        bmp.row(x, r, Bunka, to);
    return cell;
}

// Copies a cell-sized picture of the board's format into the board at (x, y).
void copyCell(QImage &board, const QImage &cell, int x, int y) {
    uchar *to = board.bits() + y * board.bytesPerLine() + x * 3;
    const uchar *from = cell.constBits();
    for (int r = 0; r < Bunka; ++r, to += board.bytesPerLine(), from += cell.bytesPerLine())
        std::memcpy(to, from, Bunka * 3);
}

// The back, already in memory, into every cell: the least a full redraw costs.
void copyBoard(QImage &board, const QImage &back) {
    for (int i = 0; i < TPlocha::Vyska; ++i)
        for (int j = 0; j < Sirka; ++j)
            copyCell(board, back, Bunka * j, Bunka * i);
}

// The least a new game costs: read both files' bytes, convert the pixels of
// the 2*Sirka faces and of the back once each, and copy the back into every
// cell. Every pixel the game shows or keeps is written once.
void floorDeal(QImage &board) {
    const QByteArray sheetBytes = readBytes(Sheet);
    const RawBmp sheet(sheetBytes);
    std::vector<QImage> faces;
    faces.reserve(2 * Sirka);
    for (int k = 0; k < 2 * Sirka; ++k)
        faces.push_back(cutCell(sheet, Bunka * k));
    copyBoard(board, cutCell(RawBmp(readBytes(Back)), 0));
    benchmark::DoNotOptimize(faces.data());
}

void BM_NewGame(benchmark::State &state) {
    Surface s;
    for (auto _ : state) {
        TPlocha p(Sirka, &s.canvas, 1000, 1, Sheet);
        benchmark::DoNotOptimize(p.Karty.data());
        state.PauseTiming();
        s.image.fill(Qt::black); // the next deal draws on a picture of another game
        state.ResumeTiming();
    }
}

// The same at scale 2: the doubles of the sheet and the back read, checked
// against their 1x pictures and drawn on a picture of four times the pixels.
void BM_NewGame_Scale2(benchmark::State &state) {
    QImage image(1804, 800, QImage::Format_RGB888);
    image.setDevicePixelRatio(2);
    image.fill(Qt::black);
    TCanvas canvas(&image);
    for (auto _ : state) {
        TPlocha p(Sirka, &canvas, 1000, 1, Sheet);
        benchmark::DoNotOptimize(p.Karty.data());
        state.PauseTiming();
        image.fill(Qt::black);
        state.ResumeTiming();
    }
}

void BM_NewGame_Floor(benchmark::State &state) {
    Surface s;
    for (auto _ : state) {
        floorDeal(s.image);
        state.PauseTiming();
        s.image.fill(Qt::black);
        state.ResumeTiming();
    }
}

// Qt's reader alone on both files, for where the game's time goes.
void BM_DecodeWithQt(benchmark::State &state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::TBitmap::LoadFromFile(Sheet));
        benchmark::DoNotOptimize(platform::TBitmap::LoadFromFile(Back));
    }
}

// A full redraw: the back file was replaced since the last one (as a player
// may do during a game), so every cell changes. Two backs take turns.
void BM_Redraw(benchmark::State &state) {
    Surface s;
    TPlocha p(Sirka, &s.canvas, 1000, 1, Sheet);
    bool other = false;
    for (auto _ : state) {
        state.PauseTiming();
        other = !other;
        QFile::remove(Back);
        if (!QFile::copy(other ? OtherBack : SameBack, Back))
            state.SkipWithError("cannot replace the back");
        state.ResumeTiming();
        p.Kresli();
    }
}

void BM_Redraw_Floor(benchmark::State &state) {
    Surface s;
    const QImage back = cutCell(RawBmp(readBytes(Back)), 0);
    for (auto _ : state) {
        state.PauseTiming();
        s.image.fill(Qt::black);
        state.ResumeTiming();
        copyBoard(s.image, back);
        benchmark::ClobberMemory();
    }
}

// The back's file read and converted, which every redraw does again.
void BM_Redraw_ReadBack_Floor(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(cutCell(RawBmp(readBytes(Back)), 0));
}

void BM_Press(benchmark::State &state) {
    Surface s;
    TPlocha p(Sirka, &s.canvas, 1000, 1, Sheet);
    for (auto _ : state) {
        p.OtocKartu(4, 2);
        p.OtocSpat();
    }
}

void BM_Press_Floor(benchmark::State &state) {
    Surface s;
    const QImage face = cutCell(RawBmp(readBytes(Sheet)), 0);
    const QImage back = cutCell(RawBmp(readBytes(Back)), 0);
    for (auto _ : state) {
        copyCell(s.image, face, 400, 200);
        copyCell(s.image, back, 400, 200);
        benchmark::ClobberMemory();
    }
}

// Two face-up cards of one id found: the board reads the back again and
// redraws, which changes the two cells.
void BM_Pair(benchmark::State &state) {
    Surface s;
    TPlocha p(Sirka, &s.canvas, 1000, 1, Sheet);
    int pr = 0, pc = 0; // the partner of the top-left card
    for (int r = 0; r < TPlocha::Vyska; ++r)
        for (int c = 0; c < Sirka; ++c)
            if ((r || c) && p.Karty[r][c].Oznacenie == p.Karty[0][0].Oznacenie)
                pr = r, pc = c;
    for (auto _ : state) {
        state.PauseTiming();
        p.Karty[0][0].Najdene = p.Karty[pr][pc].Najdene = false;
        p.Kresli();
        p.OtocKartu(0, 0);
        p.OtocKartu(pc, pr);
        state.ResumeTiming();
        if (!p.RovnajuSa())
            state.SkipWithError("no pair");
    }
}

// Two cells filled: the pixels a found pair changes.
void BM_Pair_Floor(benchmark::State &state) {
    Surface s;
    for (auto _ : state) {
        uchar *bits = s.image.bits();
        for (const QPoint at : {QPoint(0, 0), QPoint(600, 200)})
            for (int r = 0; r < Bunka; ++r)
                std::memset(bits + (at.y() + r) * s.image.bytesPerLine() + at.x() * 3, 0xff,
                            Bunka * 3);
        benchmark::ClobberMemory();
    }
}

// A game in its middle: the first card's pair is found.
std::unique_ptr<TPlocha> midGame(Surface &s) {
    auto p = std::make_unique<TPlocha>(Sirka, &s.canvas, 750, 2, Sheet);
    for (auto &riadok : p->Karty)
        for (auto &karta : riadok)
            karta.Najdene = karta.Oznacenie == p->Karty[0][0].Oznacenie;
    return p;
}

const QString SaveName = QStringLiteral("hra");

void BM_Save(benchmark::State &state) {
    Surface s;
    const auto p = midGame(s);
    for (auto _ : state)
        p->Save(SaveName, true, 1, 0, 1, Sheet);
}

// The same bytes to the same folder, through a QSaveFile as the game's own
// writer (which never leaves a half-written file behind).
void BM_Save_Floor(benchmark::State &state) {
    const QByteArray bytes = readBytes(SaveName + QStringLiteral(".txt"));
    for (auto _ : state) {
        QSaveFile file(QStringLiteral("floor.txt"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("write failed");
    }
}

// A saved game loaded over a board that shows another game.
void BM_Load(benchmark::State &state) {
    Surface s;
    TPlocha p(5, &s.canvas, 1000, 1, Sheet);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Load(SaveName + QStringLiteral(".txt")));
        state.PauseTiming();
        s.image.fill(Qt::black);
        state.ResumeTiming();
    }
}

// Read the file's bytes, then the least cost of dealing from its pictures.
void BM_Load_Floor(benchmark::State &state) {
    Surface s;
    for (auto _ : state) {
        benchmark::DoNotOptimize(readBytes(SaveName + QStringLiteral(".txt")));
        floorDeal(s.image);
        state.PauseTiming();
        s.image.fill(Qt::black);
        state.ResumeTiming();
    }
}

// A press must repaint its own cell and nothing else, and a found pair only
// its two cells while the back is unchanged: the window turns every reported
// rectangle into an update of just that part of the board.
bool repaintsOnlyWhatChanged() {
    Surface s;
    TPlocha p(Sirka, &s.canvas, 1000, 1, Sheet);
    QList<QRect> changes;
    s.canvas.OnChange = [&](const QRect &r) { changes << r; };
    p.OtocKartu(4, 2);
    p.OtocSpat();
    const QRect cell(400, 200, 100, 100);
    const bool press = changes == QList<QRect>{cell, cell};
    std::printf("press repaints only its cell: %s (%lld rectangles)\n", press ? "yes" : "NO",
                static_cast<long long>(changes.size()));
    int pr = 0, pc = 0;
    for (int r = 0; r < TPlocha::Vyska; ++r)
        for (int c = 0; c < Sirka; ++c)
            if ((r || c) && p.Karty[r][c].Oznacenie == p.Karty[0][0].Oznacenie)
                pr = r, pc = c;
    p.OtocKartu(0, 0);
    p.OtocKartu(pc, pr);
    changes.clear();
    const bool pair =
        p.RovnajuSa() && changes == QList<QRect>{QRect(0, 0, Bunka, Bunka),
                                                 QRect(Bunka * pc, Bunka * pr, Bunka, Bunka)};
    std::printf("found pair repaints only its two cells: %s (%lld rectangles)\n",
                pair ? "yes" : "NO", static_cast<long long>(changes.size()));
    return press && pair;
}

// Passes the aggregates on to the console and keeps, per benchmark, the CPU
// time of all threads of every repetition, in microseconds: on a shared
// machine wall time swings with the neighbours. (It sees every repetition
// only without --benchmark_display_aggregates_only.)
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        std::vector<Run> aggregates;
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                micros_[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
            else
                aggregates.push_back(run);
        }
        if (!aggregates.empty())
            ConsoleReporter::ReportRuns(aggregates);
    }
    // The least and the median of the repetitions.
    std::optional<std::pair<double, double>> MinMedian(const std::string &name) const {
        const auto it = micros_.find(name);
        if (it == micros_.end() || it->second.empty())
            return std::nullopt;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return std::pair(v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
    }

private:
    std::map<std::string, std::vector<double>> micros_;
};

// The figures side by side: game, floor and their ratio, each as the least
// and the median of the repetitions.
void printTable(const Collector &c) {
    struct Row {
        const char *measure, *game, *floor, *floorWhat;
    };
    const Row rows[] = {
        {"new 9x4 game (deal, shuffle, draw)", "BM_NewGame", "BM_NewGame_Floor",
         "bytes of both files, 18 faces and the back converted, back into 36 cells"},
        {"new 9x4 game at scale 2 (the doubles read and checked)", "BM_NewGame_Scale2",
         "BM_NewGame", "the same game at scale 1"},
        {"full redraw, back file replaced (Kresli)", "BM_Redraw", "BM_Redraw_Floor",
         "back in memory into 36 cells"},
        {"full redraw, back file replaced (Kresli)", "BM_Redraw", "BM_Redraw_ReadBack_Floor",
         "pozadie.bmp's bytes read and converted (part of the floor above)"},
        {"press on a card and back", "BM_Press", "BM_Press_Floor", "face and back into a cell"},
        {"found pair (RovnajuSa)", "BM_Pair", "BM_Pair_Floor", "two cells filled"},
        {"found pair (RovnajuSa)", "BM_Pair", "BM_Redraw_ReadBack_Floor",
         "pozadie.bmp's bytes read and converted, as every pair does"},
        {"save a 9-column game", "BM_Save", "BM_Save_Floor", "same bytes through a QSaveFile"},
        {"load a 9-column game", "BM_Load", "BM_Load_Floor",
         "file's bytes, then the new-game floor"},
        {"Qt's reader on sheet and back", "BM_DecodeWithQt", "BM_NewGame_Floor",
         "(where the new game's time goes)"},
    };
    std::printf("\n| measure | game us min / median | floor | floor us min / median | ratio min / "
                "median |\n|---|---|---|---|---|\n");
    for (const Row &row : rows) {
        const auto game = c.MinMedian(row.game);
        const auto floor = c.MinMedian(row.floor);
        if (!game || !floor)
            continue;
        std::printf("| %s | %.1f / %.1f | %s | %.1f / %.1f | %.2f / %.2f |\n", row.measure,
                    game->first, game->second, row.floorWhat, floor->first, floor->second,
                    game->first / floor->first, game->second / floor->second);
    }
}

} // namespace

#define BOARD_BENCHMARK(name)                                                                      \
    BENCHMARK(name)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()
BOARD_BENCHMARK(BM_NewGame);
BOARD_BENCHMARK(BM_NewGame_Scale2);
BOARD_BENCHMARK(BM_NewGame_Floor);
BOARD_BENCHMARK(BM_DecodeWithQt);
BOARD_BENCHMARK(BM_Redraw);
BOARD_BENCHMARK(BM_Redraw_Floor);
BOARD_BENCHMARK(BM_Redraw_ReadBack_Floor);
BOARD_BENCHMARK(BM_Press);
BOARD_BENCHMARK(BM_Press_Floor);
BOARD_BENCHMARK(BM_Pair);
BOARD_BENCHMARK(BM_Pair_Floor);
BOARD_BENCHMARK(BM_Save);
BOARD_BENCHMARK(BM_Save_Floor);
BOARD_BENCHMARK(BM_Load);
BOARD_BENCHMARK(BM_Load_Floor);

int main(int argc, char **argv) {
    // Work on copies of the real pictures in a scratch folder on the same disk.
    QTemporaryDir dir;
    for (const QString &name : {Sheet, Back})
        for (const QString &file : {name, platform::TBitmap::DoubleName(name)})
            if (!QFile::copy(QStringLiteral(DATA_DIR "/") + file, dir.filePath(file)))
                return 1;
    QDir::setCurrent(dir.path());
    // The game at scale 2 draws the shipped doubles, not its 1x pictures scaled.
    for (const QString &name : {Sheet, Back})
        if (platform::TBitmap::LoadFromFile(name).Double().isNull())
            return 1;
    {
        QImage other = platform::TBitmap::LoadFromFile(Back).Image();
        other.invertPixels();
        if (!QFile::copy(Back, SameBack) || !other.save(OtherBack, "BMP"))
            return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!repaintsOnlyWhatChanged())
        return 1;
    {
        // The saved game that the save floor copies and the load reads.
        Surface s;
        midGame(s)->Save(SaveName, true, 1, 0, 1, Sheet);
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    printTable(collector);
    benchmark::Shutdown();
    QDir::setCurrent(QDir::tempPath());
    return 0;
}
