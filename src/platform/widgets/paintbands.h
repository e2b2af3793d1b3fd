#pragma once

#include <QPainter>
#include <QRect>
#include <algorithm>

namespace platform {

// Qt's raster engine hands a blend of more than 95 rows of screen pixels to
// its global thread pool and waits for it; on a window's first paint that
// hand-over, with the pool's threads still to start, costs more than the
// blend. Calls paint() once for each band of `area` of at most 64 rows of
// screen pixels, top to bottom, with the painter clipped to that band: the
// same pixels as one call, blended where they are painted.
template <typename Paint> void PaintInBands(QPainter &painter, const QRect &area, Paint paint) {
    const qreal ratio = std::max(painter.device()->devicePixelRatioF(), qreal(1));
    const int band = std::max(1, int(64 / ratio));
    for (int y = area.top(); y <= area.bottom(); y += band) {
        painter.save();
        painter.setClipRect(
            QRect(area.left(), y, area.width(), std::min(band, area.bottom() + 1 - y)),
            Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

} // namespace platform
