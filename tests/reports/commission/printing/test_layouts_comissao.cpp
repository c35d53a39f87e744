// The commission report's two layouts run by the report engine over the real statements
// on a real server: the generator's data for a whole year (what a page looks like, the
// logo, the per-page option) and the hand-checked fixture (every figure as printed,
// read back from the PDF with pdftotext).
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/TextMetrics.h"
#include "reports/commission/LayoutsComissao.h"
#include "reports/commission/RelatorioComissao.h"
#include "tests/support/PdfCompare.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/PdfText.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRectF>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <thread>

namespace {

using comissao::FiltrosComissao;
using comissao::RelatorioComissao;
using report::Document;

// Where a text of a page puts ink: its measured width placed in its box by its alignment.
struct Texto {
    QRectF tinta;
    QString texto;
};

std::vector<Texto> textos(const Document& d, int pagina)
{
    auto& metricas = report::TextMetrics::instance();
    std::vector<Texto> out;
    for (const report::Primitive& p : d.pages.at(static_cast<size_t>(pagina)).primitives) {
        if (p.kind != report::Primitive::Kind::Text || p.text.isEmpty()) continue;
        const double largura = report::toMm(metricas.width(metricas.fontId(d.fonts.at(p.style)), p.text));
        double x = report::toMm(p.x);
        if (p.align == report::Align::Right) x = report::toMm(p.x + p.w) - largura;
        if (p.align == report::Align::Center) x += (report::toMm(p.w) - largura) / 2;
        out.push_back({QRectF(x, report::toMm(p.y), largura, report::toMm(p.h)), p.text});
    }
    return out;
}

// The first line of a page's text, blanks squeezed, that holds a piece (or that begins
// with it); empty when none does.
QString linhaCom(const QString& pagina, const QString& trecho, bool noInicio = false)
{
    for (const QString& linha : pagina.split(QLatin1Char('\n'))) {
        const QString l = linha.simplified();
        if (noInicio ? l.startsWith(trecho) : l.contains(trecho)) return l;
    }
    return {};
}

int contagem(const QString& texto, const QString& trecho) { return static_cast<int>(texto.count(trecho)); }

// A connection registered as Data_Base, with the session's current company set.
class Sessao : public testsupport::Session {
public:
    using Session::Session;
    // Installation settings for connections of the library's own.
    void configuracoes(const QStringList& parametros)
    {
        database().setHandle(nullptr);
        database().setParams(parametros);
        database().setHandle(conn());
    }
    void empresaAtual(int codigo) { exec("CALL korva.pkg_korva__set_empresa(" + std::to_string(codigo) + ")"); }
};

FiltrosComissao periodo(QDate inicio, QDate fim)
{
    FiltrosComissao f;
    f.dataInicio = inicio;
    f.dataFim = fim;
    return f;
}

// Opens the mode's statement (and, analytic, the bonus total) as the print command does.
report::Report& prepara(RelatorioComissao& rel, int modo, const FiltrosComissao& f, bool motoristaPorPagina = false)
{
    EXPECT_TRUE(rel.abreConsulta(modo, f)) << "no rows";
    if (modo == Analitico) rel.preparaAnalitico(f, motoristaPorPagina);
    report::Report& r = rel.relatorio(modo);
    r.printTime = QDateTime(QDate(2024, 4, 2), QTime(8, 5));
    return r;
}

QStringList paginasPdf(report::Report& r, const QString& arquivo)
{
    r.deviceType = report::DeviceType::PDFFile;
    r.outputFile = testsupport::workFile(arquivo);
    r.print();
    return testsupport::pdfPages(r.outputFile);
}

// --- the generator's data -------------------------------------------------------------

class LayoutsGerador : public ::testing::Test {
protected:
    LayoutsGerador() : sessao_(testsupport::database()) { sessao_.empresaAtual(1); }

