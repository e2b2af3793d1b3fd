#pragma once

#include "platform/graphics.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

// A white picture of `size` logical pixels at device pixel ratio `scale`: what
// a retained picture starts as. Safe off the main thread.
QImage BlankPicture(const QSize &size, qreal scale);

// A picture control. The board picture keeps one retained bitmap, as large as
// the control is at the first Canvas() request, and shows it at natural size
// from the top-left corner, clipped to the control's width. A bitmap handed to
// that request may hold only its left part: the rest is white and is made
// only when something is drawn there or the whole picture is asked for.
// Previews use SetPicture to show a fixed image the same way. What the canvas
// changes waits, as a region, for the next paint.
//
// Sizes and coordinates are logical pixels. The retained bitmap holds the
// window's device pixel ratio in pixels; when the window comes to a screen of
// another ratio it is made anew, blank, at that ratio and scaleChanged asks its
// owner to draw it again.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);
    ~TImage() override;

    // The canvas of the retained picture; the first call creates the picture.
    TCanvas *Canvas();
    // The same, the first call taking `blank`, made ahead by BlankPicture for
    // this control's ratio and height and at most its width: the picture's
    // left part. One that does not fit them is dropped.
    TCanvas *Canvas(QImage blank);
    // The whole picture.
    const QImage &Picture() const;
    // `readDouble` gives the same picture at twice the size, for screens above
    // scale 1; it is called only there, once, and a null or wrongly sized
    // answer leaves the picture scaled instead.
    void SetPicture(const QImage &picture, std::function<QImage()> readDouble = {});

    // Paints at once what the canvas changed since the last paint, and only
    // that: for showing a change as a pause begins.
    void RepaintChanged();

    // Changes only the control; the picture keeps its size and pixels.
    void SetWidth(int width) { resize(width, height()); }

signals:
    // button: the one pressed or released; held: the buttons down at that moment.
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons held, int x, int y);
    void mouseReleased(Qt::MouseButton button, Qt::MouseButtons held, int x, int y);
    // After every drawing on the retained picture, with the changed area.
    void pictureChanged(const QRect &area);
    // The retained picture was made anew, blank, at the window's new device
    // pixel ratio; its owner draws everything again.
    void scaleChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Makes the retained picture anew at the window's ratio if that changed.
    void followScale();
    // Makes the retained picture as large as its canvas, white past the part
    // it held.
    void makeWhole() const;

    // The retained picture may hold only the left part of the canvas so far.
    mutable QImage picture_;
    QSize canvasSize_;
    std::function<QImage()> readDouble_;
    QImage double_; // the preview's, once read
    std::unique_ptr<TCanvas> canvas_;
    QRegion changed_; // changed by the canvas, not painted yet
    bool leftCaptured_ = false;
};

} // namespace platform
