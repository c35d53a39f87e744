// Printed output checked as PDF: the PDFFile device and the Printer device directed
// to a file, read back with pdftotext.
#include "platform/report/Devices.h"
#include "platform/report/DirectPdf.h"
#include "platform/report/PdfFonts.h"
#include "platform/report/Document.h"
#include "tests/support/PdfCompare.h"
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
#include <QSet>
#include <gtest/gtest.h>
#include <hb.h>

#include <random>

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

// A page of every kind of primitive, in every style: accents, bold, italic, bold italic,
// underline, alignments, colours, a filled box, lines of several pens and an image.
Document everyKindOfPrimitive()
{
    Document doc;
    doc.paperWidth = mm(210);
    doc.paperHeight = mm(297);
    const quint16 regular = doc.fontIndex(Arial(8));
    const quint16 bold = doc.fontIndex(Arial(11, Bold));
    const quint16 italic = doc.fontIndex(Arial(7, Italic));
    const quint16 boldItalic = doc.fontIndex(Arial(9, Bold | Italic));
    const quint16 underlined = doc.fontIndex(Arial(8, Underline));
    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(Qt::white);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; x += 2) logo.setPixel(x, y, qRgb(x * 2, 40 + y, 200 - x));
    const quint16 image = doc.imageIndex(logo);
    auto text = [](quint16 font, Align align, double x, double y, double w, const QString& t, QRgb c = 0xff000000) {
        Primitive p;
        p.kind = Primitive::Kind::Text;
        p.style = font;
        p.align = align;
        p.x = mm(x);
        p.y = mm(y);
        p.w = mm(w);
        p.h = mm(5);
        p.text = t;
        p.color = c;
        return p;
    };
    auto shape = [](Primitive::Kind kind, double x, double y, double w, double h, quint16 style, QRgb c) {
        Primitive p;
        p.kind = kind;
        p.x = mm(x);
        p.y = mm(y);
        p.w = mm(w);
        p.h = mm(h);
        p.style = style;
        p.color = c;
        return p;
    };
    for (int page = 1; page <= 2; ++page) {
        Page& pg = doc.pages.emplace_back();
        auto& p = pg.primitives;
        p.push_back(shape(Primitive::Kind::Rect, 10, 10, 190, 12, 0, qRgb(0xc0, 0xc0, 0xc0)));
        p.push_back(text(bold, Align::Center, 10, 12, 190, QStringLiteral("Relatório de Faturamento Liquido para Comissão")));
        p.push_back(shape(Primitive::Kind::Image, 10, 25, 40, 13.3, image, 0));
        p.push_back(text(italic, Align::Right, 60, 26, 40, QStringLiteral("Período:")));
        p.push_back(text(italic, Align::Left, 101, 26, 90, QStringLiteral("01/03/2024 à 31/03/2024")));
        p.push_back(text(boldItalic, Align::Left, 60, 31, 140, QStringLiteral("AÇÚCAR, JOÃO, ÔNIBUS, MÃE, ÁÉÍÓÚ ÂÊÔ ÀÜ ç ª º")));
        p.push_back(text(regular, Align::Left, 10, 45, 190,
                         QStringLiteral("São Paulo - SP; Gratificação 1.234,56; \"aspas\" (parênteses) 100%% fifl AVATAR WAVE Tô")));
        p.push_back(text(underlined, Align::Left, 10, 52, 60, QStringLiteral("Sublinhado")));
        p.push_back(text(regular, Align::Right, 100, 52, 50, QStringLiteral("-1.038,25"), qRgb(0xc0, 0, 0)));
        p.push_back(text(regular, Align::Center, 150, 52, 50, QStringLiteral("centro")));
        p.push_back(shape(Primitive::Kind::Line, 10, 60, 190, 0, mm(0.3), 0xff000000));
        p.push_back(shape(Primitive::Kind::Line, 10, 62, 190, 0, 0, 0xff000000));
        p.push_back(shape(Primitive::Kind::Line, 105, 64, 0, 20, mm(0.8), qRgb(0, 0, 0xa0)));
        p.push_back(text(regular, Align::Left, 150, 280, 50, QStringLiteral("Página %1 de 2").arg(page)));
    }
    return doc;
}