    Sessao sessao_;
    RelatorioComissao rel_{QStringLiteral("Data_Base")};
    const FiltrosComissao ano_ = periodo(QDate(2024, 1, 1), QDate(2024, 12, 31));
};

TEST_F(LayoutsGerador, AYearOfEitherLayoutPutsNoTextOverAnotherAndStaysOnThePaper)
{
    for (int modo : {Analitico, Sintetico}) {
        SCOPED_TRACE(modo);
        const Document d = prepara(rel_, modo, ano_).generate();
        ASSERT_GT(d.pageCount(), modo == Analitico ? 10 : 0);
        EXPECT_EQ(d.images.size(), 1u) << "the company's logo";
        const double largura = report::toMm(d.paperWidth);
        for (int p = 0; p < d.pageCount(); ++p) {
            const std::vector<Texto> t = textos(d, p);
            for (size_t a = 0; a < t.size(); ++a) {
                EXPECT_GE(t[a].tinta.left(), 0.0) << "page " << p + 1 << ": " << t[a].texto.toStdString();
                EXPECT_LE(t[a].tinta.right(), largura) << "page " << p + 1 << ": " << t[a].texto.toStdString();
                for (size_t b = a + 1; b < t.size(); ++b)
                    EXPECT_FALSE(t[a].tinta.intersects(t[b].tinta))
                        << "page " << p + 1 << ": \"" << t[a].texto.toStdString() << "\" and \""
                        << t[b].texto.toStdString() << "\"";
            }
        }
    }
}

// Over a year, no page of the analytic report opens with a trip's bonus block or with a
// driver's totals: each goes to the next page with the last line above it. And the
// bonus block keeps some room from what follows it.
TEST_F(LayoutsGerador, AYearOfTheAnalyticLayoutOpensEveryPageWithADriversName)
{
    report::Report& r = prepara(rel_, Analitico, ano_);
    const Document d = r.generate();
    ASSERT_GT(d.pageCount(), 10);
    const report::Unit corpo = report::mm(r.page.marginTop + r.pageHeader.height);
    int moved = 0;
    int continued = 0;
    for (int p = 1; p < d.pageCount(); ++p) {
        const auto& prims = d.pages.at(static_cast<size_t>(p)).primitives;
        const auto first = std::find_if(prims.begin(), prims.end(), [&](const report::Primitive& q) {
            return q.y >= corpo && q.kind == report::Primitive::Kind::Text && !q.text.isEmpty();
        });
        if (first == prims.end()) continue;
        EXPECT_NE(first->text, QStringLiteral("Consumo")) << "page " << p + 1 << " opens with a bonus block";
        EXPECT_NE(first->text, QStringLiteral("Gratificação:")) << "page " << p + 1 << " opens with a driver's total";
        // What opens a page: a driver's name, a new driver's or, when his lines run on, his
        // again, marked as continued.
        EXPECT_EQ(first->text, QStringLiteral("Motorista:")) << "page " << p + 1;
        EXPECT_LT(report::toMm(first->x) - r.page.marginLeft, 1.0) << "page " << p + 1 << ": " << first->text.toStdString();
        const auto continuacao = std::find_if(prims.begin(), prims.end(), [](const report::Primitive& q) {
            return q.text == QStringLiteral("(continuação)");
        });
        if (continuacao != prims.end()) {
            EXPECT_EQ(continuacao->y, first->y) << "page " << p + 1;
            ++continued;
        }
        ++moved;
    }
    EXPECT_GT(moved, 10);
    EXPECT_GT(continued, 5);

    // The gap: every bonus value ends above the next primitive below it on its page (the
    // page footer aside: a block may end where the page's body does).
    const report::Unit rodape = report::mm(r.page.height - r.page.marginBottom - r.pageFooter.height);
    for (int p = 0; p < d.pageCount(); ++p) {
        const auto& prims = d.pages.at(static_cast<size_t>(p)).primitives;
        for (size_t i = 0; i + 1 < prims.size(); ++i) {
            if (prims[i].text != QStringLiteral("Consumo")) continue;
            // The bonus line follows its titles; the next band starts below its bottom.
            const report::Unit blockBottom = prims[i].y + report::mm(3.4 + 2.6 - 0.3);
            for (size_t j = i + 1; j < prims.size(); ++j)
                if (prims[j].y >= blockBottom && prims[j].y < blockBottom + report::mm(0.5) && prims[j].y < rodape)
                    ADD_FAILURE() << "page " << p + 1 << ": \"" << prims[j].text.toStdString()
                                  << "\" touches the bonus block above it";
        }
    }
}

TEST_F(LayoutsGerador, TheLogoIsFetchedOncePerReportAndAMissingOrBrokenOneIsLeftOut)
{
    // Company 3 has no logo: the analytic report prints without one and does not ask again
    // while the window lives, not even once the session's company has one.
    sessao_.empresaAtual(3);
    const FiltrosComissao marco = periodo(QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_TRUE(prepara(rel_, Analitico, marco).generate().images.empty());
    sessao_.empresaAtual(2);
    EXPECT_TRUE(prepara(rel_, Analitico, marco).generate().images.empty());
    // The synthetic report's logo is its own, fetched on its first run, then kept.
    EXPECT_EQ(prepara(rel_, Sintetico, marco).generate().images.size(), 1u);
    sessao_.exec("UPDATE korva_fis.empresa SET logotipo = NULL WHERE codigo_empresa = 2");
    EXPECT_EQ(prepara(rel_, Sintetico, marco).generate().images.size(), 1u);

    // Contents that are no bitmap: no logo, no error.
    sessao_.exec("UPDATE korva_fis.empresa SET logotipo = 'not a bitmap'::bytea WHERE codigo_empresa = 2");
    RelatorioComissao outraJanela(QStringLiteral("Data_Base"));
    Document d;
    EXPECT_NO_THROW(d = prepara(outraJanela, Analitico, marco).generate());
    EXPECT_TRUE(d.images.empty());
    EXPECT_GT(d.pageCount(), 0);
}

TEST_F(LayoutsGerador, TheDocumentBasisLabelFollowsTheChosenBasisInBothLayouts)
{
    struct Caso {
        int modo;
        int base;
        const char* texto;
    };
    for (const Caso& c : {Caso{Analitico, 0, "Documento Base igual CTE"},
                          Caso{Analitico, 1, "Documento Base igual Viagem"},
                          Caso{Sintetico, 0, "Documento Base igual CTE"},
                          Caso{Sintetico, 1, "Documento Base igual Viagem"}}) {
        SCOPED_TRACE(c.texto);
        FiltrosComissao f = periodo(QDate(2024, 3, 1), QDate(2024, 3, 31));
        f.filtroDocumento = c.base;
        const QStringList paginas = paginasPdf(prepara(rel_, c.modo, f), QStringLiteral("base.pdf"));
        ASSERT_FALSE(paginas.isEmpty());
        for (const QString& pagina : paginas) {
            EXPECT_EQ(contagem(pagina, QString::fromUtf8(c.texto)), 1);
            EXPECT_FALSE(pagina.contains(QStringLiteral("Filtrado por Data CTe")));
        }
    }
}

TEST_F(LayoutsGerador, OneDriverPerPageStartsEveryDriverOnANewPageAndOnlyWithTheOption)
{
    // A month: drivers short enough that, without the option, two share a page.
    const FiltrosComissao marco = periodo(QDate(2024, 3, 1), QDate(2024, 3, 31));
    auto cabecalhosPorPagina = [&](bool porPagina) {
        std::vector<int> contagens;
        const Document d = prepara(rel_, Analitico, marco, porPagina).generate();
        for (int p = 0; p < d.pageCount(); ++p) {
            const QStringList t = d.texts(p);
            int n = 0;
            for (int i = 0; i < t.size(); ++i) {
                if (!t[i].contains(QStringLiteral("CNH:"))) continue;
                // A driver's line repeated on a page his lines run on to (the line above the
                // licence's) is not a new driver.
                if (i > 0 && t[i - 1].contains(QStringLiteral("(continuação)"))) continue;
                ++n;
                // With the option a driver's header ("Motorista:", then "CNH:") is the first
                // thing under the column titles.
                if (porPagina) {
                    EXPECT_TRUE(t[i - 2].contains(QStringLiteral("Peso Bruto"))) << t[i].toStdString();
                }
            }
            contagens.push_back(n);
        }
        return contagens;
    };
    const std::vector<int> com = cabecalhosPorPagina(true);
    const std::vector<int> sem = cabecalhosPorPagina(false);
    EXPECT_EQ(*std::max_element(com.begin(), com.end()), 1);
    EXPECT_GT(*std::max_element(sem.begin(), sem.end()), 1);
    // Every driver once either way, on more pages with the option.
    EXPECT_EQ(std::accumulate(com.begin(), com.end(), 0), std::accumulate(sem.begin(), sem.end(), 0));
    EXPECT_GT(com.size(), sem.size());
}

// --- the hand-checked fixture (March 2024) ---------------------------------------------

class LayoutsFixture : public ::testing::Test {
protected:
    LayoutsFixture() : banco_(testsupport::database("comissao_schema", {"tests/reports/commission/fixtures/comissao.sql"})), sessao_(banco_) {}

    QStringList imprime(int modo, const FiltrosComissao& f, const QString& arquivo)
    {
        return paginasPdf(prepara(rel_, modo, f), arquivo);
    }

    const testsupport::TestDb& banco_;
    Sessao sessao_;
    RelatorioComissao rel_{QStringLiteral("Data_Base")};
    const FiltrosComissao marco_ = periodo(QDate(2024, 3, 1), QDate(2024, 3, 31));
};

TEST_F(LayoutsFixture, AnalyticReportPrintsEveryFigureOfTheMonth)
{
    const QStringList paginas = imprime(Analitico, marco_, QStringLiteral("analitico.pdf"));
    ASSERT_EQ(paginas.size(), 2);
    const QString tudo = paginas.join(QLatin1Char('\n'));
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QString& p = paginas[i];
        EXPECT_EQ(linhaCom(p, QStringLiteral("Relatório")), QStringLiteral("Relatório de Faturamento Liquido para Comissão (Analítico)"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("Empresa:")), QStringLiteral("Empresa: 0 - Todas Documento Base igual CTE"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("Período:")), QStringLiteral("Período: 01/03/2024 à 31/03/2024 - Por Emissão"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("Cliente:")), QStringLiteral("Cliente: 0 - Todos"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("Viagem:")), QStringLiteral("Viagem: 0 - TODOS"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("CTe:")), QStringLiteral("CTe: 0 - TODOS"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("Veículo:")), QStringLiteral("Veículo: 0 - Todos"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("TRA072")), QStringLiteral("TRA072"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("Prestação")),
                  QStringLiteral("Prestação Emissão Data Saída Chegada Viagem Documento Veículo Origem Expedidor Destino "
                                 "Recebedor Produto Peso Bruto Peso Liq. Receita Bruta Dedução % Comissão"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("Usuário:")),
                  QStringLiteral("Usuário: POSTGRES Emissão: 02/04/2024 8:05 Página %1 de 2").arg(i + 1));
    }

    // Lines of Ana's first trip: dates without their time, weights with three decimals,
    // money with two; the fall-backs of the party names; a missing net weight prints blank.
    EXPECT_EQ(linhaCom(tudo, QStringLiteral("5001")),
              QStringLiteral("05/03/2024 04/03/2024 04/03/2024 08/03/2024 10 5001 ABC-1234 Cachoeiro de Itapemi "
                             "REMETENTE ALFA LTDA Vitória/ES DESTINATARIO BETA SA SOJA EM GRAOS 30.000,000 29.850,500 "
                             "1.200,00 12,50 10,00 100,00"));
    EXPECT_EQ(linhaCom(tudo, QStringLiteral("5002")),
              QStringLiteral("06/03/2024 04/03/2024 04/03/2024 08/03/2024 10 5002 ABC-1234 Vitória/ES EXPEDIDOR GAMA LTDA "
                             "Serra/ RECEBEDOR DELTA ME MILHO 25.000,000 25.000,000 900,00 0,00 9,50 76,00"));
    EXPECT_EQ(linhaCom(tudo, QStringLiteral("5010")),
              QStringLiteral("16/03/2024 15/03/2024 15/03/2024 18/03/2024 11 5010 GHI1J23 Cachoeiro de Itapemi "
                             "REMETENTE ALFA LTDA Cachoeiro de Itapemi/ RECEBEDOR DELTA ME FARELO DE SOJA 0,000 610,00 "
                             "0,00 12,00 66,67"));
    EXPECT_EQ(linhaCom(tudo, QStringLiteral("Motorista: 5 - ANA")),
              QStringLiteral("Motorista: 5 - ANA BASE CNH: 01234567890 Data Validade: 30/06/2025"));

    // The bonus under each trip that has one (trip 10 of Ana: consumption, average
    // bonus, net billing, bonus); seven trips have one, Iris's trip 90 (bonus 0.00) not.
    EXPECT_EQ(contagem(tudo, QStringLiteral("Valor Gratificação")), 7);
    EXPECT_EQ(linhaCom(tudo, QStringLiteral("9.000,00")), QStringLiteral("35,50 % 2,50 % 9.000,00 225,00"));
    const QString depoisDe5901 = tudo.mid(tudo.indexOf(QStringLiteral("5901"))).section(QLatin1Char('\n'), 1, 2);
    EXPECT_FALSE(depoisDe5901.contains(QStringLiteral("Consumo"))) << depoisDe5901.toStdString();

    // Each driver's totals: the bonus printed under the driver's trips, then weights,
    // freight, deduction, the driver's percentage and commission.
    const struct {
        const char* motorista;
        const char* totais;
    } motoristas[] = {
        {"16 - BRUNO", "0,00 2.000,000 1.980,000 350,00 0,00 0,00 30,00"},
        {"27 - CARLA", "100,00 2.000,000 1.980,000 1.200,00 5,00 10,00 120,00"},
        {"38 - DIRCEU", "0,00 1.000,000 990,000 100,00 0,00 10,00 10,00"},
        {"49 - EDSON", "0,00 3.000,000 2.970,000 1.800,50 0,00 10,03 185,55"},
        {"5 - ANA", "225,00 55.000,000 54.850,500 2.710,00 12,50 10,30 242,67"},
        {"60 - FABIO", "150,00 2.000,000 1.980,000 1.000,00 4,00 9,70 97,00"},
        {"71 - GILDA", "180,00 2.000,000 1.980,000 600,00 0,00 10,00 60,00"},
        {"82 - HELIO", "0,00 3.000,000 2.970,000 450,00 0,00 10,00 45,00"},
        {"93 - IRIS", "55,55 2.000,000 1.980,000 300,00 0,00 11,33 34,00"},
    };
    const QRegularExpression totais(QStringLiteral("^[0-9.,]+ [0-9.,]+ [0-9.,]+ [0-9.,]+ [0-9.,]+ [0-9.,]+ [0-9.,]+$"));
    QStringList linhasDeTotais;
    for (const QString& linha : tudo.split(QLatin1Char('\n')))
        if (totais.match(linha.simplified()).hasMatch()) linhasDeTotais << linha.simplified();
    QStringList esperadas;
    for (const auto& m : motoristas) esperadas << QString::fromUtf8(m.totais);
    EXPECT_EQ(linhasDeTotais, esperadas);

    // The grand totals: the bonus from its own statement (780,55) counts trip 82, which
    // pays no commission, so it is more than the drivers' 710,55.
    EXPECT_EQ(linhaCom(paginas[1], QStringLiteral("TOTAL "), true),
              QStringLiteral("TOTAL Gratificação: 780,55 72.000,00 71.680,50 8.510,50 21,50 824,22"));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("TOTAL")));
}

