/*
 * Turns refused or failed file access into Slovak phrases for the user, and opens regular files
 * for reading. The checks return an empty text for success and a bare reason otherwise; a caller
 * passes that reason to CannotRead, CannotSave or CannotReadPicture, which make it a sentence. On
 * Unix the reasons come from file modes and errno, elsewhere from QFileInfo. Nothing is kept
 * between calls, so an answer describes only the moment it was taken.
 */
#include "platform/core/fileaccess.h"

#include "platform/core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// Works on the text of the name, so the file need not exist; a bare "a.txt" gives the current
// directory.
QString folderOf(const QString &fileName) {
    return QFileInfo(fileName).absolutePath();
}

#ifdef Q_OS_UNIX
QString notRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("je to priečinok, nie súbor");
    if (S_ISFIFO(mode))
        return QStringLiteral("je to rúra (FIFO), nie obyčajný súbor");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("je to zariadenie, nie obyčajný súbor");
    if (S_ISSOCK(mode))
        return QStringLiteral("je to soket, nie obyčajný súbor");
    return QStringLiteral("nie je to obyčajný súbor");
}

// Running out of blocks and running out of inodes both arrive as ENOSPC, so the file system is
// asked which it was. The folder is asked because the file may not exist. A file system without a
// fixed number of inodes may report a total of 0, which must not count as used up. If statvfs
// fails, the answer is a full disk.
QString noSpace(const QString &fileName) {
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folderOf(fileName)).constData(), &fs) == 0 && fs.f_files > 0 &&
        fs.f_favail == 0)
        return QStringLiteral("na disku už nemožno založiť ďalší súbor (došli i-uzly)");
    return QStringLiteral("disk je plný");
}
#endif

} // namespace

QString FileFailureReason(int errorNumber, const QString &fileName) {
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        // Either code can be about the file or a folder on its path: for "a/b.txt" the folder is
        // named when "a" is missing, the file when "a" is there.
        if (!QFileInfo(folderOf(fileName)).isDir())
            return QStringLiteral("priečinok, v ktorom má byť, neexistuje");
        return QStringLiteral("neexistuje");
    case EACCES:
    case EPERM:
        return QStringLiteral("chýba oprávnenie");
    case EISDIR:
        return QStringLiteral("je to priečinok, nie súbor");
    case ENAMETOOLONG:
        return QStringLiteral("názov je príliš dlhý");
    case EROFS:
        return QStringLiteral("disk je len na čítanie");
#ifdef Q_OS_UNIX
    case ENOSPC:
    case EDQUOT:
        return noSpace(fileName);
#endif
    default:
        return QStringLiteral("chyba systému: %1")
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

QString OpenRegularFile(QFile &file, const QString &fileName) {
    if (fileName.isEmpty())
        return QStringLiteral("chýba názov súboru");
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(fileName);
    struct stat info {};
    // Look before opening: opening a device may already do something.
    if (::stat(path.constData(), &info) != 0)
        return FileFailureReason(errno, fileName);
    if (!S_ISREG(info.st_mode))
        return notRegular(info.st_mode);
    // Non-blocking, and checked again once open: the name may have been given
    // to a FIFO in between.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FileFailureReason(errno, fileName);
    // If fstat fails, info still holds the regular mode from stat, so the reason comes from errno;
    // if it succeeds with another type, that type is named. The reason is made before close, which
    // may change errno.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const QString why =
            S_ISREG(info.st_mode) ? FileFailureReason(errno, fileName) : notRegular(info.st_mode);
        ::close(fd);
        return why;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Opening by descriptor reads the very file just checked, whatever the name means by now. With
    // AutoCloseHandle, closing the QFile closes the descriptor too.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("chyba systému: %1").arg(file.errorString());
    }
    return {};
#else
    const QFileInfo info(fileName);
    if (!info.exists())
        return QFileInfo(info.absolutePath()).isDir()
                   ? QStringLiteral("neexistuje")
                   : QStringLiteral("priečinok, v ktorom má byť, neexistuje");
    if (!info.isFile())
        return info.isDir() ? QStringLiteral("je to priečinok, nie súbor")
                            : QStringLiteral("nie je to obyčajný súbor");
    file.setFileName(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("chyba systému: %1").arg(file.errorString());
    return {};
#endif
}

QString WriteObstacle(const QString &fileName) {
    if (fileName.isEmpty())
        return QStringLiteral("chýba názov súboru");
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(fileName);
    struct stat info {};
    // A name not yet in use is no obstacle, so ENOENT goes on to the folder check; other errors
    // end here.
    if (::stat(path.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return notRegular(info.st_mode);
        // The rename asks permission of the folder alone and would replace a write-protected file;
        // this check refuses it first.
        if (::access(path.constData(), W_OK) != 0)
            return FileFailureReason(errno, fileName);
    } else if (errno != ENOENT) {
        return FileFailureReason(errno, fileName);
    }
    // The file is written beside its place and renamed into it.
    const QByteArray folder = QFile::encodeName(folderOf(fileName));
    // Making and renaming entries needs write and search permission on the folder. A missing
    // folder also ends up here, with ENOENT.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return FileFailureReason(errno, fileName);
    return {};
#else
    const QFileInfo info(fileName);
    if (!QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("priečinok, v ktorom má byť, neexistuje");
    if (info.exists() && !info.isFile())
        return info.isDir() ? QStringLiteral("je to priečinok, nie súbor")
                            : QStringLiteral("nie je to obyčajný súbor");
    return {};
#endif
}

// The reason comes without a full stop, which the sentence adds. Both values go into one arg call,
// so a file named "%2.txt" keeps its name instead of having the reason put into it.
QString CannotRead(const QString &fileName, const QString &reason) {
    return QStringLiteral("Súbor %1 sa nedá načítať: %2.").arg(Quoted(fileName), reason);
}

QString CannotSave(const QString &fileName, const QString &reason) {
    return QStringLiteral("Súbor %1 sa nedá uložiť: %2.").arg(Quoted(fileName), reason);
}

QString CannotReadPicture(const QString &fileName, const QString &reason) {
    return QStringLiteral("Obrázok %1 sa nedá načítať: %2.").arg(Quoted(fileName), reason);
}

} // namespace platform
