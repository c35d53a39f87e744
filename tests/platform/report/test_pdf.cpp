// Printed output checked as PDF: the PDFFile device and the Printer device directed
// to a file, read back with pdftotext.
#include "platform/report/Devices.h"
#include "platform/report/Document.h"
#include "tests/support/QtPrinters.h"
#include "tests/platform/report/SampleReport.h"
#include "tests/support/PdfText.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

using namespace report;

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

using testsupport::pdfPages;
using testsupport::workFile;

// The line of a page's text that holds a piece of text.
QString lineWith(const QString& page, const QString& piece)
{
    for (const QString& line : page.split(QLatin1Char('\n')))
        if (line.contains(piece)) return line.simplified();
    return {};
}

TEST(Pdf, PdfFileDeviceWritesTextsNumbersAndPageNumbers)
{
    sample::BillingReport sample(3, 4, 6); // 72 lines: three pages
    Report& r = *sample.report;
    r.deviceType = DeviceType::PDFFile;
    r.outputFile = workFile("faturamento.pdf");
    r.print();

    const QStringList pages = pdfPages(r.outputFile);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        EXPECT_TRUE(page.contains("Relatório de Faturamento Liquido para Comissão (Analítico)"));
        // The footer: user, print time and page X of Y on one line, at the bottom.
        const QString footer = lineWith(page, "Usuário:");
        EXPECT_EQ(footer, QStringLiteral("Usuário: MARIA Emissão: 05/03/2026 9:41 Página %1 de 3").arg(i + 1));
        QStringList nonEmpty = page.split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(nonEmpty.last().simplified(), footer);
    }
    // A detail line with its formatted weight and money.
    EXPECT_EQ(lineWith(pages[0], "1001 ABC1001"),
              QStringLiteral("03/01/2026 1001 1001 ABC1001 CURITIBA - PR SÃO PAULO - SP GRÃOS A GRANEL 25.341,500 "
                             "1.038,25 10,00 103,83"));
    // Driver 1: the trip bonus sub-report under trips 1 and 3, and the driver total
    // that the footer event writes into its label.
    EXPECT_EQ(lineWith(pages[0], "1.501,00"), "1.501,00 12,50");
    EXPECT_EQ(lineWith(pages[0], "1.503,00"), "1.503,00 37,50");
    const QString driverTotal = lineWith(pages[0], "608.256,000");
    EXPECT_EQ(driverTotal, "50,00 608.256,000 27.189,00 2.718,90");
    // Grand totals on the last page.
    EXPECT_EQ(lineWith(pages[2], "TOTAL"), QStringLiteral("TOTAL Gratificação: 150,00 1.824.768,00 81.567,00 8.156,70"));
}

TEST(Pdf, PrinterDeviceDirectedToAFilePrintsTheSamePages)
{
    sample::BillingReport sample(3, 4, 6);
    Report& r = *sample.report;
    r.deviceType = DeviceType::PDFFile;
    r.outputFile = workFile("direto.pdf");
    r.print();

    setPrinterOutputFile(workFile("impressora.pdf"));
    r.deviceType = DeviceType::Printer;
    r.showPrintDialog = true; // never asked when the printer goes to a file
    r.print();
    setPrinterOutputFile({});
    EXPECT_EQ(pdfPages(workFile("impressora.pdf")), pdfPages(workFile("direto.pdf")));
    EXPECT_TRUE(run("pdfinfo", {workFile("impressora.pdf")}).contains(QRegularExpression("Page size:\\s+842 x 595 pts")));
}

TEST(Pdf, PaintingLeavesTheDocumentUnchanged)
{
    sample::BillingReport sample(2, 2, 3);
    const Document doc = sample.report->generate();
    const QString before = doc.dump(0);
    writePdf(doc, workFile("um.pdf"));
    writePdf(doc, workFile("dois.pdf"));
    EXPECT_EQ(doc.dump(0), before);
    EXPECT_EQ(pdfPages(workFile("um.pdf")), pdfPages(workFile("dois.pdf")));
}

TEST(Pdf, ArialIsEmbeddedAsLiberationSansInItsStyles)
{
    sample::BillingReport sample(1, 1, 1);
    sample.report->deviceType = DeviceType::PDFFile;
    sample.report->outputFile = workFile("fontes.pdf");
    sample.report->print();
    const QString fonts = run("pdffonts", {sample.report->outputFile});
    EXPECT_TRUE(fonts.contains("LiberationSans ")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("LiberationSans-Bold ")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("LiberationSans-Italic ")) << fonts.toStdString();
}

TEST(Pdf, AFileThatCannotBeWrittenIsAnError)
{
    sample::BillingReport sample(1, 1, 1);
    sample.report->deviceType = DeviceType::PDFFile;
    sample.report->outputFile = workFile("nao-existe/relatorio.pdf");
    EXPECT_THROW(sample.report->print(), ReportError);
    sample.report->outputFile.clear();
    EXPECT_THROW(sample.report->print(), ReportError);
    sample.report->deviceType = DeviceType::Screen;
    EXPECT_THROW(sample.report->print(), ReportError);
}

TEST(Pdf, PrintingWithoutAnyPrinterIsAnErrorNotASilentSuccess)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    sample::BillingReport sample(1, 1, 1);
    sample.report->deviceType = DeviceType::Printer;
    sample.report->showPrintDialog = false;
    setPrinterOutputFile({});
    qunsetenv("COMISSAO_PRINTER_PDF");
    EXPECT_THROW(sample.report->print(), ReportError);
}

// The printer device writing a file goes through the atomic writer: a device, a folder or
// a full disk is an error that says why, and the old file stays whole.
TEST(Pdf, PrinterDeviceToAFileFailsWithoutHarmingTheOldFile)
{
    sample::BillingReport sample(3, 4, 6);
    Report& r = *sample.report;
    r.deviceType = DeviceType::Printer;
    const auto reset = qScopeGuard([] { setPrinterOutputFile({}); });

    testsupport::SmallDisk disk(256);
    ASSERT_TRUE(disk.mounted()) << "the test mounts a small tmpfs (needs root)";
    const QString target = disk.file(QStringLiteral("relatorio.pdf"));
    setPrinterOutputFile(target);
    r.print();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray old = written.readAll();
    written.close();
    ASSERT_TRUE(old.trimmed().endsWith("%%EOF"));

    disk.fill(8 * 1024);
    try {
        r.print();
        ADD_FAILURE() << "a full disk must be an error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("disco cheio"))) << e.what();
    }
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), old);
    EXPECT_EQ(disk.names(), (QStringList{QStringLiteral("enchimento"), QStringLiteral("relatorio.pdf")}));

    for (const QString& bad : {QStringLiteral("/dev/full"), disk.file(QString())}) {
        setPrinterOutputFile(bad);
        EXPECT_THROW(r.print(), ReportError) << bad.toStdString();
    }
}

} // namespace
