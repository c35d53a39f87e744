// PDF files written in parts at once and joined: the pages cut into parts, the joined file
// against the file written in one piece, and failures of a part or of the file. The library's
// own writer making one file's pages on several threads.
#include "platform/report/Devices.h"
#include "platform/report/DirectPdf.h"
#include "platform/report/Layout.h"
#include "platform/report/Document.h"
#include "platform/report/ParallelPdf.h"
#include "tests/platform/report/SampleReport.h"
#include "tests/support/PdfCompare.h"
#include "tests/support/PdfText.h"
#include "tests/support/SmallDisk.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <numeric>
#include <thread>

#include <sched.h>

namespace {

using namespace report;
using testsupport::workFile;

// A document of pages holding the given numbers of lines.
Document pagesOf(const std::vector<int>& lines)
{
    Document doc;
    doc.paperWidth = mm(210);
    doc.paperHeight = mm(297);
    for (const int n : lines) {
        Page& page = doc.pages.emplace_back();
        for (int i = 0; i < n; ++i) {
            Primitive p;
            p.kind = Primitive::Kind::Line;
            p.y = mm(i);
            p.w = mm(100);
            page.primitives.push_back(p);
        }
        page.primitives.freeze();
    }
    return doc;
}

// A last page that names an image the document lacks: it cannot be written.
void addPageNamingAMissingImage(Document& doc)
{
    Primitive broken;
    broken.kind = Primitive::Kind::Image;
    broken.style = 7;
    broken.w = mm(10);
    broken.h = mm(10);
    Page& page = doc.pages.emplace_back();
    page.primitives.push_back(broken);
    page.primitives.freeze();
}

QString pdfInfo(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray contentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs of pages of about the same weight (a page weighs its primitives and one), in order,
// none empty, never more than the pages.
TEST(PdfParts, PagesAreCutIntoRunsOfAboutTheSameWork)
{
    struct Case {
        std::vector<int> lines;
        int first, last, parts;
        std::vector<PageRange> expected;
    };
    const std::vector<Case> cases = {
        {{9, 9, 9, 9, 9, 9}, 0, 5, 2, {{0, 2}, {3, 5}}},
        {{9, 9, 9, 9, 9, 9}, 0, 5, 3, {{0, 1}, {2, 3}, {4, 5}}},
        {{99, 0, 0, 0, 0, 0}, 0, 5, 2, {{0, 0}, {1, 5}}},     // one heavy page
        {{0, 0, 0, 0, 0, 99}, 0, 5, 2, {{0, 4}, {5, 5}}},
        {{99, 99, 99, 0, 0, 0}, 0, 5, 3, {{0, 0}, {1, 1}, {2, 5}}},
        {{9, 9}, 0, 1, 4, {{0, 0}, {1, 1}}},                  // more parts than pages
        {{9, 9, 9, 9, 9, 9, 9}, 2, 5, 2, {{2, 3}, {4, 5}}},   // a printer's page range
        {{9, 9, 9}, 1, 1, 2, {{1, 1}}},
        {{9, 9, 9}, 0, 2, 1, {{0, 2}}},
    };
    for (const Case& c : cases) {
        const Document doc = pagesOf(c.lines);
        EXPECT_EQ(splitPages(doc, c.first, c.last, c.parts), c.expected)
            << "pages " << c.first << ".." << c.last << " in " << c.parts;
    }
}

TEST(PdfParts, PartsFollowThePagesTheSettingAndTheCores)
{
    const auto reset = qScopeGuard([] { setPdfParts(std::nullopt); });
    setPdfParts(std::nullopt);
    qunsetenv("COMISSAO_PDF_PARTES");
    EXPECT_EQ(pdfParts(kPagesForParts - 1), 1);
    EXPECT_EQ(pdfParts(kPagesForParts), std::min(usableCores(), 4));
    EXPECT_EQ(pdfParts(kPagesForParts, false), 1);
    // Kept to one processor, the process writes in one piece.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(usableCores(), 1);
    EXPECT_EQ(pdfParts(kPagesForParts), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    qputenv("COMISSAO_PDF_PARTES", "3");
    EXPECT_EQ(pdfParts(5), 3);
    qunsetenv("COMISSAO_PDF_PARTES");
    setPdfParts(4);
    EXPECT_EQ(pdfParts(2), 2);
    EXPECT_EQ(pdfParts(0), 1);
    setPdfParts(1);
    EXPECT_EQ(pdfParts(5000), 1);
}

TEST(PdfThreads, ThreadsFollowThePagesTheSettingAndTheCores)
{
    const auto reset = qScopeGuard([] { setPdfThreads(std::nullopt); });
    setPdfThreads(std::nullopt);
    qunsetenv("COMISSAO_PDF_THREADS");
    EXPECT_EQ(pdfThreads(kPagesForThreads - 1), 1);
    EXPECT_EQ(pdfThreads(kPagesForThreads), std::min(usableCores(), 4));
    qputenv("COMISSAO_PDF_THREADS", "3");
    EXPECT_EQ(pdfThreads(5), 3);
    EXPECT_EQ(pdfThreads(2), 2);
    qunsetenv("COMISSAO_PDF_THREADS");
    setPdfThreads(1);
    EXPECT_EQ(pdfThreads(5000), 1);
    setPdfThreads(0);
    EXPECT_EQ(pdfThreads(0), 1);
}

// A report's pages and a few of other fonts, an image and marks drawn apart from their
// letters, spread so that each thread meets some of them first.
Document variedPages()
{
    sample::BillingReport sample(12, 5, 6);
    Document doc = sample.report->generate();
    QImage logo(16, 8, QImage::Format_ARGB32);
    logo.fill(qRgba(0, 0, 128, 200));
    const quint16 image = doc.imageIndex(logo);
    const std::vector<FontSpec> fonts = {Arial(9, Bold | Italic), Arial(7, Underline), Arial(11)};
    for (int i = 0; i < 9; ++i) {
        Page& page = doc.pages.emplace_back();
        Primitive text;
        text.style = doc.fontIndex(fonts[static_cast<size_t>(i % 3)]);
        text.x = mm(10);
        text.y = mm(10);
        text.w = mm(150);
        text.h = mm(5);
        text.text = QStringLiteral("Ação nº %1 — fim, ﬁo, e\u0301 %2").arg(i).arg(QString(QChar(0x41 + i)));
        page.primitives.push_back(text);
        if (i % 4 == 1) {
            Primitive p;
            p.kind = Primitive::Kind::Image;
            p.style = image;
            p.x = mm(20);
            p.y = mm(30);
            p.w = mm(16);
            p.h = mm(8);
            page.primitives.push_back(p);
        }
        page.primitives.freeze();
        // Among the report's pages, not only after them.
        std::rotate(doc.pages.begin() + std::min(2 * i, doc.pageCount() - 1), doc.pages.end() - 1, doc.pages.end());
    }
    return doc;
}

QByteArray directPdf(const Document& doc, int threads, const std::function<bool(int)>& beforePage = {})
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    DirectPdfWriter writer(buffer, doc, QSizeF(842, 595), QStringLiteral("Faturamento"));
    if (threads == 0) {
        for (const Page& page : doc.pages) writer.addPage(page);
    } else if (!writer.addPages(0, doc.pageCount() - 1, threads, beforePage)) {
        return {};
    }
    writer.finish();
    return buffer.data();
}

// The file made on several threads is the file made on one, byte for byte: fonts, glyphs,
// what they stand for, images and objects in the same order, whichever thread met them
// first. It reads as the report.
TEST(PdfThreads, TheFileIsTheSameWhateverTheThreads)
{
    const Document doc = variedPages();
    ASSERT_GE(doc.pageCount(), 18);
    const QByteArray one = directPdf(doc, 0);
    ASSERT_FALSE(one.isEmpty());
    EXPECT_EQ(directPdf(doc, 1), one);
    for (const int threads : {2, 3, 4, 2, 3, 4, 2, 2})
        EXPECT_TRUE(directPdf(doc, threads) == one) << threads << " threads";
    const QString file = workFile("linhas.pdf");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(one);
    out.close();
    const QStringList pages = testsupport::pdfPages(file);
    ASSERT_EQ(pages.size(), doc.pageCount());
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Ação nº 1 — fim,"))) << pages[2].toStdString();
}

// A page that cannot be made stops the file with its error, a "no" before a page stops it
// there, whichever thread makes the page; every thread has ended when it returns.
TEST(PdfThreads, AFailingPageOrAStopEndsEveryThread)
{
    Document doc = variedPages();
    addPageNamingAMissingImage(doc);
    std::rotate(doc.pages.begin() + 13, doc.pages.end() - 1, doc.pages.end());
    for (const int threads : {1, 2, 4}) {
        std::vector<int> told;
        EXPECT_ANY_THROW(directPdf(doc, threads, [&](int i) {
            told.push_back(i);
            return true;
        })) << threads;
        EXPECT_EQ(told.size(), 13u) << threads;
        told.clear();
        EXPECT_TRUE(directPdf(doc, threads, [&](int i) {
                        told.push_back(i);
                        return i < 5;
                    }).isEmpty());
        EXPECT_EQ(told, (std::vector<int>{0, 1, 2, 3, 4, 5})) << threads;
    }
}

// A report written while it is laid out (its pages made on other threads as they are
// finished, the page numbers and counts once it is whole) is the file written from the
// whole document, byte for byte; each page is handed over once finished, in order.
TEST(PdfThreads, AReportWrittenWhileLaidOutIsTheFileOfTheWholeDocument)
{
    const QDateTime when(QDate(2024, 3, 31), QTime(12, 0));
    sample::BillingReport laidFirst(12, 5, 6), whileLaid(12, 5, 6), handed(12, 5, 6);
    for (sample::BillingReport* r : {&laidFirst, &whileLaid, &handed}) r->report->printTime = when;
    const QString whole = workFile("inteiro.pdf");
    const QString ahead = workFile("adiante.pdf");
    const Document doc = laidFirst.report->generate();
    ASSERT_GE(doc.pageCount(), 8);
    writePdf(PdfWriter::Direct, doc, whole, QStringLiteral("Faturamento"));
    std::vector<int> pagesWritten;
    {
        const ScopedOutputHook hook([&](int page, int count) {
            EXPECT_EQ(count, doc.pageCount());
            pagesWritten.push_back(page);
        });
        EXPECT_EQ(layoutToPdf(*whileLaid.report, ahead, QStringLiteral("Faturamento")).pageCount(), doc.pageCount());
    }
    EXPECT_EQ(pagesWritten.size(), static_cast<size_t>(doc.pageCount()));
    const QByteArray bytes = contentOf(ahead);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes == contentOf(whole));
    const QStringList pages = testsupport::pdfPages(ahead);
    ASSERT_EQ(pages.size(), doc.pageCount());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Página 1 de %1").arg(doc.pageCount()))) << pages[0].toStdString();

    DirectPdfPages made(QSizeF(842, 595), 2);
    std::vector<int> told;
    const Document laid = layout(*handed.report, [&](const Document& d, int finished) {
        told.push_back(finished);
        EXPECT_TRUE(d.pages.at(static_cast<size_t>(finished - 1)).primitives.frozen());
        made.finished(d, finished);
    });
    // Told as each page but the last is finished (the last one ends with the layout).
    std::vector<int> every(static_cast<size_t>(laid.pageCount() - 1));
    std::iota(every.begin(), every.end(), 1);
    EXPECT_EQ(told, every);
    EXPECT_EQ(made.given(), laid.pageCount() - 1);
}

// A landscape report of many pages, with late page numbers on every page, through both
// writers: the joined file reads as the one written in one piece.
TEST(PdfParts, JoinedFileReadsAsTheFileWrittenInOnePiece)
{
    sample::BillingReport sample(8, 5, 6);
    const Document doc = sample.report->generate();
    ASSERT_GE(doc.pageCount(), 6);
    testsupport::expectPartsPrintAsOne(doc, QStringLiteral("faturamento"), QStringLiteral("Relatório de Faturamento"));
}

// The printer's output to a file, a range of pages of it: in parts as in one piece, on the
// report's landscape paper with either writer.
TEST(PdfParts, PrinterOutputToAFileInPartsKeepsTheRangeAndThePaper)
{
    sample::BillingReport sample(8, 5, 6);
    const Document doc = sample.report->generate();
    ASSERT_GE(doc.pageCount(), 6);
    const auto reset = qScopeGuard([] {
        setPdfParts(std::nullopt);
        setPdfWriter(std::nullopt);
    });
    for (const PdfWriter writer : testsupport::kPdfWriters) {
        setPdfWriter(writer);
        QString text;
        for (const int parts : {1, 2}) {
            SCOPED_TRACE(parts);
            setPdfParts(parts);
            const QString file = workFile(QStringLiteral("impressora-%1-%2.pdf").arg(int(writer)).arg(parts));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            PageSetup paper;
            paper.width = toMm(doc.paperWidth);
            paper.height = toMm(doc.paperHeight);
            printer.setFullPage(true);
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 5);
            printDocument(doc, printer);
            const QString info = pdfInfo(file);
            EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\n"))) << info.toStdString();
            EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+842 x 595 pts"))) << info.toStdString();
            const QStringList pages = testsupport::pdfPages(file);
            ASSERT_EQ(pages.size(), 4);
            EXPECT_TRUE(pages[0].contains(QStringLiteral("Página 2 de %1").arg(doc.pageCount()))) << pages[0].toStdString();
            if (parts == 1) text = pages.join(QLatin1Char('\f'));
            else EXPECT_EQ(pages.join(QLatin1Char('\f')), text);
        }
    }
}