// May 2024: Kleber's CT-e with several trip-order lines. Every line prints with its own
// freight and weights; the CT-e's commission, base and deduction once, on its first line.
TEST_F(LayoutsFixture, ACteWithSeveralTripOrderLinesPrintsEveryLineAndItsMoneyOnce)
{
    const FiltrosComissao maio = periodo(QDate(2024, 5, 1), QDate(2024, 5, 31));
    const QStringList analitico = imprime(Analitico, maio, QStringLiteral("linhas.pdf"));
    ASSERT_EQ(analitico.size(), 1);
    const QString& p = analitico[0];
    // Per document: gross and net weight, freight, deduction, percentage, commission.
    QStringList figuras;
    for (const QString& linha : p.split(QLatin1Char('\n'))) {
        const QStringList t = linha.simplified().split(QLatin1Char(' '));
        if (t.size() > 6 && t[5].startsWith(QLatin1String("650"))) figuras << t[5] + QLatin1Char(' ') + t.mid(t.size() - 6).join(QLatin1Char(' '));
    }
    EXPECT_EQ(figuras, QStringList({
                           "6501 20.000,000 19.900,000 700,00 10,00 10,00 100,00",
                           "6501 10.000,000 10.000,000 300,00 0,00 10,00 0,00",
                           "6502 5.000,000 5.000,000 500,50 0,00 10,00 50,05",
                           "6502 6.000,000 6.000,000 0,00 0,00 10,00 0,00",
                           "6503 10.000,000 9.950,000 500,00 9,00 10,00 90,00",
                           "6503 4.000,000 3.980,000 200,00 0,00 10,00 0,00",
                           "6503 4.000,000 3.980,000 200,00 0,00 10,00 0,00",
                       }));
    // The driver's totals (trip 150's bonus; 240,05 / 2.400,50 = 10 %) and the report's.
    EXPECT_EQ(linhaCom(p, QStringLiteral("60,00 "), true), QStringLiteral("60,00 59.000,000 58.810,000 2.400,50 19,00 10,00 240,05"));
    EXPECT_EQ(linhaCom(p, QStringLiteral("TOTAL "), true),
              QStringLiteral("TOTAL Gratificação: 60,00 59.000,00 58.810,00 2.400,50 19,00 240,05"));

    const QStringList sintetico = imprime(Sintetico, maio, QStringLiteral("linhas-sintetico.pdf"));
    ASSERT_EQ(sintetico.size(), 1);
    // trips (the seven lines are on two), freight, deductions, base, commission, both trips'
    // net billing, bonus
    EXPECT_EQ(linhaCom(sintetico[0], QStringLiteral("115 - KLEBER")),
              QStringLiteral("115 - KLEBER LINHAS 2 2.400,50 19,00 2.400,50 240,05 5.000,00 60,00"));
    EXPECT_EQ(linhaCom(sintetico[0], QStringLiteral("Total "), true),
              QStringLiteral("Total 2 2.400,50 19,00 2.400,50 240,05 5.000,00 60,00"));
}

