#include "platform/report/Devices.h"

#include "platform/io/AtomicFile.h"
#include "platform/report/CairoPdf.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ParallelPdf.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <atomic>
#include <optional>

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

std::optional<PdfWriter>& pdfWriterSetting()
{
    static std::optional<PdfWriter> writer;
    return writer;
}

// How a PDF file is written: the writer (cairo only for a document it can draw, told on the
// calling thread), the paper, Qt's resolution, the title, and what Qt's writer says when
// its painter cannot start or end.
struct PdfTarget {
    PdfWriter engine = PdfWriter::Cairo;
    QPageLayout layout;
    int resolution = kQtPdfDpi;
    QString title;
    QString cannotBegin;
    QString cannotEnd;
};

// Writes a run of pages as one PDF file on `out`. With `stop` set, a part of a file written
// in parts gives up at its next page once another part has failed.
void writeRange(const PdfTarget& target, const Document& doc, QIODevice& out, PageRange pages,
                const std::atomic<bool>* stop = nullptr)
{
    if (target.engine == PdfWriter::Cairo) {
        CairoPdfWriter writer(out, doc, target.layout.fullRectPoints().size(), target.title);
        for (int i = pages.first; i <= pages.last; ++i) {
            if (stop && *stop) return;
            writer.addPage(doc.pages.at(static_cast<size_t>(i)));
        }
        writer.finish();
        return;
    }
    QPdfWriter writer(&out);
    writer.setResolution(target.resolution);
    writer.setCreator(QStringLiteral("Comissão"));
    if (!target.title.isEmpty()) writer.setTitle(target.title);
    writer.setPageLayout(target.layout);
    QPainter painter;
    if (!painter.begin(&writer)) throw ReportError(target.cannotBegin);
    paintPages(doc, painter, writer, pages.first, pages.last);
    if (!painter.end()) throw ReportError(target.cannotEnd);
}

// Writes pages first..last as one PDF file on `out`: in parts at once when the document is
// long enough (see ParallelPdf.h), otherwise in one piece.
void writePages(QIODevice& out, PdfTarget target, const Document& doc, int first, int last)
{
    if (target.engine == PdfWriter::Cairo && !cairoCanDraw(doc)) target.engine = PdfWriter::Qt;
    const int parts = pdfParts(last - first + 1);
    if (parts <= 1) {
        writeRange(target, doc, out, {first, last});
        return;
    }
    writePdfInParts(out, splitPages(doc, first, last, parts),
                    [&](QIODevice& part, PageRange pages, const std::atomic<bool>& stop) {
                        writeRange(target, doc, part, pages, &stop);
                    });
}

} // namespace

void setPdfWriter(std::optional<PdfWriter> writer) { pdfWriterSetting() = writer; }

PdfWriter pdfWriter()
{
    if (pdfWriterSetting()) return *pdfWriterSetting();
    return qEnvironmentVariable("COMISSAO_PDF").compare(QLatin1String("qt"), Qt::CaseInsensitive) == 0 ? PdfWriter::Qt
                                                                                                      : PdfWriter::Cairo;
}

void setPrinterOutputFile(const QString& fileName) { printerFileSetting() = fileName; }

QString printerOutputFile()
{
    if (printerFileSetting()) return *printerFileSetting();
    return qEnvironmentVariable("COMISSAO_PRINTER_PDF");
}

void paintPages(const Document& doc, QPainter& painter, QPagedPaintDevice& device, int first, int last)
{
    // The painter's origin is the paper's corner (no margins on the device).
    PagePainter pages(doc, painter, device.logicalDpiX() / 25.4);
    for (int i = first; i <= last; ++i) {
        if (i > first) device.newPage();
        pages.paint(i);
    }
}

void writePdf(const Document& doc, const QString& fileName, const QString& title)
{
    writePdf(pdfWriter(), doc, fileName, title);
}

void writePdf(PdfWriter engine, const Document& doc, const QString& fileName, const QString& title)
{
    if (fileName.isEmpty()) throw ReportError(QStringLiteral("Não foi informado o arquivo PDF do relatório."));
    const PdfTarget target{engine, pageLayoutFor(toMm(doc.paperWidth), toMm(doc.paperHeight)), kQtPdfDpi, title,
                           QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName),
                           QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName)};
    try {
        io::writeAtomically(fileName, [&](QIODevice& file) { writePages(file, target, doc, 0, doc.pageCount() - 1); });
    } catch (const io::WriteError& e) {
        throw ReportError(e.message());
    }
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
        paintPages(doc, painter, printer, first, last);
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
    try {
        io::writeAtomically(file, [&](QIODevice& out) { writePages(out, target, doc, first, last); });
    } catch (const io::WriteError& e) {
        throw ReportError(e.message());
    }
}

} // namespace report
