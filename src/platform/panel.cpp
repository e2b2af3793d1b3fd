/*
 * Draws a raised panel with its caption centred inside the frame; SetCaption stores the text and
 * schedules a repaint, which paintEvent does, frame first.
 */
#include "platform/panel.h"

#include <QPainter>

namespace platform {

TPanel::TPanel(QWidget *parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

void TPanel::SetCaption(const QString &caption) {
    caption_ = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

} // namespace platform
