#include "fixtures.h"

#include <QDir>
#include <QFile>
#include <QPainter>

PictureFixture::PictureFixture() : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
}

PictureFixture::~PictureFixture() {
    QDir::setCurrent(previous_);
}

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

void PictureFixture::Remove(const QString &name) {
    QFile::remove(Path(name));
}

int PictureFixture::Classify(QRgb pixel) {
    const QColor c(pixel);
    if (c == BackColor())
        return -1;
    if (c == QColor(Qt::white))
        return -2;
    for (int k = 0; k < 18; ++k)
        if (c == TileColor(k))
            return k;
    return -3;
}
