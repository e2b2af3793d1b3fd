#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <memory>

class QIODevice;

namespace platform {

// Reads a text file line by line. A line ends at CR LF, LF or CR; byte 1A ends
// the file; lines have no length limit; lines past the end read as empty.
class TextReader {
public:
    // Opens a file. Throws InOutError ("File not found", "Invalid filename",
    // "Access denied") naming the file.
    explicit TextReader(const QString &fileName);
    // Reads from an open device that the caller keeps alive.
    explicit TextReader(QIODevice &device);
    ~TextReader();

    TextReader(const TextReader &) = delete;
    TextReader &operator=(const TextReader &) = delete;

    // The next line without its line break, as UTF-8; empty past the end.
    // Throws InOutError when the device fails.
    QString ReadLine();
    // True when no line is left.
    bool AtEnd();

private:
    bool fill();

    std::unique_ptr<QIODevice> owned_;
    QIODevice *device_;
    QString fileName_;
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
    // Throws InOutError ("Invalid filename", "Access denied") naming the file.
    explicit TextWriter(const QString &fileName);

    void WriteLine(const QString &text);
    // Puts the file in place. Throws InOutError ("Disk Full", "Disk write
    // error", "Access denied"); the earlier file then stays as it was.
    void Commit();

private:
    [[noreturn]] void fail();

    QString fileName_;
    QSaveFile file_;
    qint64 written_ = 0;
};

} // namespace platform
