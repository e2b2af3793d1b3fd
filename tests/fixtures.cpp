/*
 * Paints card pictures in known colours into a temporary folder and reads board pictures back by
 * those colours. TileColor ties both ends together: the sheet writers paint with it and Classify
 * searches it, while Shows hands Classify one pixel of a cell. BoardProbe reads the card records
 * instead of pixels, and its lists take their row-major order from the walk in cellsWhere. The
 * toString overloads supply the text QCOMPARE prints on a mismatch.
 */
#include "fixtures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtTest>

#include <algorithm>

PictureFixture::PictureFixture() : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
}

PictureFixture::~PictureFixture() {
    // Must happen before dir_ is destroyed, which deletes the folder: the process would otherwise
    // be left in a removed directory.
    QDir::setCurrent(previous_);
}

// Red alone separates the tiles: k = 0 gives (40, 250, 0) and k = 17 gives (210, 80, 29). Red
// passes 255 from k = 22 on, so k must stay within 0 to 21.
QColor PictureFixture::TileColor(int k) {
    // Distinct, never white, never the back colour.
    return QColor(40 + 10 * k, 250 - 10 * k, (k * 37) % 120);
}

void PictureFixture::WriteSheet(const QString &name, int tiles, int tileW, int tileH) {
    QImage sheet(tiles * tileW, tileH, QImage::Format_RGB888);
    QPainter painter(&sheet);
    for (int k = 0; k < tiles; ++k)
        painter.fillRect(k * tileW, 0, tileW, tileH, TileColor(k));
    painter.end();
    sheet.save(Path(name), "BMP");
}

void PictureFixture::WriteBack(int w, int h, QColor color) {
    QImage back(w, h, QImage::Format_RGB888);
    back.fill(color);
    back.save(Path(QStringLiteral("pozadie.bmp")), "BMP");
}

QImage PictureFixture::DoubleTile(QColor color) {
    QImage tile(200, 200, QImage::Format_RGB888);
    const auto shade = [&color](int by) {
        // qRgb keeps only the low eight bits, so without the clamp tile 0's blue, 0 - 4, would
        // wrap to 252.
        const auto channel = [by](int value) { return std::clamp(value + by, 0, 255); };
        return qRgb(channel(color.red()), channel(color.green()), channel(color.blue()));
    };
    const QRgb lighter = shade(DoubleShade), darker = shade(-DoubleShade);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            tile.setPixel(x, y, (x + y) % 2 ? darker : lighter);
    return tile;
}

void PictureFixture::WriteDoubleSheet(const QString &name, int tiles) {
    QImage sheet(tiles * 200, 200, QImage::Format_RGB888);
    QPainter painter(&sheet);
    for (int k = 0; k < tiles; ++k)
        painter.drawImage(k * 200, 0, DoubleTile(TileColor(k)));
    painter.end();
    sheet.save(Path(platform::TBitmap::DoubleName(name)), "BMP");
}

void PictureFixture::WriteDoubleBack() {
    DoubleTile(BackColor()).save(Path(QStringLiteral("pozadie@2x.bmp")), "BMP");
}

void PictureFixture::Remove(const QString &name) {
    QFile::remove(Path(name));
}

// The match is exact, so a blended pixel or one of DoubleTile's shades gives Other, as does a tile
// numbered 18 or above.
Seen PictureFixture::Classify(QRgb pixel) {
    const QColor c(pixel);
    if (c == BackColor())
        return Seen::Back;
    if (c == QColor(Qt::white))
        return Seen::Blank;
    for (int k = 0; k < 18; ++k)
        if (c == TileColor(k))
            return Face(k);
    return Seen::Other;
}

namespace {

QString nameOf(Seen seen) {
    switch (seen) {
    case Seen::Back:
        return QStringLiteral("Back");
    case Seen::Blank:
        return QStringLiteral("Blank");
    case Seen::Other:
        return QStringLiteral("Other");
    }
    // Faces have no enumerators of their own, so they fall past the switch and print their id.
    return QStringLiteral("face %1").arg(int(seen));
}

} // namespace

char *toString(Seen seen) {
    return QTest::toString(nameOf(seen));
}

char *toString(const OneOf &any) {
    QStringList names;
    for (Seen seen : any.sights)
        names << nameOf(seen);
    return QTest::toString(names.join(QStringLiteral(" or ")));
}

char *toString(const Cell &cell) {
    return QTest::toString(QStringLiteral("row %1, column %2").arg(cell.row).arg(cell.col));
}

Seen Shows(const QImage &picture, Cell cell, int dx, int dy) {
    // Cell {1, 2} with the default offsets reads x = 250, y = 150.
    return PictureFixture::Classify(picture.pixel(100 * cell.col + dx, 100 * cell.row + dy));
}

QList<Cell> BoardProbe::cellsWhere(const std::function<bool(const TZaznam &)> &test) const {
    QList<Cell> cells;
    for (int r = 0; r < int(board_.Karty.size()); ++r)
        for (int c = 0; c < int(board_.Karty[r].size()); ++c)
            if (test(board_.Karty[r][c]))
                cells << Cell{r, c};
    return cells;
}

QList<int> BoardProbe::Ids() const {
    QList<int> ids;
    for (const Cell &cell : cellsWhere([](const TZaznam &) { return true; }))
        ids << Id(cell);
    return ids;
}

QList<Cell> BoardProbe::FaceUp() const {
    return cellsWhere([](const TZaznam &k) { return k.Otocene; });
}

QList<Cell> BoardProbe::NotFound() const {
    return cellsWhere([](const TZaznam &k) { return !k.Najdene; });
}

QList<Cell> BoardProbe::CellsOf(int id) const {
    return cellsWhere([id](const TZaznam &k) { return k.Oznacenie == id; });
}

// Pairs the first card not found with the next one of another id: ids 3, 3, 5 give the first and
// third cells. With no such card left, both cells come back as (0, 0).
std::pair<Cell, Cell> BoardProbe::Miss() const {
    const QList<Cell> cells = NotFound();
    for (const Cell &b : cells)
        if (Id(b) != Id(cells.value(0)))
            return {cells[0], b};
    return {};
}