// Both PDF writers print the same texts (copied back out with pdftotext) at the same
// places (pages rendered alike): every kind of primitive on portrait paper, and a landscape
// report of three pages.
TEST(Pdf, BothWritersPrintTheSamePages)
{
    testsupport::expectBothPdfWritersPrintAlike(everyKindOfPrimitive(), QStringLiteral("primitivas"), QStringLiteral("Título"));
    sample::BillingReport sample(3, 4, 6);
    testsupport::expectBothPdfWritersPrintAlike(sample.report->generate(), QStringLiteral("faturamento"));
}

// This library's writers: a file qpdf finds sound (objects, cross-references, streams),
// with the title, the paper and subsets of the font files Qt uses.
TEST(Pdf, OwnWritersWriteASoundFileWithTitlePaperAndFonts)
{
    for (const PdfWriter writer : {PdfWriter::Cairo, PdfWriter::Direct}) {
        SCOPED_TRACE(testsupport::pdfWriterName(writer).toStdString());
        const QString file = workFile("metadados.pdf");
        writePdf(writer, everyKindOfPrimitive(), file, QStringLiteral("Relatório de Comissão"));
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
        ASSERT_TRUE(qpdf.waitForFinished(60000));
        const QString said = QString::fromUtf8(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
        EXPECT_EQ(qpdf.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("No syntax or stream encoding errors found"))) << said.toStdString();
        const QString info = run("pdfinfo", {file});
        EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Relatório de Comissão"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Creator:\\s+Comissão"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595 x 842 pts"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\n"))) << info.toStdString();
        // Only the glyphs used are embedded, from the files Qt uses.
        const QString fonts = run("pdffonts", {file});
        for (const char* name : {"+LiberationSans ", "+LiberationSans-Bold ", "+LiberationSans-Italic ", "+LiberationSans-BoldItalic "})
            EXPECT_TRUE(fonts.contains(QLatin1String(name))) << name << fonts.toStdString();
    }
}

// The writer is chosen in code first, then by COMISSAO_PDF; the library's own when nothing
// (or nothing known) says.
TEST(Pdf, WriterChoice)
{
    const auto reset = qScopeGuard([] {
        setPdfWriter(std::nullopt);
        qunsetenv("COMISSAO_PDF");
    });
    qunsetenv("COMISSAO_PDF");
    EXPECT_EQ(pdfWriter(), PdfWriter::Direct);
    for (const auto& [setting, writer] : {std::pair{"qt", PdfWriter::Qt}, std::pair{"direto", PdfWriter::Direct},
                                          std::pair{"cairo", PdfWriter::Cairo}, std::pair{"QT", PdfWriter::Qt},
                                          std::pair{"outro", PdfWriter::Direct}}) {
        qputenv("COMISSAO_PDF", setting);
        EXPECT_EQ(pdfWriter(), writer) << setting;
    }
    setPdfWriter(PdfWriter::Cairo);
    EXPECT_EQ(pdfWriter(), PdfWriter::Cairo);

    // Printer output to a file follows the choice too: each writer names itself.
    sample::BillingReport sample(1, 1, 1);
    Report& r = *sample.report;
    r.deviceType = DeviceType::Printer;
    for (const auto& [writer, producer] : {std::pair{PdfWriter::Qt, "Qt"}, std::pair{PdfWriter::Cairo, "cairo"},
                                           std::pair{PdfWriter::Direct, "Comissão"}}) {
        setPdfWriter(writer);
        setPrinterOutputFile(workFile("escolha.pdf"));
        r.print();
        setPrinterOutputFile({});
        EXPECT_TRUE(run("pdfinfo", {workFile("escolha.pdf")})
                        .contains(QRegularExpression(QStringLiteral("Producer:\\s+") + QString::fromUtf8(producer))))
            << producer;
    }
}

