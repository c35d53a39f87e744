/*
 * Runs the command-line tools pdftotext, pdfinfo and pdftoppm on PDF files and turns their output
 * into test expectations. One check writes a document with the Qt writer as the reference and
 * holds the Cairo and Direct writers to its text, word places and page images. The other writes a
 * document as one part and then as 2 and 3 parts with the same writer, and expects equal details
 * and text. The helpers report a failed tool without stopping, so the checks assert that the
 * reference holds something before they compare.
 */
#include "tests/support/PdfCompare.h"

#include "platform/report/Devices.h"
#include "platform/report/ParallelPdf.h"
#include "tests/support/PdfText.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace testsupport {

namespace {

// The last argument must be "-", which sends the text to standard output; with a file name there
// the result would be empty.
QString runText(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext did not finish";
    EXPECT_EQ(p.exitCode(), 0) << "pdftotext: " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// `page` counts from 1; `x` and `y` are the xMin and yMin of the word's box.
struct Word {
    int page;
    double x, y;
    QString text;
};

// Every word pdftotext finds, with the place of its first glyph (points from the page's
// top left corner).
std::vector<Word> words(const QString& file)
{
    // The text is kept as the tool escapes it (`&amp;` stays so), which does no harm while both
    // sides come from here.
    static const QRegularExpression word(
        QStringLiteral("xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"[-\\d.]+\" yMax=\"[-\\d.]+\">([^<]*)</word>"));
    std::vector<Word> out;
    int page = 0;
    for (const QString& line : runText({QStringLiteral("-bbox"), file, QStringLiteral("-")}).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("<page "))) ++page;
        const QRegularExpressionMatch m = word.match(line);
        if (m.hasMatch()) out.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    // In reading order, which tiny shifts can change: by page, text and place.
    std::sort(out.begin(), out.end(), [](const Word& a, const Word& b) {
        // With place ahead of text, a shift of a hundredth of a point could swap two neighbours
        // and pair different words. Place only orders repeats of one text on a page.
        return std::tie(a.page, a.text, a.y, a.x) < std::tie(b.page, b.text, b.y, b.x);
    });
    return out;
}

// What pdfinfo says of a file but the times and the producer, which may differ between a
// file and its joined twin: title, creator, pages, paper.
QString pdfInfo(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdfinfo did not finish";
    EXPECT_EQ(p.exitCode(), 0) << "pdfinfo: " << p.readAllStandardError().toStdString();
    QStringList kept;
    // A field that only one of the files has leaves a line in only one result, so the comparison
    // still fails.
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        for (const char* field : {"Title:", "Creator:", "Pages:", "Page size:"})
            if (line.startsWith(QLatin1String(field))) kept << line;
    return kept.join(QLatin1Char('\n'));
}

} // namespace

std::vector<QImage> pdfImages(const QString& file, int dpi)
{
    const QString folder = workFile(QFileInfo(file).completeBaseName() + QStringLiteral("-paginas"));
    // Pages left by an earlier, longer run would otherwise be listed with the new ones.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), file, folder + QStringLiteral("/p")});
    EXPECT_TRUE(p.waitForFinished(120000)) << "pdftoppm did not finish";
    EXPECT_EQ(p.exitCode(), 0) << "pdftoppm: " << p.readAllStandardError().toStdString();
    std::vector<QImage> pages;
    // pdftoppm numbers the files with as many digits as the last page needs.
    const QStringList files = QDir(folder).entryList({QStringLiteral("p-*.pgm")}, QDir::Files, QDir::Name);
    // Padded numbers make name order page order (p-02 before p-10). An image that can't be read
    // stays in the list as a null one, so the count holds and `differingShare` gives 1.0 for it.
    for (const QString& f : files) pages.push_back(QImage(folder + QLatin1Char('/') + f).convertToFormat(QImage::Format_Grayscale8));
    return pages;
}

// Both images must have one byte per pixel, as `pdfImages` returns them. The threshold itself is
// tolerated: with 64, greys 100 and 164 count as equal, 100 and 165 as different. Images of unlike
// size, or null ones, differ wholly.
double differingShare(const QImage& a, const QImage& b, int threshold)
{
    if (a.size() != b.size() || a.isNull()) return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* la = a.constScanLine(y);
        const uchar* lb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(int(la[x]) - int(lb[x])) > threshold) ++differing;
    }
    return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

