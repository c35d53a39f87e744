#include "platform/report/Devices.h"

#include "platform/io/AtomicFile.h"
#include "platform/report/CairoPdf.h"
#include "platform/report/PagePainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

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

// Writes pages first..last to a PDF file's device with cairo when it can draw every font
// of the document; false (nothing written) when it cannot.
bool writeWithCairo(QIODevice& out, const Document& doc, const QPageLayout& layout, const QString& title, int first,
                    int last)
{
    if (!cairoCanDraw(doc)) return false;
    CairoPdfWriter writer(out, doc, layout.fullRectPoints().size(), title);
    for (int i = first; i <= last; ++i) writer.addPage(doc.pages.at(static_cast<size_t>(i)));
    writer.finish();
    return true;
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
    try {
        io::writeAtomically(fileName, [&](QIODevice& file) {
            const QPageLayout layout = pageLayoutFor(toMm(doc.paperWidth), toMm(doc.paperHeight));
            if (engine == PdfWriter::Cairo && writeWithCairo(file, doc, layout, title, 0, doc.pageCount() - 1)) return;
            QPdfWriter writer(&file);
            writer.setResolution(kQtPdfDpi);
            writer.setCreator(QStringLiteral("Comissão"));
            if (!title.isEmpty()) writer.setTitle(title);
            writer.setPageLayout(layout);
            QPainter painter;
            if (!painter.begin(&writer))
                throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
            paintPages(doc, painter, writer, 0, doc.pageCount() - 1);
            if (!painter.end())
                throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
        });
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
    auto paint = [&](QPagedPaintDevice& device) {
        QPainter painter;
        if (!painter.begin(&device))
            throw ReportError(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
        paintPages(doc, painter, device, first, last);
        if (!painter.end()) throw ReportError(QStringLiteral("Não foi possível concluir a impressão do relatório."));
    };
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (file.isEmpty()) {
        paint(printer);
        return;
    }
    // A printer that writes a PDF file: the same pages through the atomic writer, so that
    // a full disk or a failed write leaves the old file and says why.
    try {
        io::writeAtomically(file, [&](QIODevice& out) {
            // The printer paints from the paper's corner (full page): no margins here either.
            QPageLayout layout = printer.pageLayout();
            layout.setMinimumMargins(QMarginsF());
            layout.setMargins(QMarginsF());
            if (pdfWriter() == PdfWriter::Cairo && writeWithCairo(out, doc, layout, printer.docName(), first, last))
                return;
            QPdfWriter writer(&out);
            writer.setResolution(printer.resolution());
            writer.setCreator(QStringLiteral("Comissão"));
            if (!printer.docName().isEmpty()) writer.setTitle(printer.docName());
            paint(writer);
        });
    } catch (const io::WriteError& e) {
        throw ReportError(e.message());
    }
}

} // namespace report
