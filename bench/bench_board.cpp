// The board's costs next to their floors: the same files decoded with QImage,
// the same pixels copied row by row, the same bytes written to the same disk.
#include "hraunit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QSaveFile>
#include <QTemporaryDir>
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
const QString Sheet = QStringLiteral("kartix1.bmp");
const QString Back = QStringLiteral("pozadie.bmp");

// The window's board picture and a canvas over it.
struct Surface {
    QImage image{902, 400, QImage::Format_RGB888};
    TCanvas canvas{&image};
    Surface() { image.fill(Qt::black); }
};

QImage decode(const QString &name) {
    QImage image;
    if (!image.load(name))
        std::abort();
    return image;
}

// Copies `src` into `dst` at (x, y) row by row; both in dst's format. The
// least any drawing of a cell can cost.
void copyCell(QImage &dst, const QImage &src, int x, int y) {
    const int bpp = dst.depth() / 8;
    const int w = std::min(src.width(), dst.width() - x);
    const int h = std::min(src.height(), dst.height() - y);
    for (int r = 0; r < h; ++r)
        std::memcpy(dst.scanLine(y + r) + x * bpp, src.constScanLine(r), size_t(w) * bpp);
}

// Blits the back into every cell, as a full redraw must.
void copyBoard(QImage &dst, const QImage &back) {
    for (int i = 0; i < TPlocha::Vyska; ++i)
        for (int j = 0; j < Sirka; ++j)
            copyCell(dst, back, 100 * j, 100 * i);
}

void BM_NewGame(benchmark::State &state) {
    Surface s;
    for (auto _ : state) {
        TPlocha p(Sirka, &s.canvas, 1000, 1, Sheet);
        benchmark::DoNotOptimize(p.Karty.data());
    }
}

// The least a deal can cost: decode the sheet and the back, cut 36 faces and
// put the back into every cell by plain copies.
void floorDeal(QImage &board) {
    const QImage sheet = decode(Sheet).convertToFormat(QImage::Format_RGB888);
    std::vector<QImage> faces;
    faces.reserve(36);
    for (int k = 0; k < 36; ++k) {
        QImage face(100, 100, QImage::Format_RGB888);
        const int a = k % (2 * Sirka);
        for (int r = 0; r < 100; ++r)
            std::memcpy(face.scanLine(r), sheet.constScanLine(r) + a * 300, 300);
        faces.push_back(std::move(face));
    }
    copyBoard(board, decode(Back).convertToFormat(QImage::Format_RGB888));
    benchmark::DoNotOptimize(faces.data());
}

void BM_NewGame_Floor(benchmark::State &state) {
    Surface s;
    for (auto _ : state)
        floorDeal(s.image);
}

void BM_NewGame_DecodeOnly(benchmark::State &state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(decode(Sheet));
        benchmark::DoNotOptimize(decode(Back));
    }
}

void BM_Redraw(benchmark::State &state) {
    Surface s;
    TPlocha p(Sirka, &s.canvas, 1000, 1, Sheet);
    for (auto _ : state)
        p.Kresli();
}

void BM_Redraw_Floor(benchmark::State &state) {
    Surface s;
    for (auto _ : state)
        copyBoard(s.image, decode(Back).convertToFormat(QImage::Format_RGB888));
}

void BM_Redraw_DecodeOnly(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(decode(Back));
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
    const QImage face = decode(Sheet).copy(0, 0, 100, 100).convertToFormat(QImage::Format_RGB888);
    const QImage back = decode(Back).convertToFormat(QImage::Format_RGB888);
    for (auto _ : state) {
        copyCell(s.image, face, 400, 200);
        copyCell(s.image, back, 400, 200);
        benchmark::ClobberMemory();
    }
}

