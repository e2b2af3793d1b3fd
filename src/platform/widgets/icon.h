#pragma once

#include <QIcon>
#include <QString>
#include <utility>
#include <vector>

namespace platform {

class DecodeAhead;

// An icon drawn at several sizes, one PNG file per size, each file read only
// when a picture of about its size is first asked for. The window system
// learns of the sizes up to `largestOffered` (under X11 every size an icon
// offers is read when a window takes it); larger files are read on request.
// With `decodeAhead`, the files of the sizes offered are decoded on it at once,
// before a window asks for them.
QIcon IconFromFiles(std::vector<std::pair<int, QString>> sizesAndFiles, int largestOffered,
                    DecodeAhead *decodeAhead = nullptr);

} // namespace platform
