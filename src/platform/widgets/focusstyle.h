#pragma once

#include "platform/widgets/groupboxstyle.h"

#include <QColor>
#include <QFocusFrame>
#include <QHash>
#include <QPointer>

class QPainter;

namespace platform {

// The window's style: the group boxes' frame of GroupBoxStyle, with the
// style's own faint focus left out of buttons and scroll bars; FocusRing
// shows their focus instead.
class FocusStyle : public GroupBoxStyle {
public:
    using GroupBoxStyle::GroupBoxStyle;

    // Logical pixels, twice as many screen pixels at a device pixel ratio of 2.
    static constexpr int EdgeWidth = 4; // 1 black, 2 yellow, 1 black
    static inline const QColor Outer{Qt::black};
    static inline const QColor Inner{Qt::yellow};

    // Black, yellow, black along the inner edge of `rect`: it shows on a
    // light window and a dark one alike, and beside any colour of a control.
    static void PaintRing(QPainter &painter, const QRect &rect);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
};

// The focus as desktops show it: a ring once keys move the focus (Tab, the
// arrows, a mnemonic, any key), gone at the next click or touch, which is
// Qt's Qt::WA_KeyboardFocusChange on the window, kept set by any key. One ring
// for every button and scroll bar of `window`, drawn above the controls
// around the whole control: a push button or a scroll bar along its edge, a
// radio button around its indicator and caption, and with whatever
// Encircle adds to it. Other widgets (the board) show their own focus while
// the window has Qt::WA_KeyboardFocusChange; the ring repaints the focused
// widget whenever that changes. A QFocusFrame, so that screen readers skip it
// as Qt's own focus frames.
class FocusRing : public QFocusFrame {
    Q_OBJECT

public:
    explicit FocusRing(QWidget *window);

    // The ring of `control` also goes round `alongside` (a card-set choice's
    // picture beside its button).
    void Encircle(QWidget *control, QWidget *alongside);
    // The control the ring is around now, or null when it is hidden.
    QWidget *Around() const { return isVisible() ? target_.data() : nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setKeyboard(bool keyboard);
    void follow();
    QRect ringAround(QWidget *control) const;

    QWidget *window_;
    bool keyboard_ = false; // the last input was a key
    QPointer<QWidget> target_;
    QHash<QWidget *, QPointer<QWidget>> alongside_;
};

} // namespace platform
