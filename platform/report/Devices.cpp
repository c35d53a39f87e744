#include "platform/report/Devices.h"

#include "platform/io/AtomicFile.h"
#include "platform/report/CairoPdf.h"
#include "platform/report/DirectPdf.h"
#include "platform/report/Layout.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ParallelPdf.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace report {

namespace {

std::optional<QString>& printerFileSetting()
{
    static std::optional<QString> file;
    return file;
}

QPageLayout pageLayoutFor(double widthMm, double heightMm)
{
    const bool landscape = widthMm > heightMm;
    const QSizeF portrait = landscape ? QSizeF(heightMm, widthMm) : QSizeF(widthMm, heightMm);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

OutputHook& outputHook()
{
    static OutputHook hook;
    return hook;
}

std::optional<PdfWriter>& pdfWriterSetting()
{
    static std::optional<PdfWriter> writer;
    return writer;
}

// How a PDF file is written: the writer (the library's own or cairo only for a document whose
// font files are known, told on the calling thread), the paper, Qt's resolution, the title, and what Qt's writer says when
// its painter cannot start or end.
struct PdfTarget {
    PdfWriter engine = PdfWriter::Direct;
    QPageLayout layout;
    int resolution = kQtPdfDpi;
    QString title;
    QString cannotBegin;
    QString cannotEnd;
};

// Writes a run of pages with one of this library's writers (CairoPdfWriter, DirectPdfWriter).
template <typename Writer>
void writeWith(const PdfTarget& target, const Document& doc, QIODevice& out, PageRange pages, const BeforePage& beforePage,
               int threads)
{
    Writer writer(out, doc, target.layout.fullRectPoints().size(), target.title);
    if constexpr (std::is_same_v<Writer, DirectPdfWriter>) {
        if (!writer.addPages(pages.first, pages.last, threads, beforePage)) return;
    } else {
        for (int i = pages.first; i <= pages.last; ++i) {
            if (beforePage && !beforePage(i)) return;
            writer.addPage(doc.pages.at(static_cast<size_t>(i)));
        }
    }
    writer.finish();
}

// Writes a run of pages as one PDF file on `out`, asking beforePage before each page; when
// it says no, the writing stops there (what was written is dropped by the caller). The
// library's own writer makes the pages on `threads` threads.
void writeRange(const PdfTarget& target, const Document& doc, QIODevice& out, PageRange pages,
                const BeforePage& beforePage, int threads = 1)
{
    if (target.engine == PdfWriter::Cairo) {
        writeWith<CairoPdfWriter>(target, doc, out, pages, beforePage, 1);
        return;
    }
    if (target.engine == PdfWriter::Direct) {
        writeWith<DirectPdfWriter>(target, doc, out, pages, beforePage, threads);
        return;
    }
    QPdfWriter writer(&out);
    writer.setResolution(target.resolution);
    writer.setCreator(QStringLiteral("Comissão"));
    if (!target.title.isEmpty()) writer.setTitle(target.title);
    writer.setPageLayout(target.layout);
    QPainter painter;
    if (!painter.begin(&writer)) throw ReportError(target.cannotBegin);
    paintPages(doc, painter, writer, pages.first, pages.last, beforePage);
    if (!painter.end()) throw ReportError(target.cannotEnd);
}

// Writes pages first..last as one PDF file on `out`: in parts at once when the document is
// long enough (see ParallelPdf.h), otherwise in one piece.
void writePages(QIODevice& out, PdfTarget target, const Document& doc, int first, int last)
{
    if (target.engine != PdfWriter::Qt && !fontFilesKnown(doc)) target.engine = PdfWriter::Qt;
    const int count = last - first + 1;
    const OutputHook hook = outputHook(); // a copy: the hook may be replaced meanwhile
    // Qt's writer gains by the parts; this library's writers, whose pages are cheap, lose more
    // to each part's own shaping, fonts and subsets than the second core gives (cairo, a
    // month's PDF: 644 ms in one piece, 751 ms in two parts; the library's own, 218 pages:
    // 94 ms of CPU in one piece, 123 ms for the busier of two parts), so they write in parts
    // only when asked to.
    const int parts = pdfParts(count, target.engine == PdfWriter::Qt);
    if (parts <= 1) {
        writeRange(
            target, doc, out, {first, last},
            [&](int i) {
                if (hook) hook(i - first + 1, count);
                return true;
            },
            pdfThreads(count));
        return;
    }
    PartsProgress progress;
    if (hook) progress = [&](int begun) { hook(std::min(begun, count), count); };
    writePdfInParts(
        out, splitPages(doc, first, last, parts),
        [&](QIODevice& part, PageRange pages, const std::function<bool()>& nextPage) {
            writeRange(target, doc, part, pages, [&](int) { return nextPage(); });
        },
        progress);
}

} // namespace

void setPdfWriter(std::optional<PdfWriter> writer) { pdfWriterSetting() = writer; }

PdfWriter pdfWriter()
{
    if (pdfWriterSetting()) return *pdfWriterSetting();
    const QString chosen = qEnvironmentVariable("COMISSAO_PDF").trimmed().toLower();
    if (chosen == QLatin1String("qt")) return PdfWriter::Qt;
    if (chosen == QLatin1String("cairo")) return PdfWriter::Cairo;
    return PdfWriter::Direct;
}

void setPrinterOutputFile(const QString& fileName) { printerFileSetting() = fileName; }

QString printerOutputFile()
{
    if (printerFileSetting()) return *printerFileSetting();
    return qEnvironmentVariable("COMISSAO_PRINTER_PDF");
}

OutputHook setOutputHook(OutputHook hook) { return std::exchange(outputHook(), std::move(hook)); }

void paintPages(const Document& doc, QPainter& painter, QPagedPaintDevice& device, int first, int last,
                const BeforePage& beforePage)
{
    // The painter's origin is the paper's corner (no margins on the device).
    PagePainter pages(doc, painter, device.logicalDpiX() / 25.4);
    for (int i = first; i <= last; ++i) {
        if (beforePage && !beforePage(i)) return;
        if (i > first) device.newPage();
        pages.paint(i);
    }
}

void writePdf(const Document& doc, const QString& fileName, const QString& title)
{
    writePdf(pdfWriter(), doc, fileName, title);
}

namespace {

// A PDF file of a paper (in layout units) to be written by a writer; an empty name is refused.
PdfTarget fileTarget(PdfWriter engine, Unit paperWidth, Unit paperHeight, const QString& fileName, const QString& title)
{
    if (fileName.isEmpty()) throw ReportError(QStringLiteral("Não foi informado o arquivo PDF do relatório."));
    const QString cannotWrite = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName);
    return {engine, pageLayoutFor(toMm(paperWidth), toMm(paperHeight)), kQtPdfDpi, title, cannotWrite, cannotWrite};
}

// Writes a file through the atomic writer: a failure is a ReportError that says why, and the
// old file stays.
void writeFile(const QString& fileName, const std::function<void(QIODevice&)>& write)
{
    try {
        io::writeAtomically(fileName, write);
    } catch (const io::WriteError& e) {
        throw ReportError(e.message());
    }
}

} // namespace

