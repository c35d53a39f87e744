#pragma once

#include "platform/report/Devices.h"
#include "platform/report/Document.h"

#include <QImage>
#include <QString>

#include <vector>

namespace testsupport {

// The pages of a PDF file rendered by pdftoppm in grey at a low resolution.
std::vector<QImage> pdfImages(const QString& file, int dpi);

// The share (0..1) of the pixels of two renderings of one page whose grey differs by
// more than `threshold` (0..255); 1 when the sizes differ.
double differingShare(const QImage& a, const QImage& b, int threshold);

// Every PDF writer, and its name in file names ("qt", "cairo", "direto").
inline constexpr report::PdfWriter kPdfWriters[] = {report::PdfWriter::Qt, report::PdfWriter::Cairo, report::PdfWriter::Direct};
QString pdfWriterName(report::PdfWriter writer);

// Writes the document with each of this library's PDF writers and with Qt's, and checks
// that they print the same: the text
// pdftotext reads identical (laid out as on the page), every word in the same place (to
// 0.03 pt), every page rendered alike (at most 0.3 % of
// the pixels differ by more than a quarter of the grey scale, at 60 dpi: antialiasing at
// the edges of glyphs and lines; about 0.13 % on a report page).
void expectBothPdfWritersPrintAlike(const report::Document& doc, const QString& name, const QString& title = {});

// Writes the document with each PDF writer in one piece and in parts at once (2 and 3
// parts, joined into one file) and checks that the joined files print the same: the text
// pdftotext reads (laid out as on the page) identical, and the same pages, paper and title.
// A document of one page is written twice over (two pages).
void expectPartsPrintAsOne(const report::Document& doc, const QString& name, const QString& title = {});

} // namespace testsupport