// An image shown on many pages is held once in the file, with its transparency as a soft
// mask; the pages show it.
TEST(Pdf, DirectWriterHoldsAnImageOnce)
{
    Document doc;
    doc.paperWidth = mm(210);
    doc.paperHeight = mm(297);
    QImage logo(64, 32, QImage::Format_ARGB32);
    logo.fill(qRgba(0, 0, 0, 0));
    for (int y = 8; y < 24; ++y)
        for (int x = 0; x < 64; ++x) logo.setPixel(x, y, qRgba(0, 0, 0, 255));
    const quint16 image = doc.imageIndex(logo);
    for (int i = 0; i < 5; ++i) {
        Primitive p;
        p.kind = Primitive::Kind::Image;
        p.style = image;
        p.x = mm(20);
        p.y = mm(20 + 10 * i);
        p.w = mm(64);
        p.h = mm(32);
        doc.pages.emplace_back().primitives.push_back(p);
    }
    const QString file = workFile("imagem-uma-vez.pdf");
    writePdf(PdfWriter::Direct, doc, file);
    const QStringList list = run("pdfimages", {"-list", file}).split('\n', Qt::SkipEmptyParts);
    // A header of two lines, then per page the image and its mask, all of one object.
    ASSERT_EQ(list.size(), 2 + 10) << list.join('\n').toStdString();
    QSet<QString> objects;
    for (int i = 2; i < list.size(); ++i) {
        const QStringList columns = list[i].simplified().split(' ');
        EXPECT_EQ(columns.value(2), i % 2 == 0 ? "image" : "smask") << list[i].toStdString();
        objects.insert(columns.value(10));
    }
    EXPECT_EQ(objects.size(), 1) << list.join('\n').toStdString();
    // Drawn where it belongs: the opaque band dark, the transparent rows white.
    const std::vector<QImage> pages = testsupport::pdfImages(file, 60);
    ASSERT_EQ(pages.size(), 5u);
    const double pxPerMm = 60 / 25.4;
    for (int i = 0; i < 5; ++i) {
        const int x = qRound(52 * pxPerMm);
        EXPECT_LT(qGray(pages[i].pixel(x, qRound((20 + 10 * i + 16) * pxPerMm))), 64) << i;
        EXPECT_GT(qGray(pages[i].pixel(x, qRound((20 + 10 * i + 2) * pxPerMm))), 192) << i;
    }
}

// A device that fails part way: the writer stops with a ReportError.
TEST(Pdf, DirectWriterFailingDeviceIsAnError)
{
    class Failing : public QIODevice {
    public:
        qint64 room = 4000;
    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char*, qint64 len) override
        {
            if (len > room) return -1;
            room -= len;
            return len;
        }
    };
    sample::BillingReport sample(3, 4, 6);
    const Document doc = sample.report->generate();
    Failing device;
    device.open(QIODevice::WriteOnly);
    EXPECT_THROW(
        {
            DirectPdfWriter writer(device, doc, QSizeF(842, 595), {});
            for (const Page& page : doc.pages) writer.addPage(page);
            writer.finish();
        },
        ReportError);
    // Through the atomic writer (a full disk) the error says why and the old file stays:
    // PrinterDeviceToAFileFailsWithoutHarmingTheOldFile, with this writer, the default.
}

} // namespace

namespace {

struct ShapedCopy {
    QByteArray utf8;
    std::vector<std::tuple<unsigned, int, int, int>> glyphs;
    std::vector<std::pair<int, int>> clusters;
    int advance = 0;
    bool operator==(const ShapedCopy&) const = default;
};

ShapedCopy copyOf(const report::ShapedText& s)
{
    ShapedCopy c{QByteArray(s.utf8.data(), s.utf8.size()), {}, {}, s.advance};
    for (const auto& g : s.glyphs) c.glyphs.emplace_back(g.id, g.x, g.y, g.advance);
    for (const auto& k : s.clusters) c.clusters.emplace_back(k.bytes, k.glyphs);
    return c;
}

} // namespace

