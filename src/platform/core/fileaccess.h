#pragma once

#include <QString>

class QFile;

namespace platform {

// Why a file cannot be read or written, in words for the user, from the
// system's error number. `fileName` tells a missing folder from a missing
// file and a full disk from one out of inodes.
QString FileFailureReason(int errorNumber, const QString &fileName);

// Opens a regular file for reading. A folder, a FIFO or a device is refused
// without being read and without blocking. Returns an empty text when the file
// is open, else the reason in words.
QString OpenRegularFile(QFile &file, const QString &fileName);

// Why a file of this name cannot be created or replaced (a folder, a FIFO or a
// device of that name, a missing folder, no permission), or an empty text.
QString WriteObstacle(const QString &fileName);

// "Súbor "X" sa nedá načítať: <reason>." and its kin for saving and pictures,
// with the name shortened as every quoted value is.
QString CannotRead(const QString &fileName, const QString &reason);
QString CannotSave(const QString &fileName, const QString &reason);
QString CannotReadPicture(const QString &fileName, const QString &reason);

} // namespace platform
