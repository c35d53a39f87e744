// The bonus report's statements on a real server, through the Oracle dialect, over the
// hand-checked fixture fixtures/bonus.sql (March 2024). Every expected figure was worked out
// from the fixture's rows.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "reports/bonus/ConsultasBonus.h"
#include "reports/bonus/RelatorioBonus.h"
#include "tests/support/FormasOriginais.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using bonus::FiltrosBonus;

const char* const kFixture = "tests/reports/bonus/fixtures/bonus.sql";

// A value as the test compares it: money with two decimals, anything else as the server
// wrote it, null as "null".
QString valor(const db::Query& q, const char* coluna)
{
    static const QStringList kDinheiro = {"VALOR_FRETE", "FATURAMENTO_BRUTO", "FATURAMENTO_MOTORISTA",
                                          "FATURAMENTO_BRUTO_GERAL", "TOTAL_FRETE", "VLR_GRATIFICACAO",
                                          "VALOR_GRATIFICACAO"};
    const QString nome = QString::fromLatin1(coluna);
    const db::Field* f = q.findField(nome);
    if (!f) return QStringLiteral("<no column %1>").arg(nome);
    if (f->isNull()) return QStringLiteral("null");
    return kDinheiro.contains(nome) ? QString::number(f->asFloat(), 'f', 2) : f->rawText();
}

QStringList linhas(db::Query& q, std::initializer_list<const char*> colunas)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList l;
        for (const char* c : colunas) l << valor(q, c);
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

FiltrosBonus marco()
{
    FiltrosBonus f;
    f.dataInicio = QDate(2024, 3, 1);
    f.dataFim = QDate(2024, 3, 31);
    return f;
}

class ConsultasBonus : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = std::make_unique<testsupport::Session>(testsupport::database("comissao_schema", {kFixture}));
    }
    void TearDown() override
    {
        session_.reset();
    }

    std::unique_ptr<db::Query> abre(const QStringList& texto, const FiltrosBonus& f)
    {
        auto q = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        q->setSql(texto);
        bonus::vinculaFiltros(*q, f);
        q->open();
        return q;
    }
    std::unique_ptr<db::Query> analitico(const FiltrosBonus& f) { return abre(bonus::textoRelatorio(), f); }
    std::unique_ptr<db::Query> sintetico(const FiltrosBonus& f) { return abre(bonus::textoRelatorioSintetico(), f); }

    std::unique_ptr<testsupport::Session> session_;
};