TEST_F(LayoutsFixture, EachRunReadsTheTripsBonusAfresh)
{
    // Only trip 91: the second run begins on the trip the first one ended on.
    FiltrosComissao iris = marco_;
    iris.viagem = 91;
    QStringList paginas = imprime(Analitico, iris, QStringLiteral("iris.pdf"));
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(linhaCom(paginas[0], QStringLiteral("2.000,00")), QStringLiteral("31,25 % 2,78 % 2.000,00 55,55"));
    // The bonus of the trip changes on the server between two runs of the same window
    // (undone at the end, for the other tests of this process).
    sessao_.exec("BEGIN");
    const std::unique_ptr<Sessao, void (*)(Sessao*)> desfaz(&sessao_, [](Sessao* s) { s->exec("ROLLBACK"); });
    sessao_.exec("UPDATE korva_fis.cte_viagem SET valor_gratificacao_media = 66.66 WHERE id_cte_viagem = 91");
    paginas = imprime(Analitico, iris, QStringLiteral("iris.pdf"));
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(linhaCom(paginas[0], QStringLiteral("2.000,00")), QStringLiteral("31,25 % 2,78 % 2.000,00 66,66"));
    // The driver's bonus total follows.
    EXPECT_EQ(linhaCom(paginas[0], QStringLiteral("66,66 "), true), QStringLiteral("66,66 1.000,000 990,000 200,00 0,00 12,00 24,00"));
}

