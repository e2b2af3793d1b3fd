/*
 * Reads text line by line within a byte limit, and writes text files that take their name only
 * once complete. The reader pulls chunks into buffer_ and moves pos_ through them; AtEnd and
 * ReadLineBytes call fill when pos_ reaches the end of the buffer. A byte 0x1A ends the text
 * wherever it stands. The writer gathers lines in a temporary file that Commit puts in place.
 * Failures are thrown as InOutError.
 */
#include "platform/core/textfile.h"

#include "platform/core/errors.h"
#include "platform/core/fileaccess.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

constexpr qsizetype ChunkSize = 16 * 1024;
constexpr char EndOfFile = 0x1A;

QString bytes(qint64 n) {
    return QStringLiteral("%1 bajtov").arg(QLocale(QLocale::Slovak).toString(n));
}

} // namespace

TextReader::TextReader(const QString &fileName, qint64 maxBytes)
    : owned_(std::make_unique<QFile>()), device_(owned_.get()), fileName_(fileName),
      maxBytes_(maxBytes) {
    auto &file = static_cast<QFile &>(*owned_);
    if (const QString why = OpenRegularFile(file, fileName); !why.isEmpty())
        throw InOutError(CannotRead(fileName, why));
    if (file.size() > maxBytes_)
        tooLarge(file.size());
}

// The device stays the caller's and must outlive the reader. Only bytes from its present position
// on count; a sequential device has no size to ask for, so its limit is kept by fill alone.
TextReader::TextReader(QIODevice &device, qint64 maxBytes) : device_(&device), maxBytes_(maxBytes) {
    if (!device.isSequential() && device.size() - device.pos() > maxBytes_)
        tooLarge(device.size() - device.pos());
}

TextReader::~TextReader() = default;

// Drops the used bytes and appends at most one chunk; true means a byte is ready at pos_. Since
// pos_ goes back to 0, pointers and offsets into buffer_ from before the call no longer hold.
bool TextReader::fill() {
    if (deviceDone_)
        return false;
    buffer_.remove(0, pos_);
    pos_ = 0;
    const qsizetype kept = buffer_.size();
    // One byte past the limit tells a file that grew after it was measured.
    const qint64 want = std::min<qint64>(ChunkSize, maxBytes_ - taken_ + 1);
    buffer_.resize(kept + want);
    const qint64 got = device_->read(buffer_.data() + kept, want);
    buffer_.resize(kept + std::max<qint64>(got, 0));
    if (got > 0) {
        taken_ += got;
        // With a limit of 100 and 100 bytes taken, one more was asked for; getting it makes 101
        // and throws.
        if (taken_ > maxBytes_)
            tooLarge(taken_);
        return true;
    }
    deviceDone_ = true;
    if (got < 0)
        throw InOutError(
            CannotRead(fileName_, QStringLiteral("chyba systému: %1").arg(device_->errorString())));
    return false;
}

bool TextReader::AtEnd() {
    if (ended_)
        return true;
    if (pos_ == buffer_.size() && !fill())
        return true;
    // The end byte is only looked at here, not consumed. After a final line break the text is at
    // its end, so no empty last line follows.
    return buffer_[pos_] == EndOfFile;
}

// Once reading has passed the limit the full size is unknown, so the message says "more than" the
// limit; a size measured beforehand is given as it is.
void TextReader::tooLarge(qint64 size) const {
    const QString why =
        QStringLiteral("je príliš veľký, má %1 a najviac sa načíta %2")
            .arg(taken_ > maxBytes_ ? QStringLiteral("viac ako ") + bytes(maxBytes_) : bytes(size),
                 bytes(maxBytes_));
    throw InOutError(CannotRead(fileName_, why));
}

// A line ends at CR LF, a lone CR or a lone LF, so "a\r\n\nb" gives "a", "" and "b". An empty
// result may be an empty line or the end; AtEnd, asked first, tells them apart.
QByteArray TextReader::ReadLineBytes() {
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
        // No break found yet: the line goes on in the next chunk.
        if (k == left)
            continue;
        const char brk = buffer_[pos_];
        if (brk == EndOfFile) {
            ended_ = true;
            break;
        }
        ++pos_;
        // The CR may be the last byte of a chunk; its LF is then fetched, or it would count as
        // another, empty line.
        if (brk == '\r' && (pos_ < buffer_.size() || fill()) && buffer_[pos_] == '\n')
            ++pos_;
        break;
    }
    return line;
}

TextWriter::TextWriter(const QString &fileName) : fileName_(fileName), file_(fileName) {
    if (const QString why = WriteObstacle(fileName); !why.isEmpty())
        throw InOutError(CannotSave(fileName, why));
    // Cleared so that an error left by an earlier call is not blamed for this one.
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly)) {
        // The temporary file could not be made: the folder filled up, or the
        // system said why.
        const int error = errno;
        throw InOutError(CannotSave(fileName, error != 0 ? FileFailureReason(error, fileName)
                                                         : file_.errorString()));
    }
}

void TextWriter::WriteLine(const QString &text) {
    QByteArray bytes = text.toUtf8();
    bytes.append("\r\n", 2);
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
    // Both are taken before cancelWriting touches the file.
    const QFileDevice::FileError error = file_.error();
    const QString systemSays = file_.errorString();
    file_.cancelWriting();
    // Qt reports a full disk as a resource error, but a short write on a full
    // disk is not always reported as one.
    const QStorageInfo storage(QFileInfo(fileName_).absolutePath());
    if (error == QFileDevice::ResourceError ||
        (storage.isValid() && storage.bytesAvailable() < written_))
        throw InOutError(CannotSave(fileName_, FileFailureReason(ENOSPC, fileName_)));
    throw InOutError(CannotSave(fileName_, QStringLiteral("chyba systému: %1").arg(systemSays)));
}

} // namespace platform
