#pragma once

#include "platform/core/canvas.h"
#include "platform/core/picture.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <memory>

namespace platform {

// A white picture of `size` logical pixels at device pixel ratio `scale`: what
// a retained picture starts as. Safe off the main thread.
QImage BlankPicture(const QSize &size, qreal scale);

// A picture control. The board picture keeps one retained bitmap, as large as
// the control is at the first Canvas() request, and shows it at natural size
// from the top-left corner, clipped to the control's width. A bitmap handed to
// that request may hold only its left part (a PartMadePicture): the rest is
// white and is made only when something is drawn there or the whole picture
// is asked for. Previews use SetPicture to show a fixed picture the same way,
// drawn by a canvas at the window's ratio as the board's pictures are. What
// the canvas changes waits, as a region, for the next paint.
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
    // The whole picture, made whole if it held only a part.
    const QImage &Picture();
    // Shows `picture` (with its double above scale 1) as the retained picture.
    void SetPicture(TBitmap picture);

    // Paints at once what the canvas changed since the last paint, and only
    // that: for showing a change as a pause begins.
    void RepaintChanged();

    // Changes only the control; the picture keeps its size and pixels.
    void SetWidth(int width) { resize(width, height()); }

signals:
    // button: the one pressed or released; held: the buttons down at that moment.
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons held, int x, int y);
    void mouseReleased(Qt::MouseButton button, Qt::MouseButtons held, int x, int y);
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
    // Draws the preview's picture on a new retained picture at the window's ratio.
    void drawPreview();

    PartMadePicture picture_;
    TBitmap preview_;
    std::unique_ptr<TCanvas> canvas_;
    QRegion changed_; // changed by the canvas, not painted yet
    bool leftCaptured_ = false;
};

} // namespace platform
