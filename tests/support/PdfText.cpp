/*
 * Runs pdftotext and cuts its output into pages, and names files in the process's work folder.
 */
#include "tests/support/PdfText.h"

#include "tests/support/TestDatabase.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace testsupport {

QStringList pdfPages(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext did not finish";
    EXPECT_EQ(p.exitCode(), 0) << "pdftotext: " << p.readAllStandardError().toStdString();
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, leaving an empty piece after the last; one piece
    // goes at most.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QString workFile(const QString& name) { return QString::fromStdString(workDir()) + QLatin1Char('/') + name; }

} // namespace testsupport
