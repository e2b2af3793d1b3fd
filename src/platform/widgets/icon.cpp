/*
 * Makes a QIcon whose engine picks, decodes and caches one PNG file per size. A request goes
 * through fileFor, which chooses the file, and read, which takes the picture from the cache, from
 * a decoding started ahead or from the file itself; pixmap then shrinks it and greys it if
 * disabled. A size leaves ahead_ for read_ at its first use, so each engine reads it once.
 */
#include "platform/widgets/icon.h"

#include "platform/core/decodeahead.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <future>
#include <map>

namespace platform {

namespace {

class FileIconEngine : public QIconEngine {
public:
    FileIconEngine(std::vector<std::pair<int, QString>> files, int largestOffered,
                   DecodeAhead *decodeAhead)
        : files_(std::move(files)), largestOffered_(largestOffered) {
        // fileFor depends on this ascending order. Pairs with the same side are ordered by path,
        // and the first of them is the one used.
        std::sort(files_.begin(), files_.end());
        if (decodeAhead)
            for (const auto &[side, file] : files_)
                if (side <= largestOffered_)
                    ahead_.emplace(side, decodeAhead->Start([file] { return decode(file); }));
    }

    // With files of 16, 32 and 48, a request for 24 by 24 shrinks the 32 one, while 64 by 64 gets
    // the 48 one unenlarged. A file that failed to decode gives a null pixmap.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap picture = read(fileFor(size));
        if (picture.isNull() || size.isEmpty())
            return picture;
        if (picture.width() > size.width() || picture.height() > size.height())
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Disabled)
            picture = disabled(picture);
        (void)state;
        return picture;
    }

    // Worked out from the sides alone, without decoding: for 24 by 20 and a file of 32 the answer
    // is 20 by 20, the square that pixmap would shrink it to.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        if (files_.empty())
            return {};
        const int side = fileFor(size).first;
        return QSize(side, side).scaled(size.boundedTo(QSize(side, side)), Qt::KeepAspectRatio);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPixmap picture = pixmap(rect.size(), mode, state);
        QRect placed(QPoint(), picture.size());
        // A picture smaller than the rectangle is centred, not stretched.
        placed.moveCenter(rect.center());
        painter->drawPixmap(placed, picture);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const auto &[side, file] : files_)
            if (side <= largestOffered_)
                sizes << QSize(side, side);
        return sizes;
    }

    QIconEngine *clone() const override { return new FileIconEngine(*this); }
    QString key() const override { return QStringLiteral("platform::FileIconEngine"); }
    bool isNull() override { return files_.empty(); }

private:
    // For clone() alone. The copy shares the decodings still under way, which is why ahead_ holds
    // shared_future and not future.
    FileIconEngine(const FileIconEngine &) = default;

    // The smallest file at least as large as asked, else the largest.
    const std::pair<int, QString> &fileFor(const QSize &size) const {
        const int wanted = std::max(size.width(), size.height());
        for (const auto &entry : files_)
            if (entry.first >= wanted)
                return entry;
        return files_.back();
    }

    QPixmap read(const std::pair<int, QString> &entry) {
        auto found = read_.find(entry.first);
        if (found != read_.end())
            return found->second;
        QImage image;
        if (auto ahead = ahead_.find(entry.first); ahead != ahead_.end()) {
            // Waits here if the decoding has not finished.
            image = ahead->second.get();
            ahead_.erase(ahead);
        } else {
            image = decode(entry.second);
        }
        // A pixmap is made on the main thread only.
        const QPixmap picture = QPixmap::fromImage(std::move(image));
        // A null picture is kept as well, so a file that failed is not tried again.
        read_.emplace(entry.first, picture);
        return picture;
    }

    // Static and returning a QImage, so that it can run on another thread without touching the
    // engine.
    static QImage decode(const QString &file) {
        // The format is named and guessing is off, so no image plugin is loaded.
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        return reader.read();
    }

    // Turns each pixel grey and halves its opacity: opaque red (255, 0, 0, 255) becomes (87, 87,
    // 87, 127). ARGB32 is not premultiplied, so colour and alpha can be set independently.
    static QPixmap disabled(const QPixmap &picture) {
        QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGray(line[x]);
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
            }
        }
        return QPixmap::fromImage(image);
    }

    std::vector<std::pair<int, QString>> files_; // by size
    int largestOffered_;
    std::map<int, QPixmap> read_; // by size, once read
    // By size, decoded or being decoded on another thread, until first read.
    std::map<int, std::shared_future<QImage>> ahead_;
};

} // namespace

QIcon IconFromFiles(std::vector<std::pair<int, QString>> sizesAndFiles, int largestOffered,
                    DecodeAhead *decodeAhead) {
    // The QIcon takes ownership of the engine.
    return QIcon(new FileIconEngine(std::move(sizesAndFiles), largestOffered, decodeAhead));
}

} // namespace platform
