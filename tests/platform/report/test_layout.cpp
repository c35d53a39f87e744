// Layout of small reports, checked on the primitive lists the engine produces.
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/TextMetrics.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace report;

QVariantList row(const QString& group, const QString& name, double value) { return {group, name, value}; }

// A 100 x 60 mm page with 5 mm margins: header 10 mm, footer 8 mm, so the body runs
// from 15 to 47 mm. Group header 6 mm, detail 5 mm, group footer 6 mm, summary 6 mm.
struct Fixture {
    MemoryPipeline data{{"GRUPO", "NOME", "VALOR"}, {}};
    Report r;
    Group* group = nullptr;

    Fixture()
    {
        r.page = PageSetup{100, 60, 5, 5, 5, 5};
        r.pipeline = &data;
        r.printTime = QDateTime(QDate(2026, 3, 5), QTime(14, 7));
        r.pageHeader.define(10, {
            {Label("Cabeçalho"), {}, Arial(8, Bold), Align::Left, 0, 0, 50},
            {System(SystemValue::PageSetDesc), {}, Arial(8), Align::Right, 50, 0, 40},
            {Rule(), {}, {}, Align::Left, 0, 9, 90},
        });
        group = &r.addGroup("grupo", "GRUPO");
        group->header.define(6, {{Field("GRUPO"), {}, Arial(8, Bold), Align::Left, 0, 1, 30}});
        group->footer.define(6, {{Label("Total"), {}, Arial(8), Align::Left, 0, 1, 20},
                                 {Sum("VALOR", "grupo"), "#,0.00;-#,0.00", Arial(8), Align::Right, 60, 1, 30}});
        r.detail.define(5, {{Field("NOME"), {}, Arial(8), Align::Left, 0, 0.5, 30},
                            {Field("VALOR"), "#,0.00;-#,0.00", Arial(8), Align::Right, 60, 0.5, 30}});
        r.summary.define(6, {{Sum("VALOR"), "#,0.00;-#,0.00", Arial(8, Bold), Align::Right, 60, 1, 30}});
        r.pageFooter.define(8, {{System(SystemValue::PrintDateTime), "dd/mm/yyyy h:nn", Arial(8), Align::Left, 0, 1, 30},
                                {System(SystemValue::PageNumber), {}, Arial(8), Align::Right, 60, 1, 30}});
    }
};

// The body texts of a page as "y text", header and footer left out.
QStringList body(const Document& d, int page, double footerTop = 47)
{
    QStringList out;
    for (const Primitive& p : d.pages.at(static_cast<size_t>(page)).primitives)
        if (p.kind == Primitive::Kind::Text && p.y >= mm(15) && p.y < mm(footerTop))
            out << QStringLiteral("%1 %2").arg(toMm(p.y), 0, 'f', 1).arg(p.text);
    return out;
}

// Nothing of the body may reach into the page footer or off the paper.
void expectBodyAboveFooter(const Document& d, Unit footerTop)
{
    for (int i = 0; i < d.pageCount(); ++i)
        for (const Primitive& p : d.pages[static_cast<size_t>(i)].primitives)
            if (p.y < footerTop) {
                EXPECT_LE(p.y + std::max<Unit>(p.h, 0), footerTop) << "page " << i + 1 << ": " << p.text.toStdString();
            }
}

// A page dump written with the text boxes' height as {h8} (Arial 8) and {h8b} (Arial 8
// bold): a text box is as high as its font's line, measured from the fonts installed here.
QString withLineHeights(const char* dump)
{
    auto height = [](const FontSpec& font) {
        TextMetrics& metrics = TextMetrics::instance();
        return QString::number(toMm(metrics.info(metrics.fontId(font)).lineHeight), 'f', 2);
    };
    return QString::fromUtf8(dump)
        .replace(QStringLiteral("{h8b}"), height(Arial(8, Bold)))
        .replace(QStringLiteral("{h8}"), height(Arial(8)));
}

