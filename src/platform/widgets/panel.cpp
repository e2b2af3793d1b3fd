#include "platform/widgets/panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPainter>

namespace {

// A panel only groups controls. Qt shows a frame to assistive technology as a
// frame, the role of a window, and a screen reader then takes the panel for a
// window that is not active and keeps quiet about every focus inside it.
QAccessibleInterface *panelAccessible(const QString &, QObject *object) {
    if (auto *panel = qobject_cast<platform::TPanel *>(object))
        return new QAccessibleWidget(panel, QAccessible::Grouping);
    return nullptr;
}

void installPanelFactory() {
    QAccessible::installFactory(panelAccessible);
}
Q_COREAPP_STARTUP_FUNCTION(installPanelFactory)

} // namespace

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