// The overall bonus total runs on a second connection when the installation settings
// allow one; inside a transaction of the report's connection, or when the second
// connection fails, it runs on the report's connection. The summary prints the same.
TEST_F(LayoutsFixture, TheBonusTotalRunsOnASecondConnectionOnlyWhenItSeesWhatTheReportSees)
{
    auto totalImpresso = [&](RelatorioComissao& rel) {
        const QStringList paginas = paginasPdf(prepara(rel, Analitico, marco_), QStringLiteral("total.pdf"));
        return linhaCom(paginas.value(paginas.size() - 1), QStringLiteral("TOTAL Gratificação:"), true).section(' ', 0, 2);
    };
    const QString servidor = QStringLiteral("SERVER NAME=") + QString::fromStdString(banco_.conninfo);
    sessao_.configuracoes({servidor});
    {
        RelatorioComissao rel(QStringLiteral("Data_Base"));
        EXPECT_EQ(totalImpresso(rel), QStringLiteral("TOTAL Gratificação: 780,55"));
        EXPECT_TRUE(rel.totalEmParalelo());
        // A change the report's session has not committed: another session would not see it.
        sessao_.exec("BEGIN");
        const std::unique_ptr<Sessao, void (*)(Sessao*)> desfaz(&sessao_, [](Sessao* s) { s->exec("ROLLBACK"); });
        sessao_.exec("UPDATE korva_fis.cte_viagem SET valor_gratificacao_media = 66.66 WHERE id_cte_viagem = 91");
        EXPECT_EQ(totalImpresso(rel), QStringLiteral("TOTAL Gratificação: 791,66"));
        EXPECT_FALSE(rel.totalEmParalelo());
    }
    // Settings naming a database that does not exist: the total is read on the report's
    // connection.
    sessao_.configuracoes({QStringLiteral("SERVER NAME=dbname=nao_existe_18b")});
    {
        RelatorioComissao rel(QStringLiteral("Data_Base"));
        EXPECT_EQ(totalImpresso(rel), QStringLiteral("TOTAL Gratificação: 780,55"));
        EXPECT_FALSE(rel.totalEmParalelo());
    }
    sessao_.configuracoes({});
}