TEST_F(ConsultasBonus, AnalyticListsEveryCountedCteWithItsDriversGrossBilling)
{
    auto q = analitico(marco());
    QStringList nomes;
    for (const QString& n : q->fieldNames()) nomes << n.toUpper();
    EXPECT_EQ(nomes, QStringList({"ID_APURACAO_GRATIFICACAO", "QUEBRA", "DATA_INICIAL", "DATA_FINAL", "CODIGO_EMPRESA",
                                  "RAZAO_EMPRESA", "CLIENTE_CODIGO", "CLIENTE_NOME", "CODIGO_MOTORISTA",
                                  "EMISSAO_VIAGEM", "CHEGADA_VIAGEM", "DATA_EMISSAO", "DATA_SAIDA", "ID_CTE_VIAGEM",
                                  "NUMERO_DOCUMENTO", "PRODUTO", "CODIGO_VEICULO", "ID_CTE", "EXPEDIDOR",
                                  "RECEBEDOR", "NUMERO_PLACA", "DESCRICAO_VEICULO", "FATURAMENTO_BRUTO",
                                  "VALOR_GRATIFICACAO", "VALOR_FRETE", "ORIGEM", "DESTINO", "DATA_PRESTACAO_SERVICO",
                                  "ID_CATEGORIA_META", "DESC_CATEGORIA_META", "ID_APURACAO_GRATIFICAMOTORISTA",
                                  "NOME_MOTORISTA", "MOTORISTA", "CNH",
                                  "DATA_VALIDADE_CNH", "USUARIO", "LINHA", "VLR_GRATIFICACAO",
                                  "FATURAMENTO_BRUTO_GERAL", "FATURAMENTO_MOTORISTA"}));

    // Assessment 3003 starts before March: never listed, although its CT-e is inside it.
    // 3002 ends in the afternoon of the 31st: inside. The cancelled 3106 is listed. 3109's
    // tractor (category 71) is chosen over the trailer entered first. The driver's gross
    // billing is that of the assessment: Antonio 5000 in 3001 and 4000 in 3002.
    // assessment | break | driver | CT-e | plate | vehicle's category | line's category |
    //   freight | line's gross billing | driver's gross billing | overall
    EXPECT_EQ(linhas(*q, {"ID_APURACAO_GRATIFICACAO", "QUEBRA", "CODIGO_MOTORISTA", "ID_CTE", "NUMERO_PLACA",
                          "ID_CATEGORIA_META", "DESC_CATEGORIA_META", "VALOR_FRETE", "FATURAMENTO_BRUTO",
                          "FATURAMENTO_MOTORISTA", "FATURAMENTO_BRUTO_GERAL"}),
              QStringList({
                  "3001|3001-311|311|3101|GAM-0001|71|CARRETA|2000.00|5000.00|5000.00|17500.00",
                  "3001|3001-311|311|3102|GAM-0001|71|CARRETA|1000.00|5000.00|5000.00|17500.00",
                  "3001|3001-311|311|3103|GAM-0001|71|CARRETA|2000.00|5000.00|5000.00|17500.00",
                  "3001|3001-312|312|3104|GAM-0004|71|CARRETA|3000.00|3000.00|5000.00|17500.00",
                  "3001|3001-312|312|3105|GAM-0002|72|TRUCK|1200.00|2000.00|5000.00|17500.00",
                  "3001|3001-312|312|3106|GAM-0002|72|TRUCK|800.00|2000.00|5000.00|17500.00",
                  "3001|3001-313|313|3107|GAM-0002|72|TRUCK|1000.00|1000.00|1000.00|17500.00",
                  "3002|3002-311|311|3108|GAM-0001|71|CARRETA|2500.00|4000.00|4000.00|17500.00",
                  "3002|3002-311|311|3109|GAM-0004|71|CARRETA|1500.00|4000.00|4000.00|17500.00",
                  "3004|3004-314|314|3111|GAM-0002|72|TRUCK|2500.00|2500.00|2500.00|17500.00",
              }));
    q->first();
    EXPECT_EQ(valor(*q, "NOME_MOTORISTA"), QStringLiteral("311 - ANTONIO DUAS APURACOES"));
    EXPECT_EQ(valor(*q, "MOTORISTA"), QStringLiteral("ANTONIO DUAS APURACOES"));
    EXPECT_EQ(valor(*q, "RAZAO_EMPRESA"), QStringLiteral("GAMA TRANSPORTES LTDA"));
    EXPECT_EQ(valor(*q, "ORIGEM"), QStringLiteral("Linhares/ES"));
    EXPECT_EQ(valor(*q, "CNH"), QStringLiteral("31100000001"));
}