TEST(Layout, GroupsSumsAndPageNumbersAsPrimitives)
{
    Fixture f;
    f.data.setRows({row("A", "Ana", 10), row("A", "Bia", 20.5), row("B", "Caio", 1234.5)});
    const Document d = f.r.generate();
    ASSERT_EQ(d.pageCount(), 2);
    // Group B's header is the last thing that fits page 1; its row goes to page 2,
    // and its footer follows it there. The page footer keeps its place.
    EXPECT_EQ(d.dump(0), withLineHeights(
        "T 5.00 5.00 50.00 {h8b} left 8b \"Cabeçalho\"\n"
        "T 55.00 5.00 40.00 {h8} right 8 \"Página 1 de 2\"\n"
        "L 5.00 14.00 95.00 14.00 0.27\n"
        "T 5.00 16.00 30.00 {h8b} left 8b \"A\"\n"
        "T 5.00 21.50 30.00 {h8} left 8 \"Ana\"\n"
        "T 65.00 21.50 30.00 {h8} right 8 \"10,00\"\n"
        "T 5.00 26.50 30.00 {h8} left 8 \"Bia\"\n"
        "T 65.00 26.50 30.00 {h8} right 8 \"20,50\"\n"
        "T 5.00 32.00 20.00 {h8} left 8 \"Total\"\n"
        "T 65.00 32.00 30.00 {h8} right 8 \"30,50\"\n"
        "T 5.00 38.00 30.00 {h8b} left 8b \"B\"\n"
        "T 5.00 48.00 30.00 {h8} left 8 \"05/03/2026 14:07\"\n"
        "T 65.00 48.00 30.00 {h8} right 8 \"1\""));
    EXPECT_EQ(d.dump(1), withLineHeights(
        "T 5.00 5.00 50.00 {h8b} left 8b \"Cabeçalho\"\n"
        "T 55.00 5.00 40.00 {h8} right 8 \"Página 2 de 2\"\n"
        "L 5.00 14.00 95.00 14.00 0.27\n"
        "T 5.00 15.50 30.00 {h8} left 8 \"Caio\"\n"
        "T 65.00 15.50 30.00 {h8} right 8 \"1.234,50\"\n"
        "T 5.00 21.00 20.00 {h8} left 8 \"Total\"\n"
        "T 65.00 21.00 30.00 {h8} right 8 \"1.234,50\"\n"
        "T 65.00 27.00 30.00 {h8b} right 8b \"1.265,00\"\n"
        "T 5.00 48.00 30.00 {h8} left 8 \"05/03/2026 14:07\"\n"
        "T 65.00 48.00 30.00 {h8} right 8 \"2\""));
    expectBodyAboveFooter(d, mm(47));
}

TEST(Layout, SumsRestartWithTheirGroupAndInnerGroupsBreakWithOuterOnes)
{
    // Outer group on GRUPO, inner on NOME: the inner key repeats across the outer
    // break ("Ana" ends group A and starts group B) and must still restart.
    Fixture f;
    f.r.page = PageSetup{100, 200, 5, 5, 5, 5};
    Group& inner = f.r.addGroup("nome", "NOME");
    inner.footer.define(5, {{Sum("VALOR", "nome"), "0.00", Arial(8), Align::Right, 0, 0, 30},
                            {Sum("VALOR", "grupo"), "0.00", Arial(8), Align::Right, 30, 0, 30},
                            {Sum("VALOR"), "0.00", Arial(8), Align::Right, 60, 0, 30}});
    f.r.detail.visible = false;
    f.data.setRows({row("A", "Ana", 1), row("A", "Ana", 2), row("A", "Bia", 4), row("B", "Bia", 8), row("B", "Bia", 16)});
    const Document d = f.r.generate();
    QStringList footers;
    for (const Primitive& p : d.pages[0].primitives)
        if (p.kind == Primitive::Kind::Text && p.align == Align::Right && p.y > mm(15) && p.y < mm(187))
            footers << p.text;
    // inner sums, outer sums, report sums of each inner footer, then the outer footers and the summary
    EXPECT_EQ(footers, (QStringList{"3,00", "3,00", "3,00", "4,00", "7,00", "7,00", "7,00",
                                    "24,00", "24,00", "31,00", "24,00", "31,00"}));
}