// A report that ends before its summary (cancelled, failed) stops the bonus total still
// running on the second connection with a cancel request instead of waiting for it; that
// connection serves the next report.
TEST_F(LayoutsFixture, AReportEndedBeforeItsSummaryStopsTheBonusTotalOnTheServer)
{
    sessao_.configuracoes({QStringLiteral("SERVER NAME=") + QString::fromStdString(banco_.conninfo)});
    const auto semConfiguracoes = qScopeGuard([&] { sessao_.configuracoes({}); });
    PGconn* outra = testsupport::connect(banco_);
    const auto fim = qScopeGuard([&] { PQfinish(outra); });
    auto esperando = [&] {
        testsupport::exec(outra, "select pg_stat_clear_snapshot()");
        PGresult* r = PQexec(outra, "select count(*) from pg_stat_activity where datname = current_database() "
                                    "and state = 'active' and wait_event_type = 'Lock'");
        const bool sim = std::string(PQgetvalue(r, 0, 0)) != "0";
        PQclear(r);
        return sim;
    };
    RelatorioComissao rel(QStringLiteral("Data_Base"));
    // Another session holds a table the total reads, for four seconds: the total waits
    // on the server. (The total does not need the lines' statement: started here by
    // preparaAnalitico alone, as when the lines were read before the table was taken.)
    auto cadeadoPor4s = [&] {
        PGconn* cadeado = testsupport::connect(banco_);
        testsupport::exec(cadeado, "begin; lock table korva_fis.cte_motorista in access exclusive mode");
        return std::thread([cadeado] {
            std::this_thread::sleep_for(std::chrono::seconds(4));
            testsupport::exec(cadeado, "rollback");
            PQfinish(cadeado);
        });
    };
    std::thread solta = cadeadoPor4s();
    auto espera = qScopeGuard([&] { solta.join(); });
    rel.preparaAnalitico(marco_, false);
    ASSERT_TRUE(rel.totalEmParalelo());
    ASSERT_TRUE(QTest::qWaitFor(esperando, 3000)) << "the total never reached the lock";
    QElapsedTimer relogio;
    relogio.start();
    rel.fecha();
    EXPECT_LT(relogio.elapsed(), 1000);
    EXPECT_FALSE(esperando());
    solta.join();
    espera.dismiss();

    // The analytic statement starts the total beside it; when the statement fails (its
    // time runs out while the table is held) the total is stopped too, nothing is left
    // waiting on the server, and the report's connection is unchanged.
    solta = cadeadoPor4s();
    auto esperaDeNovo = qScopeGuard([&] { solta.join(); });
    sessao_.exec("set statement_timeout = 700");
    relogio.restart();
    EXPECT_THROW(rel.abreConsulta(Analitico, marco_), std::exception);
    EXPECT_LT(relogio.elapsed(), 2000);
    EXPECT_FALSE(esperando());
    sessao_.exec("reset statement_timeout");
    solta.join();
    esperaDeNovo.dismiss();

    const QStringList paginas = paginasPdf(prepara(rel, Analitico, marco_), QStringLiteral("depois.pdf"));
    EXPECT_TRUE(rel.totalEmParalelo());
    EXPECT_EQ(linhaCom(paginas.value(paginas.size() - 1), QStringLiteral("TOTAL Gratificação:"), true).section(' ', 0, 2),
              QStringLiteral("TOTAL Gratificação: 780,55"));
}

