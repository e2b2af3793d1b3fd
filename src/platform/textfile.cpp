/*
 * Reads and writes text files line by line as bytes, converting to and from UTF-8 a whole line at
 * a time. The reader's ReadLine and AtEnd share one buffer and a position in it, and call fill for
 * the next chunk once the position reaches the buffer's end. The writer gathers lines in a
 * temporary file until Commit, and its failures go through fail, which abandons that file and
 * throws.
 */
#include "platform/textfile.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace platform {

namespace {

constexpr qsizetype ChunkSize = 64 * 1024;
constexpr char EndOfFile = 0x1A;
// The longest name one folder entry may have on the systems we run on.
constexpr qsizetype MaxNameBytes = 255;

[[noreturn]] void ioError(const char *what, const QString &fileName) {
    throw InOutError(QStringLiteral("%1: \"%2\"").arg(QLatin1String(what), fileName));
}

bool nameTooLong(const QString &fileName) {
    // The limit counts UTF-8 bytes, not characters: 200 letters of two bytes each make 400 and are
    // refused.
    return QFileInfo(fileName).fileName().toUtf8().size() > MaxNameBytes;
}

bool folderMissing(const QString &fileName) {
    return !QFileInfo(QFileInfo(fileName).absolutePath()).isDir();
}

} // namespace

TextReader::TextReader(const QString &fileName)
    : owned_(std::make_unique<QFile>(fileName)), device_(owned_.get()), fileName_(fileName) {
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || nameTooLong(fileName))
        ioError("Invalid filename", fileName);
    // A missing file in an existing folder is "File not found"; a missing folder makes the name
    // itself invalid.
    if (!info.exists()) {
        if (folderMissing(fileName))
            ioError("Invalid filename", fileName);
        ioError("File not found", fileName);
    }
    // Folders and devices are no text files; a pipe or /dev/zero would never end.
    if (!info.isFile() || !device_->open(QIODevice::ReadOnly))
        ioError("Access denied", fileName);
}

TextReader::TextReader(QIODevice &device) : device_(&device) {}

TextReader::~TextReader() = default;

// Returns false at the end of the device, leaving buffer and position alone. On success the
// position restarts at 0, so pointers into the old buffer must not be used afterwards.
bool TextReader::fill() {
    if (deviceDone_)
        return false;
    const QByteArray chunk = device_->read(ChunkSize);
    if (chunk.isEmpty()) {
        deviceDone_ = true;
        // An empty read means either the end or a failure, and atEnd tells them apart.
        if (device_->isOpen() && !device_->atEnd())
            ioError("Disk read error", fileName_);
        return false;
    }
    if (pos_ == buffer_.size())
        buffer_ = chunk;
    else
        buffer_ = buffer_.mid(pos_) + chunk;
    pos_ = 0;
    return true;
}

bool TextReader::AtEnd() {
    if (ended_)
        return true;
    if (pos_ == buffer_.size() && !fill())
        return true;
    // The 1A byte is only looked at, not consumed, so asking again gives the same answer.
    return buffer_[pos_] == EndOfFile;
}

QString TextReader::ReadLine() {
    if (ended_)
        return {};
    QByteArray line;
    for (;;) {
        if (pos_ == buffer_.size() && !fill()) {
            ended_ = true;
            break;
        }
        const char *start = buffer_.constData() + pos_;
        const qsizetype left = buffer_.size() - pos_;
        qsizetype k = 0;
        while (k < left && start[k] != '\r' && start[k] != '\n' && start[k] != EndOfFile)
            ++k;
        line.append(start, k);
        pos_ += k;
        if (k == left)
            continue;
        const char brk = buffer_[pos_];
        if (brk == EndOfFile) {
            ended_ = true;
            break;
        }
        ++pos_;
        // A CR may be the last byte of a chunk, so the next chunk is fetched to see whether an LF
        // belongs to it; otherwise that LF would read as an extra empty line.
        if (brk == '\r' && (pos_ < buffer_.size() || fill()) && buffer_[pos_] == '\n')
            ++pos_;
        break;
    }
    // Decoded only when the line is whole, as a character's bytes may be split between two chunks.
    return QString::fromUtf8(line);
}

TextWriter::TextWriter(const QString &fileName) : fileName_(fileName), file_(fileName) {
    if (fileName.isEmpty() || nameTooLong(fileName) || folderMissing(fileName))
        ioError("Invalid filename", fileName);
    if (QFileInfo(fileName).isDir() || !file_.open(QIODevice::WriteOnly))
        ioError("Access denied", fileName);
}

void TextWriter::WriteLine(const QString &text) {
    QByteArray bytes = text.toUtf8();
    bytes.append("\r\n", 2);
    // Counted before the write, so that fail compares the free space with the failed line
    // included.
    written_ += bytes.size();
    if (file_.write(bytes) != bytes.size())
        fail();
}

void TextWriter::Commit() {
    // QSaveFile::commit alone misses a write that fails while its buffer is
    // flushed and would put a cut file in place; flush and check first.
    if (!file_.flush() || file_.error() != QFileDevice::NoError || !file_.commit())
        fail();
}

void TextWriter::fail() {
    // Read before cancelWriting, which sets an error of its own.
    const QFileDevice::FileError error = file_.error();
    file_.cancelWriting();
    // A short write on a full disk is not always reported as one.
    const QStorageInfo storage(QFileInfo(fileName_).absolutePath());
    if (error == QFileDevice::ResourceError ||
        (storage.isValid() && storage.bytesAvailable() < written_))
        ioError("Disk Full", fileName_);
    if (error == QFileDevice::RenameError)
        ioError("Access denied", fileName_);
    ioError("Disk write error", fileName_);
}

} // namespace platform
