#include "platform/io/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

WriteError::WriteError(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message)
{
}

namespace {

QString reasonOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("disco cheio");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("sem permissão");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("pasta inexistente");
    case EISDIR:
        return QStringLiteral("o destino é uma pasta");
    case ENAMETOOLONG:
        return QStringLiteral("nome longo demais");
    case EIO:
        return QStringLiteral("erro de entrada e saída");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

[[noreturn]] void fail(const QString& target, const QString& reason)
{
    throw WriteError(QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(target, reason));
}

[[noreturn]] void failErrno(const QString& target, int error) { fail(target, reasonOf(error)); }

// The target's absolute path; refuses what a rename would destroy.
QString checkedTarget(const QString& target)
{
    if (target.isEmpty()) throw WriteError(QStringLiteral("Não foi informado o nome do arquivo."));
    const QFileInfo info(target);
    const QString path = info.absoluteFilePath();
    // A link is followed: the file it points to is the one replaced, the link stays.
    if (info.isSymLink()) {
        const QString linked = info.canonicalFilePath();
        if (linked.isEmpty()) fail(path, QStringLiteral("o atalho aponta para um arquivo inexistente"));
        return checkedTarget(linked);
    }
    if (info.isDir()) fail(path, reasonOf(EISDIR));
    if (info.exists() && !info.isFile()) fail(path, QStringLiteral("o destino não é um arquivo comum"));
    if (!QFileInfo(info.absolutePath()).isDir()) fail(path, reasonOf(ENOENT));
    return path;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return; // the rename happened; a folder that cannot be opened cannot be synced
    ::fsync(fd);
    ::close(fd);
}

// Why a file device failed: Qt's own classification first (it marks a full disk as a
// resource error), then the system's error number of the failing call, then Qt's text.
QString deviceReason(const QFileDevice& file, int error)
{
    if (file.error() == QFileDevice::ResourceError) return reasonOf(ENOSPC);
    if (file.error() == QFileDevice::PermissionsError) return reasonOf(EACCES);
    if (error != 0) return reasonOf(error);
    return file.errorString();
}

// The temporary file's descriptor as a device whose every write either goes to disk whole
// or fails: a short write (the disk filled up half way) is an error, not a shorter file.
// Qt's file devices report a short write as success, and writers such as QPdfWriter never
// look at what write() returned, so the error is kept here and checked at the end.
class CheckedDevice : public QIODevice {
public:
    explicit CheckedDevice(int fd)
        : fd_(fd)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int error() const { return error_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (error_ != 0) return -1;
        qint64 done = 0;
        while (done < len) {
            const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(len - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : ENOSPC;
                setErrorString(reasonOf(error_)); // for writers that say why they stopped
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int fd_;
    int error_ = 0;
};

// A temporary file beside the target, removed unless it was renamed over the target.
class Temporary {
public:
    explicit Temporary(const QString& target)
        : target_(target)
        , file_(QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName()
                + QStringLiteral(".XXXXXX"))
    {
        errno = 0;
        if (!file_.open()) fail(target_, deviceReason(file_, errno));
    }
    int descriptor() { return file_.handle(); }
    QString path() const { return file_.fileName(); }

    // Syncs what the file holds, gives it the target's permissions (the usual ones for a
    // new file) and renames it over the target.
    void commit(int fd)
    {
        if (::fsync(fd) != 0) failErrno(target_, errno);
        const QFileInfo old(target_);
        const QFile::Permissions permissions = old.exists()
            ? old.permissions()
            : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        QFile::setPermissions(path(), permissions);
        if (::rename(QFile::encodeName(path()).constData(), QFile::encodeName(target_).constData()) != 0)
            failErrno(target_, errno);
        file_.setAutoRemove(false); // renamed: nothing left to remove
        syncFolder(old.absolutePath());
    }

private:
    QString target_;
    QTemporaryFile file_;
};

} // namespace

void writeAtomically(const QString& target, const std::function<void(QIODevice&)>& produce)
{
    const QString path = checkedTarget(target);
    Temporary temporary(path);
    CheckedDevice device(temporary.descriptor());
    produce(device);
    if (device.error() != 0) failErrno(path, device.error());
    temporary.commit(temporary.descriptor());
}

void writeAtomicallyByName(const QString& target, const std::function<void(const QString&)>& produce)
{
    const QString path = checkedTarget(target);
    Temporary temporary(path);
    produce(temporary.path());
    // The producer wrote by name: sync what is at that name now.
    const int fd = ::open(QFile::encodeName(temporary.path()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) failErrno(path, errno);
    try {
        temporary.commit(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void makeFolder(const QString& folder)
{
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) return;
    const int error = errno;
    if (error == EEXIST && QFileInfo(folder).isDir()) return;
    const QString reason = error == EEXIST ? QStringLiteral("há um arquivo com esse nome") : reasonOf(error);
    throw WriteError(QStringLiteral("Não foi possível criar a pasta %1: %2.").arg(QFileInfo(folder).absoluteFilePath(), reason));
}

} // namespace io
