#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace platform {

// The application's style for group boxes, with one difference in how Fusion
// draws their frame: from a picture in Qt's resources that Fusion reads the way
// it reads a file of unknown kind, asking every image plugin about it and so
// loading them all. This style reads the same picture as the PNG it is and
// draws it the same way; every other style is left to draw its own frame.
class GroupBoxStyle : public QProxyStyle {
public:
    // Over `base`, which it takes; over the desktop's style when none.
    explicit GroupBoxStyle(QStyle *base = nullptr) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    mutable QPixmap frame_; // read at the first frame drawn
};

} // namespace platform