void writePdf(PdfWriter engine, const Document& doc, const QString& fileName, const QString& title)
{
    const PdfTarget target = fileTarget(engine, doc.paperWidth, doc.paperHeight, fileName, title);
    writeFile(fileName, [&](QIODevice& file) { writePages(file, target, doc, 0, doc.pageCount() - 1); });
}

Document layoutToPdf(Report& report, const QString& fileName, const QString& title)
{
    const PdfWriter engine = pdfWriter();
    // The paper as writePdf takes it from the document.
    const PdfTarget target = fileTarget(engine, mm(report.page.width), mm(report.page.height), fileName, title);
    // In parts (asked for), with another writer, or with no second thread to make pages
    // on: laid out first, then written.
    const int threads = pdfThreads(kPagesForThreads);
    if (engine != PdfWriter::Direct || pdfParts(std::numeric_limits<int>::max(), false) > 1 || threads < 2) {
        Document doc = layout(report);
        writePdf(engine, doc, fileName, title);
        return doc;
    }
    const QSizeF pagePoints = target.layout.fullRectPoints().size();
    Document doc;
    writeFile(fileName, [&](QIODevice& file) {
        DirectPdfPages ahead(pagePoints, threads);
        // Pages are made ahead only while every font of the report has a known file.
        bool fontsKnown = true;
        size_t fontsChecked = 0;
        doc = layout(report, [&](const Document& laid, int pages) {
            for (; fontsKnown && fontsChecked < laid.fonts.size(); ++fontsChecked)
                fontsKnown = fontFileFor(laid.fonts[fontsChecked]).has_value();
            if (fontsKnown) ahead.finished(laid, pages);
        });
        if (!fontsKnown || !fontFilesKnown(doc)) {
            writePages(file, target, doc, 0, doc.pageCount() - 1);
            return;
        }
        const OutputHook hook = outputHook();
        const int count = doc.pageCount();
        DirectPdfWriter writer(file, doc, pagePoints, title);
        writer.addPages(ahead, [&](int i) {
            if (hook) hook(i + 1, count);
            return true;
        });
        writer.finish();
    });
    return doc;
}

bool choosePrinter(QPrinter& printer, const PageSetup& paper, bool showDialog, QWidget* parent, int pageCount)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutFor(paper.width, paper.height));
    const QString file = printerOutputFile();
    if (!file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    }
    if (!printer.isValid())
        throw ReportError(QStringLiteral("Nenhuma impressora está disponível para imprimir o relatório."));
    if (!showDialog) return true;
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, pageCount > 0 ? pageCount : 9999);
    return dialog.exec() == QDialog::Accepted;
}

void printDocument(const Document& doc, QPrinter& printer)
{
    if (doc.pageCount() == 0) return;
    int first = 0;
    int last = doc.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, last);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : last, first, last);
    }
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (file.isEmpty()) {
        QPainter painter;
        if (!painter.begin(&printer))
            throw ReportError(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
        const OutputHook hook = outputHook();
        try {
            paintPages(doc, painter, printer, first, last, [&](int i) {
                if (hook) hook(i - first + 1, last - first + 1);
                return true;
            });
        } catch (...) {
            // Stopped (cancelled, or a page that cannot be painted): the job is dropped,
            // not sent half printed.
            printer.abort();
            throw;
        }
        if (!painter.end()) throw ReportError(QStringLiteral("Não foi possível concluir a impressão do relatório."));
        return;
    }
    // A printer that writes a PDF file: the same pages through the atomic writer, so that
    // a full disk or a failed write leaves the old file and says why. The printer paints
    // from the paper's corner (full page): no margins here either.
    QPageLayout layout = printer.pageLayout();
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    const PdfTarget target{pdfWriter(), layout, printer.resolution(), printer.docName(),
                           QStringLiteral("Não foi possível iniciar a impressão do relatório."),
                           QStringLiteral("Não foi possível concluir a impressão do relatório.")};
    writeFile(file, [&](QIODevice& out) { writePages(out, target, doc, first, last); });
}

} // namespace report