// Which row of an assessment line carries its bonus is the server's choice; what the
// layouts sum must not depend on it. Antonio's line of category 71 in 3001 and the one
// in 3002 both count (270.00), in the analytic statement as in the synthetic one.
TEST_F(ConsultasBonus, EachAssessmentLinesBonusCountsOnceInBothStatements)
{
    struct Soma {
        double valor = 0;
        int linhasComValor = 0;
    };
    auto somas = [](db::Query& q, const char* coluna) {
        std::map<QString, Soma> porLinha;
        for (q.first(); !q.eof(); q.next()) {
            Soma& s = porLinha[valor(q, "ID_APURACAO_GRATIFICACAO") + QLatin1Char('|') + valor(q, "CODIGO_MOTORISTA")
                               + QLatin1Char('|') + valor(q, "ID_CATEGORIA_META")];
            const double v = q.fieldByName(QString::fromLatin1(coluna)).asFloat();
            s.valor += v;
            if (v != 0) ++s.linhasComValor;
        }
        std::map<QString, QString> out;
        for (const auto& [chave, s] : porLinha) {
            EXPECT_LE(s.linhasComValor, 1) << chave.toStdString() << " carries its value on several rows";
            out[chave] = QString::number(s.valor, 'f', 2);
        }
        return out;
    };
    const std::map<QString, QString> esperado = {
        {"3001|311|71", "150.00"}, {"3001|312|71", "90.00"}, {"3001|312|72", "40.00"},
        {"3001|313|72", "0.00"},   {"3002|311|71", "120.00"}, {"3004|314|72", "75.00"},
    };
    auto a = analitico(marco());
    EXPECT_EQ(somas(*a, "VLR_GRATIFICACAO"), esperado);
    auto s = sintetico(marco());
    EXPECT_EQ(somas(*s, "VLR_GRATIFICACAO"), esperado);
    // The synthetic gross billing: each line's, once.
    EXPECT_EQ(somas(*s, "FATURAMENTO_BRUTO"),
              (std::map<QString, QString>{{"3001|311|71", "5000.00"}, {"3001|312|71", "3000.00"},
                                          {"3001|312|72", "2000.00"}, {"3001|313|72", "1000.00"},
                                          {"3002|311|71", "4000.00"}, {"3004|314|72", "2500.00"}}));
}

// Fabio's CARRETA line counted a CT-e that ran on a truck: the rows of his two lines share
// the truck's category. Numbered by category, one line's bonus would count twice or not at
// all; numbered by line, 90.00 and 20.00 count once each, whichever rows carry them.
TEST_F(ConsultasBonus, ALineWithCteOnVehiclesOfAnotherCategoryCountsItsBonusOnce)
{
    FiltrosBonus abril;
    abril.dataInicio = QDate(2024, 4, 1);
    abril.dataFim = QDate(2024, 4, 30);
    auto a = analitico(abril);
    std::map<QString, double> porLinha;
    std::map<QString, int> linhasComValor;
    double total = 0;
    for (a->first(); !a->eof(); a->next()) {
        const double v = a->fieldByName(QStringLiteral("VLR_GRATIFICACAO")).asFloat();
        const QString linha = valor(*a, "ID_APURACAO_GRATIFICAMOTORISTA");
        porLinha[linha] += v;
        if (v != 0) ++linhasComValor[linha];
        total += v;
    }
    EXPECT_EQ(porLinha, (std::map<QString, double>{{"30051", 90.0}, {"30052", 20.0}}));
    EXPECT_EQ(linhasComValor, (std::map<QString, int>{{"30051", 1}, {"30052", 1}}));
    EXPECT_EQ(QString::number(total, 'f', 2), QStringLiteral("110.00"));

    auto s = sintetico(abril);
    double gratificacao = 0;
    double bruto = 0;
    for (s->first(); !s->eof(); s->next()) {
        gratificacao += s->fieldByName(QStringLiteral("VLR_GRATIFICACAO")).asFloat();
        bruto += s->fieldByName(QStringLiteral("FATURAMENTO_BRUTO")).asFloat();
    }
    EXPECT_EQ(QString::number(gratificacao, 'f', 2), QStringLiteral("110.00"));
    EXPECT_EQ(QString::number(bruto, 'f', 2), QStringLiteral("4000.00"));
}

