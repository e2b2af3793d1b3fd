#pragma once

#include "platform/graphics.h"
#include "platform/random.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

// A scratch folder that is the working directory while the fixture lives,
// with colour-coded pictures: tile k of a card sheet is a solid TileColor(k),
// the back is BackColor, so a single pixel tells what a cell shows.
class PictureFixture {
public:
    PictureFixture();
    ~PictureFixture();

    static QColor TileColor(int k);
    static QColor BackColor() { return QColor(10, 20, 200); }

    // Writes a sheet of `tiles` tiles of tileW x tileH into `name`.
    void WriteSheet(const QString &name, int tiles = 18, int tileW = 100, int tileH = 100);
    // Writes a solid back of the given size and colour as pozadie.bmp.
    void WriteBack(int w = 100, int h = 100, QColor color = BackColor());
    void Remove(const QString &name);
    QString Path(const QString &name) const { return dir_.filePath(name); }

    // Which tile colour the pixel shows: its id, -1 for the back, -2 for white,
    // -3 for anything else.
    static int Classify(QRgb pixel);

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Moves the clock that reseeds the random generator by one millisecond per
// read, so every reseed gives other draws; restores the real clock at the end.
struct SteppingClock {
    explicit SteppingClock(uint32_t start) {
        platform::SetTickSource([t = start]() mutable { return t++; });
    }
    ~SteppingClock() { platform::SetTickSource({}); }
};

// A board picture of the window's size, black before anything is drawn, with a
// canvas that records the rectangles it changes.
struct Surface {
    QImage image{902, 400, QImage::Format_RGB888};
    platform::TCanvas canvas{&image};
    QList<QRect> changes;
    Surface() {
        image.fill(Qt::black);
        canvas.OnChange = [this](const QRect &r) { changes << r; };
    }
    // What the cell shows, read from a pixel near its middle.
    int Cell(int row, int col, int dx = 50, int dy = 50) const {
        return PictureFixture::Classify(image.pixel(100 * col + dx, 100 * row + dy));
    }
};
