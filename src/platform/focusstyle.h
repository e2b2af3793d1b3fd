#pragma once

#include "platform/groupboxstyle.h"

#include <QColor>

class QPainter;

namespace platform {

// The window's style: the group boxes' frame of GroupBoxStyle, and a focus a
// keyboard user finds at a glance, in the board's colours. A focused button
// or scroll bar is edged in black and yellow; a focused radio button, too
// small for an edge around its circle and caption, is filled yellow inside a
// black edge, its caption in black. The colours stay whatever the palette, so
// they show on a light window and a dark one alike. The style's own faint
// focus ring is left out for these controls.
class FocusStyle : public GroupBoxStyle {
public:
    using GroupBoxStyle::GroupBoxStyle;

    // Logical pixels, twice as many screen pixels at a device pixel ratio of 2.
    static constexpr int EdgeWidth = 3; // 1 black, 2 yellow
    static inline const QColor Outer{Qt::black};
    static inline const QColor Inner{Qt::yellow};

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
};

} // namespace platform