void BM_Pair(benchmark::State &state) {
    Surface s;
    TPlocha p(Sirka, &s.canvas, 1000, 1, Sheet);
    // The partner of the top-left card.
    int pr = 0, pc = 0;
    for (int r = 0; r < TPlocha::Vyska; ++r)
        for (int c = 0; c < Sirka; ++c)
            if ((r || c) && p.Karty[r][c].Oznacenie == p.Karty[0][0].Oznacenie)
                pr = r, pc = c;
    for (auto _ : state) {
        p.Karty[0][0].Otocene = p.Karty[pr][pc].Otocene = true;
        if (!p.RovnajuSa())
            state.SkipWithError("no pair");
        p.Karty[0][0].Najdene = p.Karty[pr][pc].Najdene = false;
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
    QFile saved(SaveName + QStringLiteral(".txt"));
    if (!saved.open(QIODevice::ReadOnly))
        return state.SkipWithError("run BM_Save first");
    const QByteArray bytes = saved.readAll();
    for (auto _ : state) {
        QSaveFile file(QStringLiteral("floor.txt"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("write failed");
    }
}

void BM_Load(benchmark::State &state) {
    Surface s;
    {
        const auto saved = midGame(s);
        saved->Save(SaveName, true, 1, 0, 1, Sheet);
    }
    TPlocha p(5, &s.canvas, 1000, 1, Sheet);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.Load(SaveName + QStringLiteral(".txt")));
}

// Read the file's bytes, then the least cost of dealing from its pictures.
void BM_Load_Floor(benchmark::State &state) {
    Surface s;
    for (auto _ : state) {
        QFile file(SaveName + QStringLiteral(".txt"));
        if (!file.open(QIODevice::ReadOnly))
            return state.SkipWithError("run BM_Load first");
        benchmark::DoNotOptimize(file.readAll());
        floorDeal(s.image);
    }
}

// A press must repaint its own cell and nothing else: the window turns every
// reported rectangle into an update of just that part of the board.
bool pressRepaintsOnlyItsCell() {
    Surface s;
    TPlocha p(Sirka, &s.canvas, 1000, 1, Sheet);
    QList<QRect> changes;
    s.canvas.OnChange = [&](const QRect &r) { changes << r; };
    p.OtocKartu(4, 2);
    p.OtocSpat();
    const QRect cell(400, 200, 100, 100);
    if (changes == QList<QRect>{cell, cell}) {
        std::printf("press repaints only its cell: yes\n");
        return true;
    }
    std::printf("press repaints only its cell: NO (%lld rectangles)\n",
                static_cast<long long>(changes.size()));
    return false;
}

// Passes every result on to the console and keeps, per benchmark, the median
// CPU time of all threads over its repetitions (or its one run), in
// microseconds: on a shared machine wall time swings with the neighbours.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                micros_[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }
    std::optional<double> Micros(const std::string &name) const {
        const auto it = micros_.find(name);
        return it == micros_.end() ? std::nullopt : std::optional<double>(it->second);
    }

private:
    std::map<std::string, double> micros_;
};

// The figures side by side: game, floor, ratio and the goal where one is set.
void printTable(const Collector &c) {
    struct Row {
        const char *measure, *game, *floor;
        double goal; // 0: no goal on the ratio
    };
    const Row rows[] = {
        {"new 9x4 game (deal, shuffle, draw)", "BM_NewGame", "BM_NewGame_Floor", 2},
        {"full redraw (Kresli)", "BM_Redraw", "BM_Redraw_Floor", 2},
        {"press on a card and back", "BM_Press", "BM_Press_Floor", 0},
        {"found pair (RovnajuSa)", "BM_Pair", "BM_Redraw_Floor", 0},
        {"save a 9-column game", "BM_Save", "BM_Save_Floor", 0},
        {"load a 9-column game", "BM_Load", "BM_Load_Floor", 2},
    };
    std::printf("\n| measure | game us | floor us | ratio | goal | met? |\n"
                "|---|---|---|---|---|---|\n");
    for (const Row &row : rows) {
        const auto game = c.Micros(row.game);
        const auto floor = c.Micros(row.floor);
        if (!game || !floor)
            continue;
        const double ratio = *game / *floor;
        if (row.goal > 0)
            std::printf("| %s | %.1f | %.1f | %.2f | <= %.0fx | %s |\n", row.measure, *game, *floor,
                        ratio, row.goal, ratio <= row.goal ? "yes" : "NO");
        else
            std::printf("| %s | %.1f | %.1f | %.2f | - | - |\n", row.measure, *game, *floor, ratio);
    }
}

} // namespace

BENCHMARK(BM_NewGame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_NewGame_Floor)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_NewGame_DecodeOnly)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Redraw)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Redraw_Floor)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Redraw_DecodeOnly)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Press)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Press_Floor)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Pair)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Save_Floor)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Load_Floor)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

int main(int argc, char **argv) {
    // Work on copies of the real pictures in a scratch folder on the same disk.
    QTemporaryDir dir;
    for (const QString &name : {QStringLiteral("kartix1.bmp"), QStringLiteral("pozadie.bmp")})
        if (!QFile::copy(QStringLiteral(DATA_DIR "/") + name, dir.filePath(name)))
            return 1;
    QDir::setCurrent(dir.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!pressRepaintsOnlyItsCell())
        return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    printTable(collector);
    benchmark::Shutdown();
    QDir::setCurrent(QDir::tempPath());
    return 0;
}