TEST(Pdf, ShapedTextsKeptAcrossTheirGenerationsAreShapedAsNew)
{
    // Accents (two UTF-8 bytes), a ligature (one glyph for two letters), a pair outside the
    // basic plane, kerning: each shaped first, then again after thousands of other texts
    // have pushed it into the older generation and out of it.
    const QStringList samples = {QStringLiteral("Gratificação Média"), QStringLiteral("fi office"),
                                 QStringLiteral("caminhão \U0001F69A 42"), QStringLiteral("AV To 1.234,56"),
                                 QString()};
    for (const QString& family : {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")}) {
        report::FontSpec wanted;
        wanted.family = family;
        wanted.size = 7;
        if (!report::fontFileFor(wanted)) continue;
        report::SizedFont kept(wanted);
        std::vector<ShapedCopy> first;
        for (const QString& t : samples) first.push_back(copyOf(kept.shape(t)));
        EXPECT_EQ(first[0].utf8, samples[0].toUtf8());
        EXPECT_EQ(first[2].utf8, samples[2].toUtf8());
        if (family.startsWith(QLatin1String("DejaVu"))) // its fi and ffi ligatures: one glyph for several letters
            EXPECT_LT(first[1].glyphs.size(), static_cast<size_t>(samples[1].size()));
        for (int round = 0; round < 20000; ++round) {
            const QString other = QStringLiteral("%1 R$ %2").arg(round).arg(round * 7);
            const ShapedCopy shaped = copyOf(kept.shape(other));
            if (round % 1999 == 0) {
                report::SizedFont fresh(wanted);
                EXPECT_EQ(shaped, copyOf(fresh.shape(other))) << other.toStdString();
            }
            // The first samples asked now and then: found in the older generation, brought back.
            if (round % 5000 == 4999)
                for (size_t i = 0; i < 2; ++i) EXPECT_EQ(copyOf(kept.shape(samples[int(i)])), first[i]) << round;
        }
        report::SizedFont fresh(wanted);
        for (qsizetype i = 0; i < samples.size(); ++i) {
            EXPECT_EQ(copyOf(kept.shape(samples[i])), first[size_t(i)]) << family.toStdString() << ' ' << i;
            EXPECT_EQ(copyOf(fresh.shape(samples[i])), first[size_t(i)]) << family.toStdString() << ' ' << i;
        }
    }
}

TEST(Pdf, NumbersAndDatesPutTogetherAsHarfBuzzShapesThem)
{
    // Texts of digits and the signs of numbers and dates are put together from their
    // characters and pairs; HarfBuzz itself, on the same font at the same size, is the
    // reference, kerning included (the pairs of Liberation's 'kern' table, DejaVu's GPOS).
    std::mt19937 random(7);
    const std::string chars = "0123456789 .,/:-+%()";
    for (const QString& family : {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")})
        for (const bool bold : {false, true})
            for (const double size : {6.0, 7.0, 8.0, 11.0}) {
                report::FontSpec wanted;
                wanted.family = family;
                wanted.size = size;
                wanted.bold = bold;
                if (!report::fontFileFor(wanted)) continue;
                report::SizedFont font(wanted);
                hb_font_t* reference = hb_font_create_sub_font(font.loaded().shaper);
                hb_font_set_scale(reference, font.pixels() * 64, font.pixels() * 64);
                hb_buffer_t* buffer = hb_buffer_create();
                std::vector<std::string> texts = {"11", "1.111.111,11", "31/12/2024 23:59", "(7,5 %)", "-0,01", " 1 "};
                for (int i = 0; i < 3000; ++i) {
                    std::string t;
                    const int length = 1 + static_cast<int>(random() % 24);
                    for (int k = 0; k < length; ++k) t += chars[random() % chars.size()];
                    texts.push_back(t);
                }
                for (const std::string& t : texts) {
                    hb_buffer_clear_contents(buffer);
                    hb_buffer_add_utf8(buffer, t.data(), static_cast<int>(t.size()), 0, static_cast<int>(t.size()));
                    hb_buffer_guess_segment_properties(buffer);
                    hb_shape(reference, buffer, nullptr, 0);
                    unsigned count = 0;
                    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
                    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
                    ShapedCopy expected{QByteArray::fromStdString(t), {}, {}, 0};
                    for (unsigned g = 0; g < count; ++g) {
                        expected.glyphs.emplace_back(info[g].codepoint, expected.advance + pos[g].x_offset, pos[g].y_offset,
                                                     pos[g].x_advance);
                        expected.advance += pos[g].x_advance;
                        expected.clusters.emplace_back(1, 1);
                    }
                    ASSERT_EQ(copyOf(font.shape(QString::fromStdString(t))), expected)
                        << family.toStdString() << (bold ? " bold " : " ") << size << " [" << t << "]";
                }
                hb_buffer_destroy(buffer);
                hb_font_destroy(reference);
            }
}
