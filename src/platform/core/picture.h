#pragma once

#include <QImage>
#include <QString>
#include <memory>

namespace platform {

// A raster picture. Copies share their pixels until one of them is changed,
// so two cards may hold one face without anyone releasing it twice.
//
// A picture read from a file may have a double: the same picture with twice as
// many pixels a side, for screens above scale 1, in DoubleName beside the file.
// It is read only when first asked for (where a canvas draws the picture larger
// than its own pixels, or where Prepare reads it ahead), once for every copy,
// and taken only while it is the same picture (SameAtDouble). The picture's own
// file decides every error: a double that is missing, cannot be read or shows
// something else is left out without a word, and the picture is drawn scaled.
class TBitmap {
public:
    TBitmap() = default;
    // A new picture of 24 bits per pixel, filled white, without a double.
    TBitmap(int width, int height);

    // Loads a picture file (BMP or any format Qt reads), or a picture carried
    // in the program (":/..."). Throws PictureError naming the file and why
    // when it is missing, no regular file, larger than 16384 pixels a side or
    // 64 MiB decoded (judged from its header, before decoding), shorter than
    // its header says, or cannot be decoded. Its double is not read yet.
    static TBitmap LoadFromFile(const QString &fileName);

    // The name of the picture made for screens of twice the density beside
    // fileName: "kartix1@2x.bmp" for "kartix1.bmp".
    static QString DoubleName(const QString &fileName);

    // The double, read and checked at the first call; null when there is none.
    // A tile cut before that call reads its part of the file's double.
    const QImage &Double() const;
    // Reads now, on the calling thread, what drawing at `scale` needs: the
    // double above scale 1, nothing at 1.
    void Prepare(qreal scale) const;

    // The part [x, x + width) x [y, y + height) on a white ground: what drawing
    // this picture at (-x, -y) on a new white picture of that size shows. Its
    // double is the same part of this picture's, at twice the coordinates.
    TBitmap Tile(int x, int y, int width, int height) const;

    bool Empty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage &Image() const { return image_; }

private:
    struct Twice;
    explicit TBitmap(QImage image) : image_(std::move(image)) {}
    QImage image_;
    std::shared_ptr<Twice> twice_; // none for a picture made here
};

// Whether `twice` shows `once` at twice the density: exactly twice its size,
// and shrunk to its size (each 2 x 2 pixels averaged) the same within a
// tolerance over every square of 10 x 10 pixels, which a picture drawn anew at
// the larger size keeps and a changed or swapped part does not.
bool SameAtDouble(const QImage &once, const QImage &twice);

} // namespace platform
