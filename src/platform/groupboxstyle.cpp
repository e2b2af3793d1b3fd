#include "platform/groupboxstyle.h"

#include "platform/paintbands.h"

#include <QGroupBox>
#include <QImageReader>
#include <QStyleOption>
#include <qdrawutil.h>

namespace platform {

namespace {

// A group-box frame, read as the PNG it is: no plugin is asked.
QPixmap groupBoxFrame(const QString &path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QString GroupBoxStyle::FusionFramePicture() {
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
}

void GroupBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const {
    if (element != PE_FrameGroupBox || baseStyle()->name() != QLatin1String("fusion")) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (!frame_)
        frame_ = groupBoxFrame(framePicture_);
    if (frame_->isNull()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion's own frame: below the title, or a small margin where the box
    // has neither title nor check box.
    constexpr int TopMargin = 3;
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    const int top =
        box && !box->isCheckable() && box->title().isEmpty()
            ? TopMargin
            : qMax(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                  TopMargin;
    const QRect frame = option->rect.adjusted(0, top, 0, 0);
    PaintInBands(*painter, frame,
                 [&] { qDrawBorderPixmap(painter, frame, QMargins(6, 6, 6, 6), *frame_); });
}

} // namespace platform
