#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

namespace platform {

// A raster picture. Copies share their pixels until one of them is changed,
// so two cards may hold one face without anyone releasing it twice.
class TBitmap {
public:
    TBitmap() = default;
    // A new picture of 24 bits per pixel, filled white.
    TBitmap(int width, int height);

    // Loads a picture file (BMP or any format Qt reads). Throws PictureError
    // naming the file and why when it is missing, no regular file, larger than
    // 16384 pixels a side or 64 MiB decoded (judged from its header, before
    // decoding), shorter than its header says, or cannot be decoded.
    static TBitmap LoadFromFile(const QString &fileName);

    // The name of the picture made for screens of twice the density beside
    // fileName: "kartix1@2x.bmp" for "kartix1.bmp".
    static QString DoubleName(const QString &fileName);
    // Reads DoubleName(fileName) as this picture's double. It is an extra: when
    // it is missing, cannot be read or is not exactly twice this picture's size,
    // the picture has none and nothing is reported. Returns whether it has one.
    bool LoadDouble(const QString &fileName);

    // The part [x, x + width) x [y, y + height) on a white ground: what drawing
    // this picture at (-x, -y) on a new white picture of that size shows. A
    // double is cut along, at twice the coordinates.
    TBitmap Tile(int x, int y, int width, int height) const;

    bool Empty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage &Image() const { return image_; }
    // The double, with twice as many pixels a side; null when there is none.
    const QImage &Double() const { return double_; }

private:
    explicit TBitmap(QImage image) : image_(std::move(image)) {}
    QImage image_;
    QImage double_;
};

// A drawing surface over a picture that someone else owns. Coordinates are
// logical pixels: on a picture of device pixel ratio 2 a 100 x 100 cell is
// 200 x 200 of the picture's pixels.
class TCanvas {
public:
    explicit TCanvas(QImage *target) : target_(target) {}
    // A surface of `size` logical pixels over a picture that may hold only its
    // left part so far, white past it: `makeWhole` is asked to make the
    // picture the whole surface, white where it held nothing, before anything
    // is drawn past that part.
    TCanvas(QImage *target, QSize size, std::function<void()> makeWhole)
        : target_(target), size_(size), makeWhole_(std::move(makeWhole)) {}

    // The picture's device pixel ratio.
    qreal Scale() const { return target_->devicePixelRatio(); }

    void SetBrushColor(QColor color) { brush_ = color; }
    void SetPenColor(QColor color) { pen_ = color; }

    // Draws the picture with its top-left corner at (x, y), at natural size,
    // clipped to the surface. Above scale 1 its double is drawn where it has
    // one, pixel for pixel at scale 2; otherwise it is scaled (pixels doubled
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
    // Makes the picture whole when `rect` reaches past the part it holds.
    void reach(const QRect &rect);

    QImage *target_;
    QSize size_; // the surface's, when the picture may hold only a part
    std::function<void()> makeWhole_;
    QColor brush_ = Qt::white;
    QColor pen_ = Qt::black;
};

} // namespace platform
