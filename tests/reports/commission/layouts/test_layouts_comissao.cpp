// The commission report's two layouts run by the report engine over the real statements
// on a real server: the generator's data for a whole year (what a page looks like, the
// logo, the per-page option) and the hand-checked fixture (every figure as printed,
// read back from the PDF with pdftotext).
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/TextMetrics.h"
#include "reports/commission/LayoutsComissao.h"
#include "reports/commission/RelatorioComissao.h"
#include "tests/platform/report/QtPrinters.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestDatabase.h"

#include <QRectF>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <memory>
#include <numeric>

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

int contagem(const QString& texto, const QString& trecho) { return static_cast<int>(texto.count(trecho)); }

// A connection registered as Data_Base, with the session's current company set.
class Sessao {
public:
    explicit Sessao(const testsupport::TestDb& banco) : conn_(testsupport::connect(banco))
    {
        database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"), db::Dialect::Oracle);
        database_->setHandle(conn_);
    }
    ~Sessao()
    {
        database_.reset();
        PQfinish(conn_);
    }
    void empresaAtual(int codigo) { exec("CALL korva.pkg_korva__set_empresa(" + std::to_string(codigo) + ")"); }
    void exec(const std::string& sql) { testsupport::exec(conn_, sql); }

private:
    PGconn* conn_;
    std::unique_ptr<db::Database> database_;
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
    if (modo == comissao::Analitico) rel.preparaAnalitico(f, motoristaPorPagina);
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
    for (int modo : {comissao::Analitico, comissao::Sintetico}) {
        SCOPED_TRACE(modo);
        const Document d = prepara(rel_, modo, ano_).generate();
        ASSERT_GT(d.pageCount(), modo == comissao::Analitico ? 10 : 0);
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

TEST_F(LayoutsGerador, TheLogoIsFetchedOncePerReportAndAMissingOrBrokenOneIsLeftOut)
{
    // Company 3 has no logo: the analytic report prints without one and does not ask again
    // while the window lives, not even once the session's company has one.
    sessao_.empresaAtual(3);
    const FiltrosComissao marco = periodo(QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_TRUE(prepara(rel_, comissao::Analitico, marco).generate().images.empty());
    sessao_.empresaAtual(2);
    EXPECT_TRUE(prepara(rel_, comissao::Analitico, marco).generate().images.empty());
    // The synthetic report's logo is its own, fetched on its first run, then kept.
    EXPECT_EQ(prepara(rel_, comissao::Sintetico, marco).generate().images.size(), 1u);
    sessao_.exec("UPDATE korva_fis.empresa SET logotipo = NULL WHERE codigo_empresa = 2");
    EXPECT_EQ(prepara(rel_, comissao::Sintetico, marco).generate().images.size(), 1u);

    // Contents that are no bitmap: no logo, no error.
    sessao_.exec("UPDATE korva_fis.empresa SET logotipo = 'not a bitmap'::bytea WHERE codigo_empresa = 2");
    RelatorioComissao outraJanela(QStringLiteral("Data_Base"));
    Document d;
    EXPECT_NO_THROW(d = prepara(outraJanela, comissao::Analitico, marco).generate());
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
    for (const Caso& c : {Caso{comissao::Analitico, 0, "Documento Base igual CTE"},
                          Caso{comissao::Analitico, 1, "Documento Base igual Viagem"},
                          Caso{comissao::Sintetico, 0, "Documento Base igual CTE"},
                          Caso{comissao::Sintetico, 1, "Documento Base igual Viagem"}}) {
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
    auto cabecalhosPorPagina = [&](bool porPagina) {
        std::vector<int> contagens;
        const Document d = prepara(rel_, comissao::Analitico, ano_, porPagina).generate();
        for (int p = 0; p < d.pageCount(); ++p) {
            const QStringList t = d.texts(p);
            int n = 0;
            for (int i = 0; i < t.size(); ++i) {
                if (!t[i].contains(QStringLiteral("CNH:"))) continue;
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

} // namespace