TEST(Layout, NewPagePerGroupStartsEachGroupAtTheTopButNeverLeavesAnEmptyPage)
{
    Fixture f;
    f.group->newPage = true;
    f.data.setRows({row("A", "Ana", 1), row("B", "Bia", 2), row("C", "Caio", 3)});
    const Document d = f.r.generate();
    ASSERT_EQ(d.pageCount(), 3);
    EXPECT_EQ(body(d, 0), (QStringList{"16.0 A", "21.5 Ana", "21.5 1,00", "27.0 Total", "27.0 1,00"}));
    EXPECT_EQ(body(d, 1), (QStringList{"16.0 B", "21.5 Bia", "21.5 2,00", "27.0 Total", "27.0 2,00"}));
    EXPECT_EQ(body(d, 2), (QStringList{"16.0 C", "21.5 Caio", "21.5 3,00", "27.0 Total", "27.0 3,00", "33.0 6,00"}));
}

TEST(Layout, KeepTogetherMovesAGroupThatWouldBeSplitToTheNextPage)
{
    Fixture f;
    f.group->keepTogether = true;
    // A fills 6 + 5 + 6 = 17 mm; B needs 6 + 2 x 5 + 6 = 22 mm and only 15 are left.
    f.data.setRows({row("A", "Ana", 1), row("B", "Bia", 2), row("B", "Bruno", 3)});
    const Document d = f.r.generate();
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_EQ(body(d, 0), (QStringList{"16.0 A", "21.5 Ana", "21.5 1,00", "27.0 Total", "27.0 1,00"}));
    EXPECT_EQ(body(d, 1), (QStringList{"16.0 B", "21.5 Bia", "21.5 2,00", "26.5 Bruno", "26.5 3,00",
                                       "32.0 Total", "32.0 5,00", "38.0 6,00"}));
    // Page numbers of the moved group's pages are still right.
    EXPECT_TRUE(d.dump(1).contains("\"Página 2 de 2\""));
    expectBodyAboveFooter(d, mm(47));
}

TEST(Layout, KeepTogetherSplitsAGroupLargerThanAPage)
{
    Fixture f;
    f.group->keepTogether = true;
    std::vector<QVariantList> rows{row("A", "Ana", 1)};
    for (int i = 0; i < 12; ++i) rows.push_back(row("B", QStringLiteral("N%1").arg(i), 1));
    f.data.setRows(rows);
    const Document d = f.r.generate();
    // B (6 + 60 + 6 mm) cannot fit any page: it starts on a fresh page and runs on.
    ASSERT_EQ(d.pageCount(), 4);
    EXPECT_EQ(body(d, 1).first(), QStringLiteral("16.0 B"));
    int names = 0;
    for (int p = 0; p < d.pageCount(); ++p)
        for (const QString& t : body(d, p))
            if (t.contains(" N")) ++names;
    EXPECT_EQ(names, 12);
    expectBodyAboveFooter(d, mm(47));
}