// Which row of an assessment line shows its gross billing and bonus (and so, in the
// synthetic report, which plate prints them) is decided by the statements, not by the
// server's plan. Gustavo's line in May ran on GAM-0004 first (trip 3112), then on GAM-0001,
// whose vehicle sorts first: grouping by sorting gave the values to GAM-0001 and grouping by
// hashing to GAM-0004. CT-e 3118 ran on two tractors: its lower vehicle line, GAM-0004.
TEST_F(ConsultasBonus, TheRowThatCarriesALinesValuesDoesNotDependOnTheServersPlan)
{
    FiltrosBonus maio;
    maio.dataInicio = QDate(2024, 5, 1);
    maio.dataFim = QDate(2024, 5, 31);
    const struct {
        const char* plano;
        const char* ajustes;
    } planos[] = {
        {"the server's choice", ""},
        {"grouping and numbering by sorting", "SET enable_hashagg = off"},
        {"grouping by hashing", "SET enable_sort = off; SET enable_incremental_sort = off"},
        {"no hash joins", "SET enable_hashjoin = off; SET enable_mergejoin = off"},
    };
    for (const auto& p : planos) {
        SCOPED_TRACE(p.plano);
        session_->exec("RESET ALL");
        if (*p.ajustes) session_->exec(p.ajustes);
        auto s = sintetico(maio);
        // driver | plate | trips | freight | gross billing | bonus
        EXPECT_EQ(linhas(*s, {"CODIGO_MOTORISTA", "NUMERO_PLACA", "QTD_VIAGEM", "TOTAL_FRETE", "FATURAMENTO_BRUTO",
                              "VLR_GRATIFICACAO"}),
                  QStringList({"317|GAM-0001|1|2000.00|0.00|0.00", "317|GAM-0004|3|4400.00|6400.00|192.00"}));
        auto a = analitico(maio);
        // CT-e | plate | row in its line | bonus
        EXPECT_EQ(linhas(*a, {"ID_CTE", "NUMERO_PLACA", "LINHA", "VLR_GRATIFICACAO"}),
                  QStringList({"3115|GAM-0004|1|192.00", "3116|GAM-0001|2|0.00", "3117|GAM-0004|3|0.00",
                               "3118|GAM-0004|4|0.00"}));
    }
    session_->exec("RESET ALL");
}

