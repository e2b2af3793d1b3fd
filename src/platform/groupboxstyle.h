#pragma once

#include <QPixmap>
#include <QProxyStyle>
#include <QString>
#include <optional>
#include <utility>

namespace platform {

// The application's style for group boxes, with one difference in how Fusion
// draws their frame: from a picture in Qt's resources that Fusion reads the way
// it reads a file of unknown kind, asking every image plugin about it and so
// loading them all. This style reads the same picture as the PNG it is and
// draws it the same way; every other style is left to draw its own frame, and
// so is Fusion where the picture cannot be read (a Qt that moved it).
class GroupBoxStyle : public QProxyStyle {
public:
    // Where Fusion keeps its frame's picture.
    static QString FusionFramePicture();

    // Over `base`, which it takes; over the desktop's style when none.
    // `framePicture` is Fusion's frame picture.
    explicit GroupBoxStyle(QStyle *base = nullptr, QString framePicture = FusionFramePicture())
        : QProxyStyle(base), framePicture_(std::move(framePicture)) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    QString framePicture_;
    mutable std::optional<QPixmap> frame_; // read at the first frame drawn
};

} // namespace platform
