#pragma once

#include "platform/graphics.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class QPainter;

namespace platform {

// A picture control. The board picture keeps one retained bitmap, made on the
// first Canvas() request as large as the control is then, and shows it at
// natural size from the top-left corner, clipped to the control's width.
// Previews use SetPicture to show a fixed image the same way. What the canvas
// changes waits, as a region, for the next paint.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);
    ~TImage() override;

    // The canvas of the retained picture; the first call creates the picture.
    TCanvas *Canvas();
    const QImage &Picture() const { return picture_; }
    void SetPicture(const QImage &picture);

    // Paints at once what the canvas changed since the last paint, and only
    // that: for showing a change before the thread blocks.
    void RepaintChanged();

    // Changes only the control; the picture keeps its size and pixels.
    void SetWidth(int width) { resize(width, height()); }

    // A key pressed while the control has focus, and whether it is a repeat of
    // a key held down; returns whether the key was used.
    std::function<bool(int key, bool repeated)> OnKeyDown;

    // A frame shown over the picture while the control has focus. It is drawn
    // on the screen only: the picture's pixels never change. Empty: no frame.
    void SetFocusFrame(const QRect &frame);
    QRect FocusFrame() const { return focusFrame_; }
    // Whether Tab stops at the control. A click never gives it focus, so the
    // mouse works as before and the frame shows only for the keyboard.
    void SetTabStop(bool stop);

signals:
    // button: the one pressed or released; held: the buttons down at that moment.
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons held, int x, int y);
    void mouseReleased(Qt::MouseButton button, Qt::MouseButtons held, int x, int y);
    // On every focus change, after the frame has been shown or hidden.
    void focusChanged(bool focused);
    // After every drawing on the retained picture, with the changed area.
    void pictureChanged(const QRect &area);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintFocusFrame(QPainter &painter) const;
    QRect frameBounds() const;

    QImage picture_;
    std::unique_ptr<TCanvas> canvas_;
    QRegion changed_; // changed by the canvas, not painted yet
    bool leftCaptured_ = false;
    QRect focusFrame_;
};

} // namespace platform
