#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <memory>

class QIODevice;

namespace platform {

// Reads a text file line by line. A line ends at CR LF, LF or CR; byte 1A ends
// the file; lines past the end read as empty. Bytes are taken as they stand:
// nothing is trimmed and a byte-order mark is part of its line. No more than
// maxBytes of the file are ever read.
class TextReader {
public:
    // Opens a regular file of at most maxBytes. Throws InOutError naming the
    // file and why it cannot be read (missing, a folder, a FIFO or a device,
    // no permission, too large) before any line is read.
    TextReader(const QString &fileName, qint64 maxBytes);
    // Reads from an open device that the caller keeps alive.
    TextReader(QIODevice &device, qint64 maxBytes);
    ~TextReader();

    TextReader(const TextReader &) = delete;
    TextReader &operator=(const TextReader &) = delete;

    // The next line's bytes without its line break; empty past the end. Throws
    // InOutError when the device fails or holds more than maxBytes.
    QByteArray ReadLineBytes();
    // True when no line is left.
    bool AtEnd();

private:
    bool fill();
    [[noreturn]] void tooLarge(qint64 size) const;

    std::unique_ptr<QIODevice> owned_;
    QIODevice *device_;
    QString fileName_;
    qint64 maxBytes_;
    qint64 taken_ = 0;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool deviceDone_ = false;
    bool ended_ = false;
};

// Writes a text file whose lines end in CR LF. The lines go to a temporary
// file beside the target that replaces it only in Commit, so a failure never
// damages an earlier file of the same name.
class TextWriter {
public:
    // Throws InOutError naming the file and why it cannot be written (a
    // folder, a FIFO or a device of that name, a missing folder, no permission,
    // a full disk) before anything is written.
    explicit TextWriter(const QString &fileName);

    void WriteLine(const QString &text);
    // Puts the file in place. Throws InOutError naming the file and why (a full
    // disk, the system's reason); the earlier file then stays as it was.
    void Commit();

private:
    [[noreturn]] void fail();

    QString fileName_;
    QSaveFile file_;
    qint64 written_ = 0;
};

} // namespace platform