TEST_F(LayoutsFixture, HeadersDescribeEveryFilter)
{
    FiltrosComissao um = marco_;
    um.empresa = 1;
    um.cliente = 1;
    um.motorista = 5;
    um.veiculo = 501;
    um.cte = 101;
    um.viagem = 10;
    for (int modo : {Analitico, Sintetico}) {
        SCOPED_TRACE(modo);
        const QStringList paginas = imprime(modo, um, QStringLiteral("filtros.pdf"));
        ASSERT_EQ(paginas.size(), 1);
        const QString& p = paginas[0];
        EXPECT_EQ(linhaCom(p, QStringLiteral("Empresa:")),
                  QStringLiteral("Empresa: 01 - TRANSPORTES ALFA LTDA Documento Base igual CTE"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("Cliente:")), QStringLiteral("Cliente: 1 - REMETENTE ALFA LTDA"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("Viagem:")), QStringLiteral("Viagem: 10 - 5 - ANA BASE"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("CTe:")), QStringLiteral("CTe: 101"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("Motorista: 5 - 5")), QStringLiteral("Motorista: 5 - 5 - ANA BASE"));
        EXPECT_EQ(linhaCom(p, QStringLiteral("Veículo:")), QStringLiteral("Veículo: 501 - CAVALO SCANIA R440"));
    }
}