TEST(Layout, AWrappingTextStretchesItsBandAndRunsOverPages)
{
    MemoryPipeline data({"ID", "TEXTO"}, {});
    const QString longText = QStringLiteral("palavra ").repeated(12).trimmed();
    data.setRows({{1, QStringLiteral("curto")}, {2, longText}, {3, QStringLiteral("fim")}});
    Report r;
    r.page = PageSetup{100, 60, 5, 5, 5, 5};
    r.pipeline = &data;
    r.detail.define(4, {{Field("ID"), {}, Arial(8), Align::Right, 0, 0, 8},
                        {Memo("TEXTO"), {}, Arial(8), Align::Left, 10, 0, 20}});
    const Document d = r.generate();
    ASSERT_EQ(d.pageCount(), 1);
    QStringList lines;
    Unit lastY = 0;
    for (const Primitive& p : d.pages[0].primitives) {
        if (p.x != mm(15)) continue;
        EXPECT_GT(p.y, lastY - 1);
        lastY = p.y;
        lines << p.text;
        // every line fits the width, words are never cut
        EXPECT_LE(TextMetrics::instance().width(TextMetrics::instance().fontId(Arial(8)), p.text), mm(20));
    }
    ASSERT_GT(lines.size(), 4);
    EXPECT_EQ(lines.first(), QStringLiteral("curto"));
    EXPECT_EQ(lines.last(), QStringLiteral("fim"));
    EXPECT_EQ(lines.mid(1, lines.size() - 2).join(' '), longText);
    // The third row starts right below the stretched second one.
    const auto& info = TextMetrics::instance().info(TextMetrics::instance().fontId(Arial(8)));
    const Unit secondTop = mm(5 + 4);
    const Unit stretched = static_cast<Unit>(lines.size() - 3) * info.lineSpacing + info.lineHeight;
    EXPECT_EQ(d.pages[0].primitives.back().y, secondTop + stretched);

    // A text longer than a whole page goes on to the next pages.
    data.setRows({{1, QStringLiteral("palavra ").repeated(80).trimmed()}});
    const Document tall = r.generate();
    EXPECT_GE(tall.pageCount(), 2);
    int words = 0;
    for (const Page& p : tall.pages)
        for (const Primitive& pr : p.primitives) {
            EXPECT_LE(pr.y + pr.h, mm(55));
            words += pr.text.count(QStringLiteral("palavra"));
        }
    EXPECT_EQ(words, 80);
}

TEST(Layout, LeftAlignedFieldValuesAreCutAtTheirBoxLabelsAndNumbersAreNot)
{
    MemoryPipeline data({"NOME", "VALOR"}, {{QStringLiteral("Transportadora de Cargas Pesadas Limitada"), 123456789.5}});
    Report r;
    r.page = PageSetup{100, 60, 5, 5, 5, 5};
    r.pipeline = &data;
    r.detail.define(4, {{Field("NOME"), {}, Arial(8), Align::Left, 0, 0, 20},
                        {Field("VALOR"), "#,0.00", Arial(8), Align::Right, 30, 0, 5},
                        {Label("Receita Bruta"), {}, Arial(7, Bold), Align::Left, 40, 0, 10}});
    const Document d = r.generate();
    const auto& prims = d.pages[0].primitives;
    ASSERT_EQ(prims.size(), 3u);
    EXPECT_TRUE(QStringLiteral("Transportadora de Cargas Pesadas Limitada").startsWith(prims[0].text));
    EXPECT_LT(prims[0].text.size(), 30);
    EXPECT_LE(TextMetrics::instance().width(TextMetrics::instance().fontId(Arial(8)), prims[0].text), mm(20));
    EXPECT_EQ(prims[1].text, QStringLiteral("123.456.789,50"));
    EXPECT_EQ(prims[2].text, QStringLiteral("Receita Bruta"));
}

TEST(Layout, CutGivesTheLongestFittingStartAtEachWidthAlsoWhenAskedAgain)
{
    TextMetrics& m = TextMetrics::instance();
    const int font = m.fontId(Arial(8));
    const QString text = QStringLiteral("Transportadora de Cargas Pesadas Limitada");
    // Widths in both orders: a cut remembered for one width must not answer another.
    for (double larguraMm : {20.0, 10.0, 20.0, 5.0, 35.0, 10.0}) {
        SCOPED_TRACE(larguraMm);
        const Unit w = mm(larguraMm);
        const QString inicio = m.cut(font, text, w);
        ASSERT_TRUE(text.startsWith(inicio));
        ASSERT_LT(inicio.size(), text.size());
        EXPECT_LE(m.width(font, inicio), w);
        EXPECT_GT(m.width(font, text.left(inicio.size() + 1)), w);
    }
}