// A part that fails (here a page that names an image the document lacks, near the end)
// fails the whole file: the error is thrown, the old file stays as it was, no temporary
// file is left.
TEST(PdfParts, APartThatFailsLeavesTheOldFile)
{
    sample::BillingReport sample(8, 5, 6);
    Document doc = sample.report->generate();
    addPageNamingAMissingImage(doc);

    const auto reset = qScopeGuard([] { setPdfParts(std::nullopt); });
    setPdfParts(2);
    const QString target = workFile("parte-falha.pdf");
    writePdf(pagesOf({3}), target);
    const QByteArray old = contentOf(target);
    ASSERT_FALSE(old.isEmpty());
    for (const PdfWriter writer : testsupport::kPdfWriters) {
        EXPECT_ANY_THROW(writePdf(writer, doc, target)) << int(writer);
        EXPECT_EQ(contentOf(target), old);
        const QStringList left = QDir(QFileInfo(target).absolutePath())
                                     .entryList({QStringLiteral(".parte-falha.pdf*")}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    }
}

// The joined file on a full disk: the error says so and the old file stays whole.
TEST(PdfParts, AFullDiskWhileJoiningSaysSoAndKeepsTheOldFile)
{
    sample::BillingReport sample(8, 5, 6);
    const Document doc = sample.report->generate();
    const auto reset = qScopeGuard([] { setPdfParts(std::nullopt); });
    setPdfParts(2);
    testsupport::SmallDisk disk(512);
    ASSERT_TRUE(disk.mounted()) << "the test mounts a small tmpfs (needs root)";
    const QString target = disk.file(QStringLiteral("relatorio.pdf"));
    writePdf(pagesOf({3}), target);
    const QByteArray old = contentOf(target);
    disk.fill(8 * 1024);
    for (const PdfWriter writer : testsupport::kPdfWriters) {
        try {
            writePdf(writer, doc, target);
            ADD_FAILURE() << "a full disk must be an error";
        } catch (const ReportError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("disco cheio"))) << e.what();
        }
        EXPECT_EQ(contentOf(target), old);
        EXPECT_EQ(disk.names(), (QStringList{QStringLiteral("enchimento"), QStringLiteral("relatorio.pdf")}));
    }
}