TEST_F(LayoutsFixture, SyntheticReportPrintsALinePerDriverAndCompanyAndTheTotals)
{
    const QStringList paginas = imprime(Sintetico, marco_, QStringLiteral("sintetico.pdf"));
    ASSERT_EQ(paginas.size(), 1);
    const QString& p = paginas[0];
    EXPECT_EQ(linhaCom(p, QStringLiteral("Relatório")), QStringLiteral("Relatório de Faturamento Liquido para Comissão (Sintético)"));
    EXPECT_EQ(linhaCom(p, QStringLiteral("Viagem:")), QStringLiteral("Viagem: 0 - Todos"));
    EXPECT_EQ(linhaCom(p, QStringLiteral("CTe:")), QStringLiteral("CTe: 0 - Todos"));
    EXPECT_EQ(linhaCom(p, QStringLiteral("Número de Viagens")),
              QStringLiteral("Motorista Número de Viagens Receita Bruta Deduções Base Cálculo Total Comissão "
                             "Faturamento Líquido Gratificação Média"));
    QStringList corpo;
    for (const QString& linha : p.split(QLatin1Char('\n')))
        if (QRegularExpression(QStringLiteral("^[0-9]+ - ")).match(linha.simplified()).hasMatch()) corpo << linha.simplified();
    // driver, trips (each once however many CT-e it has), freight, deductions, base,
    // commission, net billing, average bonus; Carla once per company.
    EXPECT_EQ(corpo, QStringList({
                         "16 - BRUNO ZERO 1 350,00 0,00 0,00 30,00 1.500,00 0,00",
                         "27 - CARLA DUAS EMPRESAS 1 500,00 5,00 500,00 50,00 2.000,00 40,00",
                         "27 - CARLA DUAS EMPRESAS 1 700,00 0,00 700,00 70,00 3.000,00 60,00",
                         "38 - DIRCEU DATAS 1 100,00 0,00 100,00 10,00 1.000,00 0,00",
                         "49 - EDSON FRETE 1 1.800,50 0,00 1.850,50 185,55 1.700,00 0,00",
                         "5 - ANA BASE 2 2.710,00 12,50 2.355,55 242,67 13.000,00 225,00",
                         "60 - FABIO VIAGEM 1 1.000,00 4,00 1.000,00 97,00 5.000,00 150,00",
                         "71 - GILDA IGUAIS 2 600,00 0,00 600,00 60,00 6.000,00 180,00",
                         "82 - HELIO EXCLUIDOS 1 450,00 0,00 450,00 45,00 800,00 0,00",
                         "93 - IRIS GRATIFICACAO 2 300,00 0,00 300,00 34,00 3.000,00 55,55",
                     }));
    EXPECT_EQ(linhaCom(p, QStringLiteral("Total "), true),
              QStringLiteral("Total 13 8.510,50 21,50 7.856,05 824,22 37.000,00 710,55"));
    EXPECT_EQ(linhaCom(p, QStringLiteral("Usuário:")), QStringLiteral("Usuário: POSTGRES Emissão: 02/04/2024 8:05 Página 1 de 1"));
}

// Both PDF writers print the month's two layouts alike (the default one is read figure by
// figure above), the analytic one also with a driver per page.
TEST_F(LayoutsFixture, BothPdfWritersPrintTheLayoutsAlike)
{
    for (const auto& [modo, porPagina] : {std::pair{Analitico, false}, std::pair{Analitico, true}, std::pair{Sintetico, false}}) {
        SCOPED_TRACE(modo);
        report::Report& r = prepara(rel_, modo, marco_, porPagina);
        testsupport::expectBothPdfWritersPrintAlike(r.generate(), QStringLiteral("escritores-%1-%2").arg(modo).arg(porPagina),
                                                    r.name);
    }
}

// Written in parts at once and joined into one file, the month's layouts read as written
// in one piece, with either writer.
TEST_F(LayoutsFixture, LayoutsWrittenInPartsReadAsWrittenInOnePiece)
{
    for (const auto& [modo, porPagina] : {std::pair{Analitico, true}, std::pair{Sintetico, false}}) {
        SCOPED_TRACE(modo);
        report::Report& r = prepara(rel_, modo, marco_, porPagina);
        testsupport::expectPartsPrintAsOne(r.generate(), QStringLiteral("partes-%1-%2").arg(modo).arg(porPagina), r.name);
    }
}

// Written while it is laid out (its pages made on other threads as they are finished), the
// month's layouts are the very files written from the whole document: the same bytes, and
// so the same figures and page numbers.
TEST_F(LayoutsFixture, ALayoutWrittenWhileLaidOutIsTheFileWrittenAfterIt)
{
    for (const auto& [modo, porPagina] : {std::pair{Analitico, false}, std::pair{Analitico, true}, std::pair{Sintetico, false}}) {
        SCOPED_TRACE(testing::Message() << modo << (porPagina ? " by driver" : ""));
        const QString depois = testsupport::workFile(QStringLiteral("depois-%1-%2.pdf").arg(modo).arg(porPagina));
        const QString durante = testsupport::workFile(QStringLiteral("durante-%1-%2.pdf").arg(modo).arg(porPagina));
        report::Report& r = prepara(rel_, modo, marco_, porPagina);
        report::writePdf(report::PdfWriter::Direct, r.generate(), depois, r.name);
        report::Report& denovo = prepara(rel_, modo, marco_, porPagina);
        report::layoutToPdf(denovo, durante, denovo.name);
        QFile a(depois), b(durante);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        const QByteArray bytes = b.readAll();
        EXPECT_GT(bytes.size(), 1000);
        EXPECT_TRUE(a.readAll() == bytes);
    }
}

} // namespace
