// How alike two card faces look at a glance: both pictures are shrunk to a coarse grid,
// once as colours and once as a silhouette (what stands out from the card's ground),
// and the grids are compared cell by cell. Shared by the card-art generator, which
// reports the closest pair of each set, and by the test of the committed pictures.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace likeness {

constexpr int Grid = 10;

// A face shrunk to Grid x Grid cells.
struct Digest {
    std::array<std::array<double, 3>, Grid * Grid> colour{}; // mean red, green, blue in 0..1
    std::array<double, Grid * Grid> shape{};                 // share of figure pixels in 0..1
};

struct Distance {
    double colour = 0; // 0 for the same colours, 1 for black against white everywhere
    double shape = 0;  // share of the grid where one picture has figure and the other ground
    double combined() const { return std::hypot(colour, shape); }
};

// Below this two faces count as near-duplicates: a grey mouse's and a grey koala's head
// on pale grounds come to 0.136. The measure is coarse: two thin-legged animals in black
// (giraffe and deer) still come to 0.155, so faces are also looked over by eye.
constexpr double NearDuplicate = 0.14;

// The part of a face of set 0, 1 or 2 that is compared: inside the card's rim, and for
// the named set only the framed picture, since the names differ anyway. `scale` is 2 for
// the faces of 200-pixel tiles.
inline QRect comparedArea(int set, int scale = 1) {
    const QRect area = set == 2 ? QRect(10, 9, 80, 62) : QRect(4, 4, 92, 92);
    return QRect(area.topLeft() * scale, area.size() * scale);
}

// A pixel belongs to the figure when some channel differs from the ground by more than this.
constexpr int FigureThreshold = 48;

inline bool differs(QRgb p, QRgb q) {
    return std::abs(qRed(p) - qRed(q)) > FigureThreshold ||
           std::abs(qGreen(p) - qGreen(q)) > FigureThreshold ||
           std::abs(qBlue(p) - qBlue(q)) > FigureThreshold;
}

// The ground is the commonest colour along the edge of the area, where no picture reaches
// (inside the area a large flat animal may well outnumber its ground).
inline QRgb groundColour(const QImage &image, const QRect &area) {
    std::map<QRgb, int> counts;
    for (int x = area.left(); x <= area.right(); ++x) {
        ++counts[image.pixel(x, area.top()) & RGB_MASK];
        ++counts[image.pixel(x, area.bottom()) & RGB_MASK];
    }
    for (int y = area.top() + 1; y < area.bottom(); ++y) {
        ++counts[image.pixel(area.left(), y) & RGB_MASK];
        ++counts[image.pixel(area.right(), y) & RGB_MASK];
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}

// Shrinks the area of image (in any RGB format) to its digest.
inline Digest digest(const QImage &image, const QRect &area) {
    const QRgb ground = groundColour(image, area);
    Digest d;
    std::array<int, Grid * Grid> pixels{};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int row = (y - area.top()) * Grid / area.height();
        for (int x = area.left(); x <= area.right(); ++x) {
            const int cell = row * Grid + (x - area.left()) * Grid / area.width();
            const QRgb p = image.pixel(x, y);
            d.colour[cell][0] += qRed(p) / 255.0;
            d.colour[cell][1] += qGreen(p) / 255.0;
            d.colour[cell][2] += qBlue(p) / 255.0;
            d.shape[cell] += differs(p, ground) ? 1 : 0;
            ++pixels[cell];
        }
    }
    for (int c = 0; c < Grid * Grid; ++c) {
        for (double &channel : d.colour[c])
            channel /= pixels[c];
        d.shape[c] /= pixels[c];
    }
    return d;
}

inline Distance distance(const Digest &a, const Digest &b) {
    Distance d;
    for (int c = 0; c < Grid * Grid; ++c) {
        double squares = 0;
        for (int k = 0; k < 3; ++k)
            squares += (a.colour[c][k] - b.colour[c][k]) * (a.colour[c][k] - b.colour[c][k]);
        d.colour += std::sqrt(squares / 3);
        d.shape += std::abs(a.shape[c] - b.shape[c]);
    }
    d.colour /= Grid * Grid;
    d.shape /= Grid * Grid;
    return d;
}

} // namespace likeness
