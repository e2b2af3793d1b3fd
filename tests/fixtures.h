#pragma once

#include "board/hraunit.h"
#include "platform/core/canvas.h"
#include "test_clock.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <utility>

// What a pixel of a board picture shows: a card's face, its id given by Face,
// or one of these.
enum class Seen { Other = -3, Blank = -2, Back = -1 };
constexpr Seen Face(int id) {
    return static_cast<Seen>(id);
}
// "face 7", "Back", "Blank" or "Other", as QCOMPARE prints it.
char *toString(Seen seen);

// Any of some sights, for QCOMPARE: a sight equals it when it is one of them.
struct OneOf {
    QList<Seen> sights;
    friend bool operator==(Seen seen, const OneOf &any) { return any.sights.contains(seen); }
};
char *toString(const OneOf &any);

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
    // The doubles of a 100-pixel sheet of `tiles` tiles and of the back, as
    // name@2x.bmp and pozadie@2x.bmp: each tile DoubleTile of its colour.
    void WriteDoubleSheet(const QString &name, int tiles = 18);
    void WriteDoubleBack();
    // 200 x 200 single pixels alternating between a little above and below
    // `color` in every channel: a solid tile of `color` at twice the density
    // (each 2 x 2 pixels average to it), which only a picture drawn pixel for
    // pixel shows as it is.
    static QImage DoubleTile(QColor color);
    static constexpr int DoubleShade = 4;
    void Remove(const QString &name);
    QString Path(const QString &name) const { return dir_.filePath(name); }

    // Which tile colour the pixel shows: a face, the back, white (a blank
    // cell) or anything else.
    static Seen Classify(QRgb pixel);

private:
    QTemporaryDir dir_;
    QString previous_;
};

// One cell of the board, row first as the cards are addressed.
struct Cell {
    int row = 0;
    int col = 0;
    friend bool operator==(const Cell &, const Cell &) = default;
};
char *toString(const Cell &cell);
Q_DECLARE_METATYPE(Cell)

// What a picture of the board shows in a cell, read from one pixel (by default
// near its middle).
Seen Shows(const QImage &picture, Cell cell, int dx = 50, int dy = 50);

// Reads the cards of a board; it never changes them.
class BoardProbe {
public:
    explicit BoardProbe(const TPlocha &board) : board_(board) {}

    int Id(Cell cell) const { return card(cell).Oznacenie; }
    // Every card's id, in row-major order.
    QList<int> Ids() const;
    // The cells of the face-up cards, in row-major order.
    QList<Cell> FaceUp() const;
    // The cells of the cards that are not found, in row-major order.
    QList<Cell> NotFound() const;
    // The two cells of the cards with this id.
    QList<Cell> CellsOf(int id) const;
    // Two cards not found whose ids differ: turning both is a miss.
    std::pair<Cell, Cell> Miss() const;

private:
    const TZaznam &card(Cell cell) const { return board_.Karty[cell.row][cell.col]; }
    QList<Cell> cellsWhere(const std::function<bool(const TZaznam &)> &test) const;

    const TPlocha &board_;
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
    Seen Shows(Cell cell, int dx = 50, int dy = 50) const { return ::Shows(image, cell, dx, dy); }
};