TEST_F(ConsultasBonus, TheFiltersChooseAssessmentsWhollyInsideThePeriod)
{
    struct Caso {
        const char* caso;
        FiltrosBonus filtros;
        QStringList apuracoesMotoristas; // QUEBRA of the rows, each once, in order
    };
    auto com = [](std::function<void(FiltrosBonus&)> muda) {
        FiltrosBonus f = marco();
        muda(f);
        return f;
    };
    const Caso casos[] = {
        {"all companies", marco(), {"3001-311", "3001-312", "3001-313", "3002-311", "3004-314"}},
        {"company 31", com([](FiltrosBonus& f) { f.empresa = 31; }), {"3001-311", "3001-312", "3001-313", "3002-311"}},
        {"company 32", com([](FiltrosBonus& f) { f.empresa = 32; }), {"3004-314"}},
        {"one driver", com([](FiltrosBonus& f) { f.motorista = 311; }), {"3001-311", "3002-311"}},
        {"one assessment", com([](FiltrosBonus& f) { f.apuracao = 3002; }), {"3002-311"}},
        {"the period ends a day early", com([](FiltrosBonus& f) { f.dataFim = QDate(2024, 3, 30); }),
         {"3001-311", "3001-312", "3001-313"}},
        {"the period starts on the 25th of February", com([](FiltrosBonus& f) { f.dataInicio = QDate(2024, 2, 25); }),
         {"3001-311", "3001-312", "3001-313", "3002-311", "3003-315", "3004-314"}},
        {"an assessment of another period", com([](FiltrosBonus& f) { f.apuracao = 3003; }), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        auto q = analitico(c.filtros);
        QStringList quebras = linhas(*q, {"QUEBRA"});
        quebras.removeDuplicates();
        EXPECT_EQ(quebras, c.apuracoesMotoristas);
        auto s = sintetico(c.filtros);
        QStringList sint = linhas(*s, {"ID_APURACAO_GRATIFICACAO", "CODIGO_MOTORISTA"});
        sint.removeDuplicates();
        QStringList esperado;
        for (QString qb : c.apuracoesMotoristas) esperado << qb.replace(QLatin1Char('-'), QLatin1Char('|'));
        EXPECT_EQ(sint, esperado);
    }
}

TEST_F(ConsultasBonus, SyntheticGivesALinePerPlateWithItsNeighbours)
{
    auto q = sintetico(marco());
    QStringList nomes;
    for (const QString& n : q->fieldNames()) nomes << n.toUpper();
    EXPECT_EQ(nomes, QStringList({"USUARIO", "NUMERO_PLACA", "NOME_MOTORISTA", "ID_CATEGORIA_META", "CODIGO_MOTORISTA",
                                  "MOTORISTA", "ANTERIOR_CODIGO_MOTORISTA", "PROXIMO_CODIGO_MOTORISTA",
                                  "DESC_CATEGORIA_META", "QTD_VIAGEM", "TOTAL_FRETE", "FATURAMENTO_BRUTO",
                                  "VLR_GRATIFICACAO", "ANTERIOR_APURACAO", "ID_APURACAO_GRATIFICACAO",
                                  "PROXIMO_APURACAO", "DATA_INICIAL", "DATA_FINAL"}));
    // The neighbours follow the rows' order (assessment, driver's name, category, driver's
    // code, plate): Antonio's two plates in 3002 in plate order.
    EXPECT_EQ(linhas(*q, {"ID_APURACAO_GRATIFICACAO", "CODIGO_MOTORISTA", "ID_CATEGORIA_META",
                          "ANTERIOR_CODIGO_MOTORISTA", "PROXIMO_CODIGO_MOTORISTA", "ANTERIOR_APURACAO",
                          "PROXIMO_APURACAO"}),
              QStringList({
                  "3001|311|71|null|312|null|3001",
                  "3001|312|71|311|312|3001|3001",
                  "3001|312|72|312|313|3001|3001",
                  "3001|313|72|312|311|3001|3002",
                  "3002|311|71|313|311|3001|3002",
                  "3002|311|71|311|314|3002|3004",
                  "3004|314|72|311|null|3002|null",
              }));
    const QStringList porPlaca = linhas(*q, {"ID_APURACAO_GRATIFICACAO", "CODIGO_MOTORISTA", "DESC_CATEGORIA_META",
                                             "NUMERO_PLACA", "QTD_VIAGEM", "TOTAL_FRETE"});
    EXPECT_EQ(porPlaca, QStringList({
                            // Trips, not CT-e: Antonio's three on two trips, Beatriz's two on one.
                            "3001|311|CARRETA|GAM-0001|2|5000.00",
                            "3001|312|CARRETA|GAM-0004|1|3000.00",
                            "3001|312|TRUCK|GAM-0002|1|2000.00",
                            "3001|313|TRUCK|GAM-0002|1|1000.00",
                            "3002|311|CARRETA|GAM-0001|1|2500.00",
                            "3002|311|CARRETA|GAM-0004|1|1500.00",
                            "3004|314|TRUCK|GAM-0002|1|2500.00",
                        }));
}

// The statements write the CT-e's vehicle and the cities in another form than the ERP's text
// (tests/support/FormasOriginais.h). With the ERP's text put back they give the same rows,
// over the figures' fixture and fixtures/formas.sql (June: missing and unregistered cities,
// a city without state, tractors and other vehicles entered in every order, a CT-e without
// vehicle), under filters that change which assessments, drivers and CT-e come.
TEST(ConsultasBonusFormas, BothStatementsGiveTheRowsOfTheErpsOwnText)
{
    testsupport::Session sessao(
        testsupport::database("comissao_schema", {kFixture, "tests/reports/bonus/fixtures/formas.sql"}));
    const auto abre = [](const QStringList& texto, const FiltrosBonus& f) {
        auto q = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        q->setSql(texto);
        bonus::vinculaFiltros(*q, f);
        q->open();
        return q;
    };
    const auto periodo = [](int mes, int ultimo, std::function<void(FiltrosBonus&)> muda = {}) {
        FiltrosBonus f;
        f.dataInicio = QDate(2024, mes, 1);
        f.dataFim = QDate(2024, mes, ultimo);
        if (muda) muda(f);
        return f;
    };
    const struct {
        const char* nome;
        FiltrosBonus filtros;
    } casos[] = {
        {"March, all companies", periodo(3, 31)},
        {"March, company 32", periodo(3, 31, [](FiltrosBonus& f) { f.empresa = 32; })},
        {"March, driver 311", periodo(3, 31, [](FiltrosBonus& f) { f.motorista = 311; })},
        {"March, assessment 3002", periodo(3, 31, [](FiltrosBonus& f) { f.apuracao = 3002; })},
        {"February to May", [] { FiltrosBonus f; f.dataInicio = QDate(2024, 2, 1); f.dataFim = QDate(2024, 5, 31); return f; }()},
        {"June", periodo(6, 30)},
        {"June, driver 318", periodo(6, 30, [](FiltrosBonus& f) { f.motorista = 318; })},
    };
    const struct {
        const char* nome;
        QStringList (*texto)();
        int blocos; // the synthetic statement selects no city
    } consultas[] = {
        {"analytic", bonus::textoRelatorio, 5},
        {"synthetic", bonus::textoRelatorioSintetico, 1},
    };
    for (const auto& consulta : consultas) {
        int trocas = 0;
        const QStringList original = testsupport::comFormasOriginaisBonus(consulta.texto(), trocas);
        EXPECT_EQ(trocas, consulta.blocos) << consulta.nome;
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(consulta.nome) + ", " + c.nome);
            auto atual = abre(consulta.texto(), c.filtros);
            auto erp = abre(original, c.filtros);
            const QStringList linhasAtuais = testsupport::linhasOrdenadas(*atual);
            EXPECT_FALSE(linhasAtuais.isEmpty());
            EXPECT_EQ(linhasAtuais, testsupport::linhasOrdenadas(*erp));
        }
    }

    // June as both forms give it: the tractor, else the lowest line; no city, or one never
    // registered, prints nothing; CT-e 3204 has no vehicle and is not listed. (The rows of
    // GAM-0003, a vehicle of the TRUCK category, come after the CARRETA ones.)
    auto junho = abre(bonus::textoRelatorio(), periodo(6, 30));
    EXPECT_EQ(linhas(*junho, {"ID_CTE", "NUMERO_PLACA", "ORIGEM", "DESTINO"}),
              QStringList({"3201|GAM-0001|null|Colatina/ES", "3203|GAM-0004|Linhares/ES|Colatina/ES",
                           "3205|GAM-0001|Colatina/ES|Linhares/ES", "3202|GAM-0003|null|Sem Estado/",
                           "3206|GAM-0003|Colatina/ES|Linhares/ES"}));
}

