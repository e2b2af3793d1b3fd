#pragma once

#include <QProxyStyle>
#include <QStyleOption>

namespace platform {

// The application's style for group boxes. Over Fusion, their frame is drawn
// by a rule of the game's own, below where the base style puts the box's
// caption and check box, so that it lies there on every Qt version: Fusion
// would draw it from a picture in Qt's resources that it reads the way it reads
// a file of unknown kind, asking every image plugin about it and so loading
// them all at start-up. The caption and the check box are still Fusion's, and
// every other style draws its own frame.
class GroupBoxStyle : public QProxyStyle {
public:
    // Over `base`, which it takes; over the desktop's style when none.
    explicit GroupBoxStyle(QStyle *base = nullptr) : QProxyStyle(base) {}

    // Where the frame of `option`'s box lies: under its caption and its check
    // box, or a small margin below its top when it has neither.
    QRect groupBoxFrame(const QStyleOptionGroupBox &option, const QWidget *widget) const;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
};

} // namespace platform
