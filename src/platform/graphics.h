#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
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

// A white picture of a fixed width whose pixels are made from the left: it may
// hold only its left part until something is drawn past it. Its height and
// device pixel ratio are those of the part it holds.
class PartMadePicture {
public:
    PartMadePicture() = default;
    // The whole of `picture` or, when `width` logical pixels is more than it
    // holds, its left part.
    PartMadePicture(QImage picture, int width);

    // Logical pixels.
    int Width() const { return width_; }
    // The pixels made so far.
    const QImage &Made() const { return image_; }
    // For drawing inside the part made.
    QImage &Made() { return image_; }
    int MadeWidth() const { return int(image_.deviceIndependentSize().width()); }
    // Makes the picture whole, white past the part it held, and gives it.
    QImage &Whole();

private:
    QImage image_;
    int width_ = 0;
};

// A drawing surface over a picture that someone else owns. Coordinates are
// logical pixels: on a picture of device pixel ratio 2 a 100 x 100 cell is
// 200 x 200 of the picture's pixels.
class TCanvas {
public:
    explicit TCanvas(QImage *target) : target_(target) {}
    // A surface over a picture that is made whole before anything is drawn
    // past the part it holds.
    explicit TCanvas(PartMadePicture *target) : target_(nullptr), partMade_(target) {}

    // The picture's device pixel ratio.
    qreal Scale() const { return image().devicePixelRatio(); }
    // Reads now what drawing `bitmap` here will need (TBitmap::Prepare), so
    // that tiles cut from it later carry their part of its double.
    void Prepare(const TBitmap &bitmap) const { bitmap.Prepare(Scale()); }

    void SetBrushColor(QColor color) { brush_ = color; }
    void SetPenColor(QColor color) { pen_ = color; }

    // Draws the picture with its top-left corner at (x, y), at natural size,
    // clipped to the surface. Above scale 1 its double is drawn where it has
    // one (TBitmap::Double), pixel for pixel at scale 2; otherwise it is scaled (pixels doubled
    // at whole ratios, smoothly between). Its pixels replace those under it,
    // transparent ones included: nothing is blended. Reports no change when
    // the surface already showed exactly these pixels there.
    void Draw(int x, int y, const TBitmap &bitmap);
    // Fills [left, right) x [top, bottom) with the brush colour.
    void FillRect(const QRect &rect);
    // Outlines [x1, x2) x [y1, y2) with the pen and fills its inside with the brush.
    void Rectangle(int x1, int y1, int x2, int y2);

    // Called after a drawing operation with the rectangle it changed.
    std::function<void(const QRect &)> OnChange;

private:
    void changed(const QRect &rect);
    QRect bounds() const;
    const QImage &image() const { return partMade_ ? partMade_->Made() : *target_; }
    // The picture to draw `rect` on: made whole first when `rect` reaches past
    // the part it holds.
    QImage &reach(const QRect &rect);

    QImage *target_;
    PartMadePicture *partMade_ = nullptr;
    QColor brush_ = Qt::white;
    QColor pen_ = Qt::black;
};

} // namespace platform
