#include "platform/io/AtomicFile.h"
#include "platform/xlsx/Workbook.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/XlsxRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using testsupport::readXlsx;
using xlsx::Workbook;

QString work(const QString& name)
{
    return QString::fromStdString(testsupport::workDir()) + QLatin1Char('/') + name;
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeSample(const QString& path, bool constantMemory)
{
    Workbook::write(path, {constantMemory}, [](Workbook& b) {
        const int s = b.addSheet(QStringLiteral("Relatório"));
        b.addSheet();
        b.writeText(s, 0, 0, QStringLiteral("=SUM(A1:A9)"));
        b.writeText(s, 0, 1, QStringLiteral("São João & <Cia>"));
        b.writeNumber(s, 1, 0, 1234.5);
        b.writeDate(s, 1, 1, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), false);
        b.writeDate(s, 1, 2, QDateTime(QDate(2024, 3, 1), QTime(12, 0)), true);
        b.writeDate(s, 1, 3, QDateTime(QDate(1899, 12, 30), QTime(0, 0)), false);
        b.setColumnWidth(s, 1, 20);
    });
}

// Both storage modes keep sheets, texts (never formulas), numbers, real dates with their
// formats and widths.
TEST(Workbook, CellsReadBackInBothModes)
{
    for (const bool constantMemory : {false, true}) {
        SCOPED_TRACE(constantMemory ? "constant memory" : "in memory");
        const QString path = work(QStringLiteral("amostra%1.xlsx").arg(constantMemory));
        writeSample(path, constantMemory);
        const auto sheets = readXlsx(path);
        ASSERT_EQ(sheets.size(), 2u);
        EXPECT_EQ(sheets[0].name, QStringLiteral("Relatório"));
        EXPECT_EQ(sheets[1].name, QStringLiteral("Sheet2"));
        EXPECT_TRUE(sheets[1].cells.empty());
        const auto& s = sheets[0];
        ASSERT_TRUE(s.at(0, 0));
        EXPECT_TRUE(s.at(0, 0)->isText());
        EXPECT_FALSE(s.at(0, 0)->formula);
        EXPECT_EQ(s.at(0, 0)->text, QStringLiteral("=SUM(A1:A9)"));
        EXPECT_EQ(s.at(0, 1)->text, QStringLiteral("São João & <Cia>"));
        EXPECT_TRUE(s.at(1, 0)->isNumber());
        EXPECT_DOUBLE_EQ(s.at(1, 0)->number, 1234.5);
        EXPECT_DOUBLE_EQ(s.at(1, 1)->number, 45352); // 01/03/2024
        EXPECT_EQ(s.at(1, 1)->numberFormat, QStringLiteral("dd/mm/yyyy"));
        EXPECT_DOUBLE_EQ(s.at(1, 2)->number, 45352.5);
        EXPECT_EQ(s.at(1, 2)->numberFormat, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
        // Before 1900 there is no spreadsheet date: the text, not a wrong day.
        EXPECT_TRUE(s.at(1, 3)->isText());
        EXPECT_EQ(s.at(1, 3)->text, QStringLiteral("30/12/1899"));
        EXPECT_DOUBLE_EQ(s.widths.at(1), 20 + 0.7109375); // the writer adds the cell padding
    }
}

// A failure on the way (the filler's or the writer's) leaves the old file as it was
// and no temporary file behind.
TEST(Workbook, FailureKeepsTheOldFile)
{
    const QString dir = work(QStringLiteral("falha"));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/planilha.xlsx");
    writeSample(path, false);
    const QByteArray before = contentOf(path);

    EXPECT_THROW(Workbook::write(path, {}, [](Workbook& b) {
                     b.addSheet(QStringLiteral("Relatório"));
                     b.writeText(0, 0, 0, QString(40000, QLatin1Char('x'))); // past a cell's 32767 characters
                 }),
                 xlsx::XlsxError);
    EXPECT_THROW(Workbook::write(path, {}, [](Workbook& b) {
                     b.addSheet(QStringLiteral("Relatório"));
                     b.addSheet(QStringLiteral("relatório")); // names are unique without letter case
                 }),
                 xlsx::XlsxError);
    EXPECT_THROW(Workbook::write(path, {}, [](Workbook&) { throw std::runtime_error("cancelado"); }),
                 std::runtime_error);
    EXPECT_EQ(contentOf(path), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("planilha.xlsx")});
}

} // namespace