// The trip's bonus: a second pipeline that follows the main one, printed by a
// sub-report in the footer of the main report's group.
struct SubReportFixture : Fixture {
    MemoryPipeline bonus{{"GRUPO", "BONUS"}, {}};
    std::vector<QVariantList> allBonus{{"A", 5.0}, {"A", 7.0}, {"C", 9.0}};
    std::shared_ptr<Report> sub = std::make_shared<Report>();
    double bonusSeen = 0;

    SubReportFixture()
    {
        // Re-filled for the current row of the main pipeline whenever it moves.
        data.setAfterScroll([this] {
            const QString g = data.value(0).toString();
            std::vector<QVariantList> rows;
            for (const auto& b : allBonus)
                if (b.at(0).toString() == g) rows.push_back(b);
            bonus.setRows(rows);
        });
        sub->pipeline = &bonus;
        sub->title.define(4, {{Label("Bônus"), {}, Arial(6, Bold), Align::Left, 0, 0, 20}});
        sub->detail.define(4, {{Field("BONUS"), "#,0.00", Arial(6), Align::Right, 0, 0, 20}});
        sub->detail.beforePrint = [this] { bonusSeen += bonus.number(1); };
        group->footer.add({SubReport("ppSubBonus", sub), {}, {}, Align::Left, 10, 6, 80});
    }
};

TEST(Layout, SubReportInAGroupFooterShowsTheRowsOfThatGroup)
{
    SubReportFixture f;
    f.r.page.height = 120; // body from 15 to 107 mm
    f.data.setRows({row("A", "Ana", 1), row("A", "Bia", 2), row("B", "Caio", 3), row("C", "Duda", 4)});
    const Document d = f.r.generate();
    ASSERT_EQ(d.pageCount(), 1);
    // A's footer (top 31) grows with its bonus rows; B has none, and no title either.
    EXPECT_EQ(body(d, 0, 107), (QStringList{
        "16.0 A", "21.5 Ana", "21.5 1,00", "26.5 Bia", "26.5 2,00",
        "32.0 Total", "32.0 3,00", "37.0 Bônus", "41.0 5,00", "45.0 7,00",
        "50.0 B", "55.5 Caio", "55.5 3,00", "61.0 Total", "61.0 3,00",
        "67.0 C", "72.5 Duda", "72.5 4,00", "78.0 Total", "78.0 4,00", "83.0 Bônus", "87.0 9,00",
        "92.0 10,00"}));
    EXPECT_DOUBLE_EQ(f.bonusSeen, 21.0);
}

TEST(Layout, SubReportContinuesOnTheNextPage)
{
    SubReportFixture f;
    f.allBonus.clear();
    for (int i = 1; i <= 8; ++i) f.allBonus.push_back({"A", double(i)});
    f.data.setRows({row("A", "Ana", 1)});
    const Document d = f.r.generate();
    ASSERT_EQ(d.pageCount(), 2);
    // Page 1: header A, Ana, the footer from 26 with the title at 32 and bonus rows from 36.
    EXPECT_EQ(body(d, 0), (QStringList{"16.0 A", "21.5 Ana", "21.5 1,00", "27.0 Total", "27.0 1,00", "32.0 Bônus",
                                       "36.0 1,00", "40.0 2,00"}));
    EXPECT_EQ(body(d, 1), (QStringList{"15.0 3,00", "19.0 4,00", "23.0 5,00", "27.0 6,00", "31.0 7,00", "35.0 8,00",
                                       "40.0 1,00"}));
    expectBodyAboveFooter(d, mm(47));
}

