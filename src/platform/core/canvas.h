#pragma once

#include "platform/core/picture.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>

namespace platform {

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
