#include "platform/io/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
//
// Where the producer writes to a descriptor the file has no name until it is complete
// (O_TMPFILE): a run that dies half way, killed or crashed, leaves nothing in the folder.
// A producer that writes by name gets a named file (".name.XXXXXX"), removed on failure.
//
// It is created with the mode the finished file is to have, so that the data is never
// more open than that while it is written: a new file as the process's ordinary files are
// (0666 less the umask, which the system applies), a replacement with the old file's
// mode (the system may narrow it by the umask first; commit() puts it back whole).
class Temporary {
public:
    Temporary(const QString& target, bool named)
        : target_(target)
    {
        struct stat old {};
        replacing_ = ::stat(QFile::encodeName(target_).constData(), &old) == 0;
        const mode_t wanted = replacing_ ? (old.st_mode & 07777) : 0666;
        if (!named) {
            const QString folder = QFileInfo(target).absolutePath();
            fd_ = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, wanted);
            // A file system without unnamed files: a named one instead.
            if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) failErrno(target_, errno);
        }
        if (fd_ < 0) {
            fd_ = createNamed([wanted](const QByteArray& name) {
                return ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, wanted);
            });
        }
        struct stat created {};
        mode_ = replacing_ ? wanted : (::fstat(fd_, &created) == 0 ? created.st_mode & 07777 : 0600);
    }
    ~Temporary()
    {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.isEmpty()) ::unlink(QFile::encodeName(path_).constData());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int descriptor() const { return fd_; }
    // Empty while the file has no name.
    QString path() const { return path_; }

    // Syncs what the file holds, gives it its mode, a name if it has none, and renames it
    // over the target.
    void commit(int fd)
    {
        if (::fsync(fd) != 0) failErrno(target_, errno);
        // Also for a producer that wrote the file anew by its name.
        if (::fchmod(fd, mode_) != 0) failErrno(target_, errno);
        if (path_.isEmpty()) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
            createNamed([&self](const QByteArray& name) {
                return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
            });
        }
        if (::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target_).constData()) != 0)
            failErrno(target_, errno);
        path_.clear(); // renamed: nothing left to remove
        syncFolder(QFileInfo(target_).absolutePath());
    }

private:
    // Makes a file of a free name beside the target (".name.XXXXXX") with `make`, which
    // answers a descriptor or 0 on success, -1 with errno otherwise; keeps the name.
    template <typename Make>
    int createNamed(const Make& make)
    {
        const QString stem = QFileInfo(target_).absolutePath() + QStringLiteral("/.") + QFileInfo(target_).fileName()
                             + QLatin1Char('.');
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0;; ++attempt) {
            QString name = stem;
            for (int i = 0; i < 6; ++i) name += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
            const int made = make(QFile::encodeName(name));
            if (made >= 0) {
                path_ = name;
                return made;
            }
            if (errno != EEXIST || attempt >= 100) failErrno(target_, errno);
        }
    }

    QString target_;
    QString path_;
    int fd_ = -1;
    bool replacing_ = false;
    mode_t mode_ = 0600;
};

} // namespace

void checkTarget(const QString& target) { (void)checkedTarget(target); }

namespace {

// The file a name leads to: links followed (also one that points nowhere yet), its folder
// in canonical form when the folder exists.
QString resolvedName(const QString& name)
{
    QFileInfo info(name);
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops) info = QFileInfo(info.symLinkTarget());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + QLatin1Char('/') + info.fileName();
}

} // namespace

bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty()) return false;
    const QString ra = resolvedName(a);
    const QString rb = resolvedName(b);
    if (ra == rb) return true;
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(ra).constData(), &sa) == 0 && ::stat(QFile::encodeName(rb).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void writeAtomically(const QString& target, const std::function<void(QIODevice&)>& produce)
{
    const QString path = checkedTarget(target);
    Temporary temporary(path, false);
    CheckedDevice device(temporary.descriptor());
    produce(device);
    if (device.error() != 0) failErrno(path, device.error());
    temporary.commit(temporary.descriptor());
}

void writeAtomicallyByName(const QString& target, const std::function<void(const QString&)>& produce)
{
    const QString path = checkedTarget(target);
    Temporary temporary(path, true);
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
