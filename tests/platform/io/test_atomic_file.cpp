#include "platform/io/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// What is in the folder besides the files a test put there: a failed write leaves nothing.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}


// Both routes of the writer, so every case below holds for each.
struct Route {
    const char* name;
    std::function<void(const QString&, const QByteArray&)> write;
    std::function<void(const QString&)> throwing;
};

const Route kRoutes[] = {
    {"device",
     [](const QString& t, const QByteArray& c) { io::writeAtomically(t, [&](QIODevice& d) { d.write(c); }); },
     [](const QString& t) {
         io::writeAtomically(t, [](QIODevice& d) {
             d.write("partial");
             throw std::runtime_error("producer failed");
         });
     }},
    {"name",
     [](const QString& t, const QByteArray& c) {
         io::writeAtomicallyByName(t, [&](const QString& tmp) {
             QFile f(tmp);
             if (!f.open(QIODevice::WriteOnly) || f.write(c) != c.size()) throw std::runtime_error("cannot write");
         });
     },
     [](const QString& t) {
         io::writeAtomicallyByName(t, [](const QString& tmp) {
             QFile f(tmp);
             (void)f.open(QIODevice::WriteOnly);
             f.write("partial");
             throw std::runtime_error("producer failed");
         });
     }},
};

void PrintTo(const Route& route, std::ostream* os) { *os << route.name; }

class AtomicFileTest : public ::testing::TestWithParam<Route> {
protected:
    QTemporaryDir dir_;
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
};

TEST_P(AtomicFileTest, WritesANewFileAndReplacesAnOldOne)
{
    const QString target = path("relatorio.pdf");
    GetParam().write(target, "first");
    EXPECT_EQ(readAll(target), "first");
    GetParam().write(target, "second, longer");
    EXPECT_EQ(readAll(target), "second, longer");
    EXPECT_EQ(entries(dir_.path()), QStringList{"relatorio.pdf"});
}

TEST_P(AtomicFileTest, AFailingProducerLeavesTheOldFileAndNoTemporaryFile)
{
    const QString target = path("relatorio.pdf");
    writeFile(target, "good old report");
    EXPECT_THROW(GetParam().throwing(target), std::runtime_error);
    EXPECT_EQ(readAll(target), "good old report");
    EXPECT_EQ(entries(dir_.path()), QStringList{"relatorio.pdf"});
}

