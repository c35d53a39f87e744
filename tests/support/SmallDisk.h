#pragma once

// A small filesystem of its own (tmpfs) mounted in a temporary folder for the life of the
// object: a real full disk for the tests of file output. Mounting needs root, which the
// test machines run as.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <algorithm>
#include <string>

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes)
    {
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        mounted_ = dir_.isValid()
                   && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString file(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    // The names in the folder, temporary files included.
    QStringList names() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    // Fills what is left of the disk but `spare` bytes.
    void fill(qint64 spare) const
    {
        QFile f(file(QStringLiteral("enchimento")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
        f.close();
        f.resize(std::max<qint64>(0, f.size() - spare));
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

} // namespace testsupport
