/*
 * Draws focus marks over or under what GroupBoxStyle paints. Focused push buttons and radio
 * buttons are handed to the base with the focus flag cleared, so it adds no ring of its own; other
 * controls pass through unchanged, and a focused scroll bar gets its edge afterwards.
 */
#include "platform/focusstyle.h"

#include <QPainter>
#include <QStyleOption>

namespace platform {

namespace {

// Black outside, yellow inside, along the inner edge of `rect`.
void paintEdge(QPainter &painter, const QRect &rect) {
    const auto ring = [&](const QRect &r, int width, const QColor &color) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), width), color);
        // bottom() is the last row inside the rectangle: for rows 0 to 19 and width 2 the strip
        // starts at 19 - 2 + 1 = 18.
        painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), color);
        painter.fillRect(QRect(r.left(), r.top(), width, r.height()), color);
        painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), color);
    };
    ring(rect, 1, FocusStyle::Outer);
    ring(rect.adjusted(1, 1, -1, -1), FocusStyle::EdgeWidth - 1, FocusStyle::Inner);
}

} // namespace

void FocusStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const {
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    const bool ours = element == CE_PushButton || element == CE_RadioButton;
    // A null option makes the cast null, so option->state is then not reached.
    if (!ours || !button || !(option->state & State_HasFocus)) {
        GroupBoxStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionButton unfocused = *button;
    unfocused.state &= ~State_HasFocus;
    if (element == CE_RadioButton) {
        // The fill comes first here, since the circle and caption are drawn on top of it.
        painter->fillRect(option->rect, Outer);
        painter->fillRect(option->rect.adjusted(1, 1, -1, -1), Inner);
        unfocused.palette.setColor(QPalette::WindowText, Outer);
        GroupBoxStyle::drawControl(element, &unfocused, painter, widget);
        return;
    }
    // The button comes first, or its own background would cover the edge.
    GroupBoxStyle::drawControl(element, &unfocused, painter, widget);
    paintEdge(*painter, option->rect);
}

void FocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                    QPainter *painter, const QWidget *widget) const {
    GroupBoxStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ScrollBar && (option->state & State_HasFocus))
        paintEdge(*painter, option->rect);
}

} // namespace platform