TEST_P(AtomicFileTest, RefusesTargetsThatARenameWouldDestroy)
{
    // A device, a folder, a missing folder: refused with the reason, nothing touched.
    struct Case {
        QString target;
        const char* reason;
    };
    QDir(dir_.path()).mkdir("pasta");
    const Case cases[] = {
        {QStringLiteral("/dev/full"), "não é um arquivo comum"},
        {QStringLiteral("/dev/null"), "não é um arquivo comum"},
        {path("pasta"), "é uma pasta"},
        {path("nao-existe/relatorio.pdf"), "pasta inexistente"},
        {QString(), "Não foi informado"},
    };
    for (const Case& c : cases) {
        try {
            GetParam().write(c.target, "x");
            ADD_FAILURE() << "accepted " << c.target.toStdString();
        } catch (const io::WriteError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/full")).exists());
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
}

TEST_P(AtomicFileTest, ALinkKeepsPointingAtTheReplacedFile)
{
    const QString real = path("real.pdf");
    const QString link = path("link.pdf");
    writeFile(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    GetParam().write(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(real), "new");
}

// A write error from the system itself: the file size limit makes every write past it
// fail (EFBIG), the way a full disk does.
TEST_P(AtomicFileTest, AWriteErrorFailsTheRunAndKeepsTheOldFile)
{
    const QString target = path("relatorio.pdf");
    writeFile(target, "good old report");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        GetParam().write(target, QByteArray(64 * 1024, 'x'));
    } catch (const std::exception&) {
        failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(failed);
    EXPECT_EQ(readAll(target), "good old report");
    EXPECT_EQ(entries(dir_.path()), QStringList{"relatorio.pdf"});
}

// The file has the mode an ordinary file of the process gets (0666 less the umask), a
// replaced file keeps its own; while it is written the data is never more open than that.
TEST_P(AtomicFileTest, ModesFollowTheUmaskOrTheReplacedFile)
{
    struct Case {
        mode_t umask;
        int existing; // the replaced file's mode; -1: a new file
        mode_t expected;
    };
    const Case cases[] = {
        {022, -1, 0644}, {077, -1, 0600}, {027, -1, 0640}, {002, -1, 0664},
        {022, 0600, 0600}, {077, 0664, 0664}, {027, 0604, 0604},
    };
    const mode_t before = ::umask(022);
    const auto restore = qScopeGuard([before] { ::umask(before); });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << ", existing " << c.existing);
        const QString target = path("folha.xlsx");
        QFile::remove(target);
        if (c.existing >= 0) {
            writeFile(target, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), static_cast<mode_t>(c.existing)), 0);
        }
        ::umask(c.umask);
        // The temporary file, looked at while the content is written: by its name beside
        // the target, or, written to a descriptor, among the process's open files (it has
        // no name in the folder then).
        mode_t whileWriting = 0;
        bool named = false;
        const auto look = [&] {
            for (const QString& e : entries(dir_.path()))
                if (e.startsWith(QStringLiteral(".folha.xlsx."))) {
                    whileWriting = modeOf(dir_.filePath(e));
                    named = true;
                }
            for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
                const QString link = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + fd);
                if (link.startsWith(QFileInfo(dir_.path()).canonicalFilePath() + QStringLiteral("/#")))
                    whileWriting = modeOf(QStringLiteral("/proc/self/fd/") + fd);
            }
        };
        if (std::string(GetParam().name) == "device")
            io::writeAtomically(target, [&](QIODevice& d) { d.write("new"); look(); });
        else
            io::writeAtomicallyByName(target, [&](const QString& tmp) { writeFile(tmp, "new"); look(); });
        EXPECT_EQ(modeOf(target), c.expected);
        EXPECT_NE(whileWriting, 0u) << "no temporary file seen";
        EXPECT_EQ(named, std::string(GetParam().name) == "name");
        EXPECT_EQ(whileWriting & ~c.expected, 0u) << std::oct << whileWriting;
        EXPECT_EQ(readAll(target), "new");
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, AtomicFileTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

// A real full disk: a small filesystem of the test's own (needs the right to mount, as
// the test machines run as root).
TEST(AtomicFileDisk, AFullDiskSaysSoAndKeepsTheOldFile)
{
    QTemporaryDir mountPoint;
    const QByteArray where = QFile::encodeName(mountPoint.path());
    if (geteuid() != 0 || ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small filesystem here";
    const QString target = mountPoint.filePath(QStringLiteral("relatorio.pdf"));
    writeFile(target, "good old report");
    try {
        io::writeAtomically(target, [](QIODevice& d) { d.write(QByteArray(256 * 1024, 'x')); });
        ADD_FAILURE() << "a write beyond the disk's size succeeded";
    } catch (const io::WriteError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("disco cheio"))) << e.message().toStdString();
    }
    EXPECT_EQ(readAll(target), "good old report");
    EXPECT_EQ(entries(mountPoint.path()), QStringList{"relatorio.pdf"});
    ::umount(where.constData());
}

// A folder made for a file: made once, kept when it is there, refused with the reason when
// its parent is missing or a file has its name.
TEST(MakeFolder, MakesOneLevelOrSaysWhyNot)
{
    QTemporaryDir base;
    writeFile(base.filePath(QStringLiteral("2024-03")), "a file, not a folder");
    const struct {
        const char* folder;
        const char* reason; // empty: made (or already there)
    } cases[] = {
        {"2024-04", ""},
        {"2024-04", ""},
        {"missing/2024-04", "pasta inexistente"},
        {"2024-03", "há um arquivo com esse nome"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = base.filePath(QString::fromUtf8(c.folder));
        try {
            io::makeFolder(folder);
            EXPECT_STREQ(c.reason, "");
            EXPECT_TRUE(QFileInfo(folder).isDir());
        } catch (const io::WriteError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Não foi possível criar a pasta %1: %2.").arg(folder, QString::fromUtf8(c.reason)));
        }
    }
}

} // namespace