void expectBothPdfWritersPrintAlike(const report::Document& doc, const QString& name, const QString& title)
{
    const QString qtFile = workFile(name + QStringLiteral("-qt.pdf"));
    report::writePdf(report::PdfWriter::Qt, doc, qtFile, title);
    const QStringList qtText = pdfPages(qtFile);
    const std::vector<Word> qtWords = words(qtFile);
    // Without words the loop over them would pass having compared nothing.
    ASSERT_FALSE(qtWords.empty());
    const std::vector<QImage> qt = pdfImages(qtFile, 60);
    ASSERT_EQ(static_cast<int>(qt.size()), std::max(doc.pageCount(), 1));
    for (const report::PdfWriter writer : {report::PdfWriter::Cairo, report::PdfWriter::Direct}) {
        const QString writerName = pdfWriterName(writer);
        SCOPED_TRACE(writerName.toStdString());
        const QString file = workFile(name + QLatin1Char('-') + writerName + QStringLiteral(".pdf"));
        report::writePdf(writer, doc, file, title);
        EXPECT_EQ(pdfPages(file), qtText);
        // Each word where Qt puts it: within a hundredth of a millimetre, across and down.
        // (pdftotext's plain mode is not compared: it orders a page's blocks by guesses that
        // a hundredth of a point in a word's width can flip; the words are the same.)
        const std::vector<Word> theirWords = words(file);
        // The loop below indexes both lists by the Qt count, so unequal sizes must end the check
        // here.
        ASSERT_EQ(theirWords.size(), qtWords.size());
        double worst = 0;
        for (size_t i = 0; i < qtWords.size(); ++i) {
            const Word& a = qtWords[i];
            const Word& b = theirWords[i];
            if (a.page != b.page || a.text != b.text) {
                ADD_FAILURE() << "word " << i << ": " << b.text.toStdString() << " / " << a.text.toStdString();
                // After one mismatch the later pairs are probably shifted too, and would only
                // repeat the failure.
                break;
            }
            worst = std::max({worst, std::abs(a.x - b.x), std::abs(a.y - b.y)});
        }
        // A hundredth of a millimetre is 72 / 25.4 / 100 = 0.028 points, rounded up.
        EXPECT_LE(worst, 0.03) << name.toStdString() << ": points between a word in the two files";
        const std::vector<QImage> theirs = pdfImages(file, 60);
        ASSERT_EQ(theirs.size(), qt.size());
        for (size_t i = 0; i < qt.size(); ++i)
            EXPECT_LE(differingShare(theirs[i], qt[i], 64), 0.003) << name.toStdString() << ", page " << i + 1;
    }
}

// The names become part of the output file names, so two writers must not share one.
QString pdfWriterName(report::PdfWriter writer)
{
    switch (writer) {
    case report::PdfWriter::Qt: return QStringLiteral("qt");
    case report::PdfWriter::Cairo: return QStringLiteral("cairo");
    case report::PdfWriter::Direct: return QStringLiteral("direto");
    }
    return {};
}

void expectPartsPrintAsOne(const report::Document& document, const QString& name, const QString& title)
{
    // A page alone is written twice over, so that there are parts to join.
    report::Document doc = document;
    if (doc.pageCount() == 1) doc.append(document);
    ASSERT_GE(doc.pageCount(), 2);
    // Runs on a failed ASSERT's early return too; otherwise the forced part count would outlast
    // this check.
    const auto reset = qScopeGuard([] { report::setPdfParts(std::nullopt); });
    for (const report::PdfWriter writer : kPdfWriters) {
        const QString writerName = pdfWriterName(writer);
        const QString whole = workFile(name + QStringLiteral("-inteiro-") + writerName + QStringLiteral(".pdf"));
        // Needed for each writer: the inner loop leaves the count at 3.
        report::setPdfParts(1);
        report::writePdf(writer, doc, whole, title);
        const QString text = runText({QStringLiteral("-layout"), whole, QStringLiteral("-")});
        const QString info = pdfInfo(whole);
        // If pdfinfo failed for both files, two empty strings would compare equal.
        ASSERT_TRUE(info.contains(QStringLiteral("Pages:"))) << info.toStdString();
        for (const int parts : {2, 3}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 parts").arg(writerName).arg(parts).toStdString());
            const QString joined =
                workFile(name + QStringLiteral("-partes%1-").arg(parts) + writerName + QStringLiteral(".pdf"));
            report::setPdfParts(parts);
            report::writePdf(writer, doc, joined, title);
            EXPECT_EQ(pdfInfo(joined), info);
            EXPECT_EQ(runText({QStringLiteral("-layout"), joined, QStringLiteral("-")}), text);
        }
    }
}

} // namespace testsupport
