#pragma once

#include "platform/report/Document.h"
#include "platform/report/ScopedHook.h"

#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace report {

// Where printer output goes instead of the system's printer: a PDF file. Set here, or
// by the environment variable COMISSAO_PRINTER_PDF when nothing was set; empty: the
// system's printer. Tests and the demo print this way; no print dialog is shown then.
void setPrinterOutputFile(const QString& fileName);
QString printerOutputFile();

// What writes PDF files (the "PDFFile" device and printer output to a file): this library's
// own writer (DirectPdf.h), cairo, or Qt's own PDF writer; the first two write texts as
// glyph runs and embed font subsets. Set here, or by the environment variable
// COMISSAO_PDF=direto|cairo|qt when nothing was set; the library's own by default.
// A document whose font files cannot be told for sure is written by Qt whatever is set.
enum class PdfWriter { Cairo, Qt, Direct };
void setPdfWriter(std::optional<PdfWriter> writer);
PdfWriter pdfWriter();

// The "PDFFile" device: the pages written to a PDF file (replaced when it exists).
// Throws ReportError when the file cannot be written.
void writePdf(const Document& doc, const QString& fileName, const QString& title = {});
// The same with a chosen writer.
void writePdf(PdfWriter writer, const Document& doc, const QString& fileName, const QString& title = {});
// Lays the report out and writes it to a PDF file: writePdf(layout(report), ...), with the
// same file in the end; with the library's own writer in one piece, each page is made into
// PDF content on other threads as soon as it is laid out, while the layout goes on
// (DirectPdfPages), and the file is written once the report is whole. Returns what was laid
// out. Throws what the layout throws (nothing is written then) and ReportError.
Document layoutToPdf(Report& report, const QString& fileName, const QString& title = {});

// The "Printer" device in two steps, so that the dialog comes before the report runs.
// Prepares the printer for the paper of the report (or of the file above) and, when
// asked, shows the print dialog with a page range. False when the user cancels.
// Throws ReportError when there is no printer at all.
bool choosePrinter(QPrinter& printer, const PageSetup& paper, bool showDialog, QWidget* parent, int pageCount = 0);
// Prints the pages the printer's range selects (all when none).
void printDocument(const Document& doc, QPrinter& printer);

// Told before each page is painted or written (numbered from 1 within the pages printed),
// with the number of pages printed, by printDocument and writePdf. It may throw to stop:
// a file is then not written (an old file stays as it was) and a printer's job is aborted.
// One hook for the whole program, told on the thread that called printDocument or
// writePdf only; setOutputHook returns the hook it replaces.
using OutputHook = std::function<void(int pageNo, int pageCount)>;
OutputHook setOutputHook(OutputHook hook);

// Installs an output hook for its own lifetime, then puts the previous one back.
using ScopedOutputHook = ScopedHook<OutputHook, &setOutputHook>;

// Asked before each page (its 0-based index) is painted: false stops the painting there.
using BeforePage = std::function<bool(int index)>;

// Paints pages first..last (0-based, inclusive) with a painter open on a paged device
// set to the paper, its origin at the paper's corner, one device page per page.
void paintPages(const Document& doc, QPainter& painter, QPagedPaintDevice& device, int first, int last,
                const BeforePage& beforePage = {});

} // namespace report