// The output hook: told before the pages with their number and the count, in one piece
// and in parts (there the calling thread tells the pages begun by all parts); a hook that
// throws stops the file: its error comes through, the old file stays, nothing is left.
TEST(PdfParts, TheOutputHookFollowsThePagesAndAThrowStopsTheFile)
{
    const Document doc = pagesOf(std::vector<int>(120, 40));
    const QString target = workFile("saida-gancho.pdf");
    const auto reset = qScopeGuard([] { setPdfParts(std::nullopt); });
    setPdfParts(1);
    writePdf(pagesOf({3}), target);
    const QByteArray old = contentOf(target);
    ASSERT_FALSE(old.isEmpty());
    struct Stopped {};
    for (const PdfWriter writer : testsupport::kPdfWriters) {
        for (const int parts : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "writer " << int(writer) << ", parts " << parts);
            setPdfParts(parts);
            std::vector<int> told;
            {
                const ScopedOutputHook hook([&](int page, int count) {
                    EXPECT_EQ(count, 120);
                    told.push_back(page);
                    if (page >= 30) throw Stopped();
                });
                EXPECT_THROW(writePdf(writer, doc, target), Stopped);
            }
            EXPECT_EQ(contentOf(target), old);
            const QStringList left = QDir(QFileInfo(target).absolutePath())
                                         .entryList({QStringLiteral(".saida-gancho.pdf*")}, QDir::Files | QDir::Hidden);
            EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
            if (parts == 1) {
                std::vector<int> oneByOne(30);
                std::iota(oneByOne.begin(), oneByOne.end(), 1);
                EXPECT_EQ(told, oneByOne);
            } else {
                EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
            }

            told.clear();
            {
                const ScopedOutputHook hook([&](int page, int) { told.push_back(page); });
                writePdf(writer, doc, target);
            }
            // In parts the other part may have begun pages before this thread's first.
            ASSERT_FALSE(told.empty());
            EXPECT_GE(told.front(), 1);
            EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
            EXPECT_LE(told.back(), 120);
            if (parts == 1) {
                std::vector<int> every(120);
                std::iota(every.begin(), every.end(), 1);
                EXPECT_EQ(told, every);
            }
            EXPECT_TRUE(pdfInfo(target).contains(QRegularExpression("Pages:\\s+120\n")));
            QFile back(target);
            ASSERT_TRUE(back.open(QIODevice::WriteOnly));
            back.write(old);
        }
    }
}

// The calling thread goes on telling the progress while it waits for the other parts; a
// progress that throws then stops them, and nothing is written.
TEST(PdfParts, AProgressThatThrowsWhileOtherPartsRunStopsThem)
{
    struct Stopped {};
    std::atomic<bool> partStopped{false};
    int tells = 0;
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    const auto writePart = [&](QIODevice&, PageRange pages, const std::function<bool()>& nextPage) {
        if (pages.first == 0) return; // the calling thread's part ends at once
        for (int i = 0; i < 1000; ++i) {
            if (!nextPage()) {
                partStopped = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    EXPECT_THROW(writePdfInParts(out, {{0, 0}, {1, 1000}}, writePart,
                                 [&](int) {
                                     if (++tells == 3) throw Stopped();
                                 }),
                 Stopped);
    EXPECT_TRUE(partStopped);
    EXPECT_EQ(tells, 3);
    EXPECT_TRUE(written.isEmpty());
}

} // namespace