TEST(Layout, SubReportTitleGoesToTheNextPageWithItsFirstRow)
{
    SubReportFixture f;
    f.data.setRows({row("A", "Ana", 1), row("A", "Bia", 2), row("A", "Caio", 3)});
    const Document d = f.r.generate();
    ASSERT_EQ(d.pageCount(), 2);
    // The footer from 36 fits; its title (42 to 46) would, but its first row would not.
    EXPECT_EQ(body(d, 0), (QStringList{"16.0 A", "21.5 Ana", "21.5 1,00", "26.5 Bia", "26.5 2,00", "31.5 Caio",
                                       "31.5 3,00", "37.0 Total", "37.0 6,00"}));
    EXPECT_EQ(body(d, 1), (QStringList{"15.0 Bônus", "19.0 5,00", "23.0 7,00", "28.0 6,00"}));
    expectBodyAboveFooter(d, mm(47));
}

// A group whose rows run on to another page has its header printed again at the top of
// that page, with the items meant for continuation pages; one that moves whole to the
// next page (kept together) has it once.
TEST(Layout, AGroupRunningOnToAPageHasItsHeaderAgainMarkedAsContinued)
{
    const auto rows = [](int count) {
        std::vector<QVariantList> out;
        for (int i = 0; i < count; ++i) out.push_back(row("B", QStringLiteral("N%1").arg(i), 1));
        return out;
    };
    const struct {
        const char* caso;
        std::function<void(Fixture&)> prepara;
        std::vector<QStringList> paginas;
    } casos[] = {
        {"rows run on",
         [&](Fixture& f) { f.data.setRows(rows(7)); },
         {{"16.0 B", "21.5 N0", "21.5 1,00", "26.5 N1", "26.5 1,00", "31.5 N2", "31.5 1,00", "36.5 N3", "36.5 1,00",
           "41.5 N4", "41.5 1,00"},
          {"16.0 B", "16.0 (cont.)", "21.5 N5", "21.5 1,00", "26.5 N6", "26.5 1,00", "32.0 Total", "32.0 7,00",
           "38.0 7,00"}}},
        {"the footer alone runs on",
         [&](Fixture& f) { f.data.setRows(rows(5)); },
         {{"16.0 B", "21.5 N0", "21.5 1,00", "26.5 N1", "26.5 1,00", "31.5 N2", "31.5 1,00", "36.5 N3", "36.5 1,00",
           "41.5 N4", "41.5 1,00"},
          {"16.0 B", "16.0 (cont.)", "22.0 Total", "22.0 5,00", "28.0 5,00"}}},
        {"the footer takes the last row along",
         [&](Fixture& f) {
             f.group->keepFooterWithLastDetail = true;
             f.data.setRows(rows(5));
         },
         {{"16.0 B", "21.5 N0", "21.5 1,00", "26.5 N1", "26.5 1,00", "31.5 N2", "31.5 1,00", "36.5 N3", "36.5 1,00"},
          {"16.0 B", "16.0 (cont.)", "21.5 N4", "21.5 1,00", "27.0 Total", "27.0 5,00", "33.0 5,00"}}},
        {"a kept group moves whole",
         [&](Fixture& f) {
             f.group->keepTogether = true;
             f.data.setRows({row("A", "Ana", 1), row("B", "Bia", 2), row("B", "Bruno", 3)});
         },
         {{"16.0 A", "21.5 Ana", "21.5 1,00", "27.0 Total", "27.0 1,00"},
          {"16.0 B", "21.5 Bia", "21.5 2,00", "26.5 Bruno", "26.5 3,00", "32.0 Total", "32.0 5,00", "38.0 6,00"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Fixture f;
        f.group->reprintHeader = true;
        f.group->header.add({Label("(cont.)").onlyOnContinuation(), {}, Arial(8), Align::Left, 40, 1, 20});
        c.prepara(f);
        const Document d = f.r.generate();
        ASSERT_EQ(d.pageCount(), static_cast<int>(c.paginas.size()));
        for (int p = 0; p < d.pageCount(); ++p) EXPECT_EQ(body(d, p), c.paginas[static_cast<size_t>(p)]) << p;
        expectBodyAboveFooter(d, mm(47));
    }

    // A sub-report of the group's footer that runs on: the header above its rest.
    SubReportFixture f;
    f.group->reprintHeader = true;
    f.group->header.add({Label("(cont.)").onlyOnContinuation(), {}, Arial(8), Align::Left, 40, 1, 20});
    f.allBonus.clear();
    for (int i = 1; i <= 8; ++i) f.allBonus.push_back({"A", double(i)});
    f.data.setRows({row("A", "Ana", 1)});
    const Document d = f.r.generate();
    ASSERT_EQ(d.pageCount(), 3);
    EXPECT_EQ(body(d, 1), (QStringList{"16.0 A", "16.0 (cont.)", "21.0 3,00", "25.0 4,00", "29.0 5,00", "33.0 6,00",
                                       "37.0 7,00", "41.0 8,00"}));
    EXPECT_EQ(body(d, 2), QStringList{"16.0 1,00"}); // the summary: the group has ended
    expectBodyAboveFooter(d, mm(47));
}

TEST(Layout, EventsHideBandsAndItemsChangeTextsAndHeights)
{
    Fixture f;
    f.r.page.height = 120;
    f.data.setRows({row("A", "Ana", 1), row("A", "Bia", -2), row("B", "Caio", 3)});
    int starts = 0;
    QStringList order;
    f.r.beforePrint = [&] { ++starts; };
    Item& name = *f.r.detail.items[0];
    f.r.detail.beforePrint = [&] {
        // a negative row prints without its name and on a taller line
        const bool negative = f.data.number(QStringLiteral("valor")) < 0;
        name.setVisible(!negative);
        f.r.detail.height = negative ? 9 : 5;
        order << "detail before " + f.data.text(1);
    };
    f.r.detail.afterPrint = [&] { order << "detail after"; };
    f.group->footer.beforePrint = [&] {
        // the footer of B is hidden; A's total label names the group's last row
        f.group->footer.visible = f.data.text(QStringLiteral("GRUPO")) != "B";
        f.group->footer.items[0]->setText("Total " + f.data.text(QStringLiteral("NOME")));
        order << "footer before";
    };
    const Document d = f.r.generate();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(body(d, 0, 107), (QStringList{"16.0 A", "21.5 Ana", "21.5 1,00", "26.5 -2,00",
                                            "36.0 Total Bia", "36.0 -1,00", "42.0 B", "47.5 Caio", "47.5 3,00",
                                            "53.0 2,00"}));
    EXPECT_EQ(order, (QStringList{"detail before Ana", "detail after", "detail before Bia", "detail after",
                                  "footer before", "detail before Caio", "detail after", "footer before"}));
    // A second run starts afresh.
    const Document again = f.r.generate();
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(body(again, 0, 107), body(d, 0, 107));
}

TEST(Layout, GrowingBandTakesTheHeightOfItsContent)
{
    // A header set to height 0 by an event, as the bonus report does, still holds its
    // texts when it grows with them.
    Fixture f;
    f.r.page.height = 120;
    f.group->header.grows = true;
    f.group->header.beforePrint = [&] { f.group->header.height = 0; };
    f.data.setRows({row("A", "Ana", 1)});
    const Document d = f.r.generate();
    const Unit lineHeight = TextMetrics::instance().info(TextMetrics::instance().fontId(Arial(8, Bold))).lineHeight;
    EXPECT_EQ(body(d, 0, 107).at(1), QStringLiteral("%1 Ana").arg(toMm(mm(15) + mm(1) + lineHeight + mm(0.5)), 0, 'f', 1));
}

TEST(Layout, AReportWithoutRowsPrintsItsTitleAndSummary)
{
    Fixture f;
    f.r.title.define(5, {{Label("Título"), {}, Arial(10, Bold), Align::Left, 0, 0, 50}});
    f.r.pageFooter.add({System(SystemValue::PrintDateTime), {}, Arial(8), Align::Left, 0, 4, 30});
    const Document d = f.r.generate();
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(body(d, 0), (QStringList{"15.0 Título", "21.0 0,00"}));
    // a print date without a format: the short date and the time to the minute
    EXPECT_EQ(d.texts(0).last(), QStringLiteral("05/03/2026 14:07"));
}

// A report's first pages stay plain, up to a few megabytes; the pages after them are
// compressed (memory stays flat in the page count). Both kinds read back as laid out.
TEST(Layout, PagesPastTheFirstMegabytesAreCompressedAndReadBackAsLaidOut)
{
    Fixture f;
    // A label of a million characters on every line: about 5 MB of text per page.
    const QString longa = QString(1'000'000, QLatin1Char('x')) + QStringLiteral("ç");
    f.r.detail.add({Label(longa), {}, Arial(8), Align::Left, 0, 0.5, 10});
    std::vector<QVariantList> rows;
    for (int i = 0; i < 14; ++i) rows.push_back(row("A", QStringLiteral("linha %1").arg(i), 1));
    f.data.setRows(rows);
    const Document d = f.r.generate();
    ASSERT_GE(d.pageCount(), 3);
    int linhas = 0;
    QStringList nomes;
    for (int i = 0; i < d.pageCount(); ++i) {
        for (const QString& t : body(d, i))
            if (t.contains(QStringLiteral("linha"))) nomes << t.mid(t.indexOf(QLatin1Char(' ')) + 1);
        for (const Primitive& p : d.pages[static_cast<size_t>(i)].primitives)
            if (p.text.size() == longa.size()) {
                EXPECT_EQ(p.text, longa) << "page " << i + 1;
                ++linhas;
            }
        EXPECT_TRUE(d.pages[static_cast<size_t>(i)].primitives.frozen());
    }
    EXPECT_EQ(linhas, 14);
    ASSERT_EQ(nomes.size(), 14);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(nomes.at(i), QStringLiteral("linha %1").arg(i));
    // The first page is held as it was packed, the last ones compressed.
    EXPECT_GT(d.pages.front().primitives.memoryBytes(), size_t{4'000'000});
    EXPECT_LT(d.pages.back().primitives.memoryBytes(), size_t{200'000});
}

TEST(Layout, ImagesKeepTheirAspectInTheirBox)
{
    Fixture f;
    QImage logo(400, 100, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    f.r.pageHeader.add({Image("ppLogo").tall(8), {}, {}, Align::Left, 0, 0, 40});
    f.r.beforePrint = [&] { f.r.item("ppLogo").image = logo; };
    f.data.setRows({row("A", "Ana", 1)});
    const Document d = f.r.generate();
    ASSERT_EQ(d.images.size(), 1u);
    const QString dump = d.dump(0);
    EXPECT_TRUE(dump.contains("I 5.00 5.00 32.00 8.00")) << dump.toStdString(); // 4:1 in 40 x 8 mm
}

TEST(Layout, DefinitionErrorsAreReported)
{
    Fixture f;
    f.data.setRows({row("A", "Ana", 1)});
    f.r.detail.add({Field("NAO_EXISTE"), {}, Arial(8), Align::Left, 0, 0, 10});
    EXPECT_THROW(f.r.generate(), ReportError);

    Fixture g;
    g.data.setRows({row("A", "Ana", 1)});
    g.r.summary.add({Sum("VALOR", "sem_grupo"), {}, Arial(8), Align::Left, 0, 0, 10});
    EXPECT_THROW(g.r.generate(), ReportError);
    EXPECT_THROW(g.r.item("ppNada"), ReportError);
    EXPECT_THROW(g.r.group(3), ReportError);
}

} // namespace
