#pragma once

#include "platform/report/Document.h"

#include <QString>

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

// The "PDFFile" device: the pages written to a PDF file (replaced when it exists).
// Throws ReportError when the file cannot be written.
void writePdf(const Document& doc, const QString& fileName, const QString& title = {});

// The "Printer" device in two steps, so that the dialog comes before the report runs.
// Prepares the printer for the paper of the report (or of the file above) and, when
// asked, shows the print dialog with a page range. False when the user cancels.
// Throws ReportError when there is no printer at all.
bool choosePrinter(QPrinter& printer, const PageSetup& paper, bool showDialog, QWidget* parent, int pageCount = 0);
// Prints the pages the printer's range selects (all when none).
void printDocument(const Document& doc, QPrinter& printer);

// Paints pages first..last (0-based, inclusive) with a painter open on a paged device
// set to the paper, its origin at the paper's corner, one device page per page.
void paintPages(const Document& doc, QPainter& painter, QPagedPaintDevice& device, int first, int last);

} // namespace report
