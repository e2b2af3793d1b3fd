#include "platform/widgets/groupboxstyle.h"

#include "platform/widgets/paintbands.h"

#include <QPainter>
#include <QStyleOption>

namespace platform {

namespace {

// Logical pixels between the caption (or the box's top) and the frame.
constexpr int TopMargin = 3;

// A light frame with rounded corners that shows on a light window and on a
// dark one: a grey line and a faint shade inside, both translucent.
void paintFrame(QPainter &painter, const QRect &frame) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(117, 117, 117, 64), 1));
    painter.setBrush(QColor(0, 0, 0, 4));
    painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.restore();
}

} // namespace

QRect GroupBoxStyle::groupBoxFrame(const QStyleOptionGroupBox &option,
                                   const QWidget *widget) const {
    int top = option.rect.top();
    const bool checkable = option.subControls & SC_GroupBoxCheckBox;
    if (!option.text.isEmpty())
        top = std::max(top,
                       subControlRect(CC_GroupBox, &option, SC_GroupBoxLabel, widget).bottom() + 1);
    if (checkable)
        top = std::max(
            top, subControlRect(CC_GroupBox, &option, SC_GroupBoxCheckBox, widget).bottom() + 1);
    return option.rect.adjusted(0, top - option.rect.top() + TopMargin, 0, 0);
}

void GroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                       QPainter *painter, const QWidget *widget) const {
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box || !(box->subControls & SC_GroupBoxFrame) ||
        (box->features & QStyleOptionFrame::Flat) ||
        baseStyle()->name() != QLatin1String("fusion")) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect frame = groupBoxFrame(*box, widget);
    PaintInBands(*painter, frame, [&] { paintFrame(*painter, frame); });
    QStyleOptionGroupBox rest = *box;
    rest.subControls &= ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}

} // namespace platform
