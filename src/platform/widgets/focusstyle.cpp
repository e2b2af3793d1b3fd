/*
 * Takes the base style's focus mark off push buttons, radio buttons and scroll bars, and draws a
 * ring over the focused one instead. An event filter on the whole application notes whether the
 * window's last input was a key or a click and keeps Qt::WA_KeyboardFocusChange on the window in
 * step. Focus changes, that attribute and moves of the control all lead to follow(), which alone
 * decides whether the ring shows and where; paintEvent then fills it with PaintRing.
 */
#include "platform/widgets/focusstyle.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOption>

namespace platform {

// Three nested frames add up to EdgeWidth: with 4, a black one of 1 pixel at inset 0, a yellow one
// of 2 at inset 1 and a black one of 1 at inset 3.
void FocusStyle::PaintRing(QPainter &painter, const QRect &rect) {
    const auto edge = [&](const QRect &r, int width, const QColor &color) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), width), color);
        // QRect::bottom() is the last row inside, hence the + 1: for rows 0 to 9 and a width of 2
        // the strip starts at row 8.
        painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), color);
        painter.fillRect(QRect(r.left(), r.top(), width, r.height()), color);
        painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), color);
    };
    edge(rect, 1, Outer);
    edge(rect.adjusted(1, 1, -1, -1), EdgeWidth - 2, Inner);
    edge(rect.adjusted(EdgeWidth - 1, EdgeWidth - 1, 1 - EdgeWidth, 1 - EdgeWidth), 1, Outer);
}

void FocusStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const {
    if ((element == CE_PushButton || element == CE_RadioButton) &&
        (option->state & State_HasFocus)) {
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            // The option belongs to the caller and is const, so the focus bit is cleared in a
            // copy.
            QStyleOptionButton unfocused = *button;
            unfocused.state &= ~State_HasFocus;
            GroupBoxStyle::drawControl(element, &unfocused, painter, widget);
            return;
        }
    }
    GroupBoxStyle::drawControl(element, option, painter, widget);
}

void FocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                    QPainter *painter, const QWidget *widget) const {
    if (control == CC_ScrollBar && (option->state & State_HasFocus)) {
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            QStyleOptionSlider unfocused = *bar;
            unfocused.state &= ~State_HasFocus;
            GroupBoxStyle::drawComplexControl(control, &unfocused, painter, widget);
            return;
        }
    }
    GroupBoxStyle::drawComplexControl(control, option, painter, widget);
}

namespace {

bool takesRing(const QWidget *widget) {
    return qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QAbstractSlider *>(widget);
}

// A modifier pressed alone, such as Ctrl held for a click, must not bring up the ring.
bool isModifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

} // namespace

// `window` has to be a top-level widget: eventFilter compares it with each widget's window(). The
// filter sees the events of the whole application, hence that test.
FocusRing::FocusRing(QWidget *window) : QFocusFrame(window), window_(window) {
    hide();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusRing::follow);
}

// A second call for the same control replaces its partner. follow() runs at once, in case the ring
// is already around the control.
void FocusRing::Encircle(QWidget *control, QWidget *alongside) {
    alongside_.insert(control, alongside);
    follow();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event) {
    auto *widget = qobject_cast<QWidget *>(watched);
    const bool ours = widget && widget->window() == window_;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (ours && !isModifier(static_cast<QKeyEvent *>(event)->key()))
            setKeyboard(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        if (ours)
            setKeyboard(false);
        break;
    case QEvent::FocusIn:
        // Qt sets the attribute for Tab alone; a focus that another key
        // moved (an arrow, a mnemonic) shows the ring as well.
        if (ours && keyboard_) {
            // Set before follow(), which hides the ring while the attribute is off.
            window_->setAttribute(Qt::WA_KeyboardFocusChange);
            follow();
        }
        break;
    // follow() moves and shows the ring itself, and those events pass here too; they do not loop,
    // as the ring is neither the target nor one of its ancestors.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // The control, what its ring also goes round, or what holds either.
        if (widget && target_ &&
            (widget == target_ || widget->isAncestorOf(target_) ||
             alongside_.value(target_) == widget))
            follow();
        break;
    default:
        break;
    }
    return QFocusFrame::eventFilter(watched, event);
}

void FocusRing::setKeyboard(bool keyboard) {
    // Stored before the early return: Qt may have set the attribute already, and the FocusIn case
    // relies on this flag.
    keyboard_ = keyboard;
    if (window_->testAttribute(Qt::WA_KeyboardFocusChange) == keyboard)
        return;
    window_->setAttribute(Qt::WA_KeyboardFocusChange, keyboard);
    if (QWidget *focused = window_->focusWidget())
        focused->update();
    follow();
}

// The result is in the coordinates of window_, the ring's parent.
QRect FocusRing::ringAround(QWidget *control) const {
    QRect around = control->rect();
    int outset = 0;
    if (auto *radio = qobject_cast<QRadioButton *>(control)) {
        // The indicator and the caption, not the empty width beside them.
        QStyleOptionButton option;
        // initFrom copies only what all widgets share; the style needs the caption and icon to
        // measure the click area.
        option.initFrom(radio);
        option.text = radio->text();
        option.icon = radio->icon();
        option.iconSize = radio->iconSize();
        around = radio->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, radio);
        outset = FocusStyle::EdgeWidth;
    }
    // A radio button's area of 100 by 20 at (50, 30) gives, with the outset of 4, a ring of 108 by
    // 28 at (46, 26).
    around.translate(control->mapTo(window_, QPoint()));
    if (QWidget *beside = alongside_.value(control); beside && beside->isVisible()) {
        around |= QRect(beside->mapTo(window_, QPoint()), beside->size());
        outset = FocusStyle::EdgeWidth;
    }
    // Push buttons and scroll bars stand edge to edge with their neighbours:
    // their ring runs along their own edge.
    return around.adjusted(-outset, -outset, outset, outset);
}

void FocusRing::follow() {
    // A window remembers its focus widget while inactive, so hasFocus() is asked too: the ring
    // goes when the window loses the focus.
    QWidget *focused = window_->focusWidget();
    const bool shown = focused && focused->hasFocus() && takesRing(focused) &&
                       focused->isVisible() && window_->testAttribute(Qt::WA_KeyboardFocusChange);
    if (!shown) {
        target_ = nullptr;
        hide();
        return;
    }
    target_ = focused;
    setGeometry(ringAround(focused));
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    FocusStyle::PaintRing(painter, rect());
}

} // namespace platform