TEST(CabecalhoBonus, HeaderLabelsOfBothPrintCommands)
{
    bonus::TextosFiltros t{QStringLiteral("( 31) GAMA TRANSPORTES LTDA"), QStringLiteral("01/03/2024"),
                           QStringLiteral("31/03/2024"), 0, QStringLiteral("0"), 0, QStringLiteral("0"),
                           QStringLiteral("<Todos>")};
    bonus::Cabecalho c = bonus::cabecalhoDaComissao(t);
    EXPECT_EQ(c.empresa, QStringLiteral("( 31) GAMA TRANSPORTES LTDA"));
    EXPECT_EQ(c.periodo, QStringLiteral("01/03/2024 à 31/03/2024"));
    EXPECT_EQ(c.apuracao, QStringLiteral("0 - <Todas>"));
    EXPECT_EQ(c.motorista, QStringLiteral("0 - <Todos>"));
    EXPECT_EQ(bonus::cabecalhoProprio(t).motorista, QStringLiteral("0 - <Todos>"));

    // A description left over in the label: the commission path prints it, the own path
    // does not for driver 0.
    t.descricaoMotorista = QStringLiteral("ANTIGO");
    EXPECT_EQ(bonus::cabecalhoDaComissao(t).motorista, QStringLiteral("0 - ANTIGO"));
    EXPECT_EQ(bonus::cabecalhoProprio(t).motorista, QStringLiteral("0 - <Todos>"));

    t.apuracao = 3002;
    t.textoApuracao = QStringLiteral("3.002");
    t.motorista = 311;
    t.textoMotorista = QStringLiteral("311");
    t.descricaoMotorista = QStringLiteral("ANTONIO DUAS APURACOES");
    for (const bonus::Cabecalho& h : {bonus::cabecalhoDaComissao(t), bonus::cabecalhoProprio(t)}) {
        EXPECT_EQ(h.apuracao, QStringLiteral("3.002"));
        EXPECT_EQ(h.motorista, QStringLiteral("311 - ANTONIO DUAS APURACOES"));
    }
}

} // namespace
