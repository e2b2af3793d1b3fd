#pragma once

#include <QImage>
#include <QString>

namespace platform {

// Opaque pictures all take one format of 24 bits per pixel, so that drawing
// one onto another is a plain copy of rows.
constexpr QImage::Format OpaqueFormat = QImage::Format_RGB888;

// Reads a picture file (BMP or any format Qt reads), or a picture carried in
// the program (":/..."), opaque ones in OpaqueFormat. Throws PictureError
// naming the file and why when it is missing, no regular file, larger than
// 16384 pixels a side or 64 MiB decoded (judged from its header, before
// decoding), shorter than its header says, or cannot be decoded.
QImage ReadPictureFile(const QString &fileName);

} // namespace platform
