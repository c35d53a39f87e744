// The commission report's statements on a real server, through the Oracle dialect, over
// the hand-checked fixture fixtures/comissao.sql (March 2024). Every expected figure was
// worked out from the fixture's rows; money is compared to the cent as the server's exact
// text, never as floating point.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "reports/commission/ConsultasComissao.h"
#include "reports/commission/GratificacaoViagens.h"
#include "tests/support/FormasOriginais.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

using comissao::FiltrosComissao;

// One column of a compared row: its name and, for numbers, the decimal places to show.
struct Coluna {
    const char* nome;
    int casas = -1; // -1: the server's text as it is
};

// The server's exact text of a number with exactly `casas` decimals. Only zeros are ever
// dropped: a value with more significant decimals keeps its full text, so a stray fraction
// of a cent shows as a mismatch instead of being rounded away.
QString numero(const QString& texto, int casas)
{
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? texto : texto.left(ponto);
    QString fracao = ponto < 0 ? QString() : texto.mid(ponto + 1);
    while (fracao.size() > casas && fracao.endsWith(QLatin1Char('0'))) fracao.chop(1);
    if (fracao.size() > casas) return texto;
    return casas == 0 ? inteira : inteira + QLatin1Char('.') + fracao.leftJustified(casas, QLatin1Char('0'));
}

QString valor(const db::Query& q, const Coluna& c)
{
    const db::Field* f = q.findField(QString::fromLatin1(c.nome));
    if (!f) return QStringLiteral("<no column %1>").arg(QString::fromLatin1(c.nome));
    if (f->isNull()) return QStringLiteral("null");
    return c.casas < 0 ? f->rawText() : numero(f->rawText(), c.casas);
}

QString linha(const db::Query& q, const std::vector<Coluna>& colunas)
{
    QStringList out;
    for (const Coluna& c : colunas) out << valor(q, c);
    return out.join(QLatin1Char('|'));
}

QStringList linhas(db::Query& q, const std::vector<Coluna>& colunas)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next()) out << linha(q, colunas);
    return out;
}

QStringList nomesDosCampos(const db::Query& q)
{
    QStringList out;
    for (const QString& n : q.fieldNames()) out << n.toUpper();
    return out;
}

// March 2024, by CT-e emission date, no other restriction.
FiltrosComissao marco()
{
    FiltrosComissao f;
    f.dataInicio = QDate(2024, 3, 1);
    f.dataFim = QDate(2024, 3, 31);
    return f;
}

// May 2024: only Kleber's CT-e with several trip-order lines.
FiltrosComissao maio()
{
    FiltrosComissao f;
    f.dataInicio = QDate(2024, 5, 1);
    f.dataFim = QDate(2024, 5, 31);
    return f;
}

class ConsultasComissao : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = std::make_unique<testsupport::Session>(
            testsupport::database("comissao_schema", {"tests/reports/commission/fixtures/comissao.sql"}));
    }
    void TearDown() override
    {
        session_.reset();
    }

    std::unique_ptr<db::Query> abre(const QStringList& texto, const FiltrosComissao& f)
    {
        auto q = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        q->setSql(texto);
        comissao::vinculaFiltros(*q, f);
        q->open();
        return q;
    }
    std::unique_ptr<db::Query> analitico(const FiltrosComissao& f) { return abre(comissao::textoRelatorioFaturamento(), f); }
    std::unique_ptr<db::Query> sintetico(const FiltrosComissao& f) { return abre(comissao::textoRelatorioSintetico(), f); }

    QStringList ctes(const FiltrosComissao& f)
    {
        auto q = analitico(f);
        return linhas(*q, {{"ID_CTE"}});
    }

    std::unique_ptr<testsupport::Session> session_;
};

TEST_F(ConsultasComissao, AnalyticListsTheEligibleLinesEachWithItsDriversTotals)
{
    auto q = analitico(marco());
    EXPECT_EQ(nomesDosCampos(*q),
              QStringList({"CODIGO_EMPRESA", "RAZAO_EMPRESA", "CLIENTE_CODIGO", "CLIENTE_NOME", "CODIGO_MOTORISTA",
                           "EMISSAO_VIAGEM", "CHEGADA_VIAGEM", "DATA_EMISSAO", "DATA_SAIDA", "ID_CTE_VIAGEM",
                           "NUMERO_DOCUMENTO", "PRODUTO", "CODIGO_VEICULO", "ID_CTE", "EXPEDIDOR", "RECEBEDOR",
                           "NUMERO_PLACA", "DESCRICAO_VEICULO", "VALOR_FRETE", "COMISSAO_MOTORISTA",
                           "VALOR_COMISSAO_MOTORISTA", "BS_CALCULO_COMISSAO_MOTORISTA", "VALOR_DEDUCAO_MOTORISTA",
                           "PESO_BRUTO", "PESO_LIQUIDO", "ORIGEM", "DESTINO", "DATA_PRESTACAO_SERVICO",
                           "NOME_MOTORISTA", "CNH", "DATA_VALIDADE_CNH", "TOTAL_COMISSAO_MOTORISTA",
                           "TOTAL_BS_COMIS_MOTORISTA", "TOTAL_DEDUCAO_MOTORISTA", "PERCENTUAL_COMISSAO_MOTORISTA",
                           "DESC_PERIODO", "DESC_EMPRESA", "DESC_CLIENTE", "DESC_MOTORISTA", "DESC_VEICULO",
                           "DESC_CTE", "DESC_CTE_VIAGEM", "USUARIO"}));

    // Drivers in the text order of "code - name" (49 before 5). Left out: Helio's cancelled,
    // replaced, vehicle-less, driver-less and trip-less CT-e and those on an open trip or a
    // trip without commission; Dirceu's CT-e issued outside March; Jose, only ever a second
    // driver. 501 has two receivables and one line; company 0 gives Carla one set of totals.
    // CT-e | company | driver | trip | client | freight | commission | base | deduction |
    //   driver's commission, base and deduction totals | driver's percentage
    EXPECT_EQ(linhas(*q, {{"ID_CTE"}, {"CODIGO_EMPRESA"}, {"NOME_MOTORISTA"}, {"ID_CTE_VIAGEM"}, {"CLIENTE_CODIGO"},
                          {"VALOR_FRETE", 2}, {"VALOR_COMISSAO_MOTORISTA", 2}, {"BS_CALCULO_COMISSAO_MOTORISTA", 2},
                          {"VALOR_DEDUCAO_MOTORISTA", 2}, {"TOTAL_COMISSAO_MOTORISTA", 2},
                          {"TOTAL_BS_COMIS_MOTORISTA", 2}, {"TOTAL_DEDUCAO_MOTORISTA", 2},
                          {"PERCENTUAL_COMISSAO_MOTORISTA", 2}}),
              QStringList({
                  "301|1|16 - BRUNO ZERO|30|2|300.00|25.00|0.00|0.00|30.00|0.00|0.00|0.00",
                  "302|1|16 - BRUNO ZERO|30|1|50.00|5.00|0.00|0.00|30.00|0.00|0.00|0.00",
                  "401|1|27 - CARLA DUAS EMPRESAS|40|5|500.00|50.00|500.00|5.00|120.00|1200.00|5.00|10.00",
                  "411|2|27 - CARLA DUAS EMPRESAS|41|0|700.00|70.00|700.00|0.00|120.00|1200.00|5.00|10.00",
                  "201|1|38 - DIRCEU DATAS|20|1|100.00|10.00|100.00|0.00|10.00|100.00|0.00|10.00",
                  "501|1|49 - EDSON FRETE|50|1|1000.50|100.05|1000.50|0.00|185.55|1850.50|0.00|10.03",
                  "502|1|49 - EDSON FRETE|50|1|800.00|80.00|800.00|0.00|185.55|1850.50|0.00|10.03",
                  "503|1|49 - EDSON FRETE|50|1|null|5.50|50.00|0.00|185.55|1850.50|0.00|10.03",
                  "101|1|5 - ANA BASE|10|1|1200.00|100.00|1000.00|12.50|242.67|2355.55|12.50|10.30",
                  "102|1|5 - ANA BASE|10|3|900.00|76.00|800.00|0.00|242.67|2355.55|12.50|10.30",
                  "111|1|5 - ANA BASE|11|4|610.00|66.67|555.55|0.00|242.67|2355.55|12.50|10.30",
                  "601|1|60 - FABIO VIAGEM|60|1|400.00|40.00|400.00|4.00|97.00|1000.00|4.00|9.70",
                  "602|1|60 - FABIO VIAGEM|60|1|600.00|57.00|600.00|0.00|97.00|1000.00|4.00|9.70",
                  "701|12|71 - GILDA IGUAIS|70|1|300.00|30.00|300.00|0.00|60.00|600.00|0.00|10.00",
                  "711|12|71 - GILDA IGUAIS|71|1|300.00|30.00|300.00|0.00|60.00|600.00|0.00|10.00",
                  "805|1|82 - HELIO EXCLUIDOS|80|1|100.00|10.00|100.00|0.00|45.00|450.00|0.00|10.00",
                  "801|1|82 - HELIO EXCLUIDOS|80|1|200.00|20.00|200.00|0.00|45.00|450.00|0.00|10.00",
                  "804|1|82 - HELIO EXCLUIDOS|80|1|150.00|15.00|150.00|0.00|45.00|450.00|0.00|10.00",
                  "901|1|93 - IRIS GRATIFICACAO|90|1|100.00|10.00|100.00|0.00|34.00|300.00|0.00|11.33",
                  "911|1|93 - IRIS GRATIFICACAO|91|1|200.00|24.00|200.00|0.00|34.00|300.00|0.00|11.33",
              }));
}

TEST_F(ConsultasComissao, AnalyticLineValues)
{
    auto q = analitico(marco());
    const std::vector<Coluna> colunas = {
        {"CLIENTE_NOME"}, {"EXPEDIDOR"}, {"RECEBEDOR"}, {"NUMERO_PLACA"}, {"DESCRICAO_VEICULO"}, {"CODIGO_VEICULO"},
        {"ORIGEM"}, {"DESTINO"}, {"PESO_BRUTO", 3}, {"PESO_LIQUIDO", 3}, {"COMISSAO_MOTORISTA", 2},
        {"EMISSAO_VIAGEM"}, {"CHEGADA_VIAGEM"}, {"DATA_EMISSAO"}, {"DATA_SAIDA"}, {"DATA_PRESTACAO_SERVICO"},
        {"PRODUTO"}, {"NUMERO_DOCUMENTO"}, {"CODIGO_MOTORISTA"}, {"RAZAO_EMPRESA"}, {"CNH"}, {"DATA_VALIDADE_CNH"}};
    const struct {
        const char* cte;
        const char* esperado;
    } casos[] = {
        // Sender pays; dispatcher and receiver names fall back to sender and consignee; the
        // tractor ('03') is chosen over the trailer entered before it; Ana, not the second
        // driver entered first with a higher id; the trip's dates without their time.
        {"101", "REMETENTE ALFA LTDA|REMETENTE ALFA LTDA|DESTINATARIO BETA SA|ABC-1234|501 - CAVALO SCANIA R440|501|"
                "Cachoeiro de Itapemi/ES|Vitória/ES|30000.000|29850.500|10.00|2024-03-04 00:00:00|2024-03-08 00:00:00|"
                "2024-03-04 07:45:00|2024-03-04 09:00:00|2024-03-05 10:00:00|SOJA EM GRAOS|5001|5|"
                "TRANSPORTES ALFA LTDA|01234567890|2025-06-30 00:00:00"},
        // Dispatcher pays; a city without state; not weighed on arrival: net weight = loaded.
        {"102", "EXPEDIDOR GAMA LTDA|EXPEDIDOR GAMA LTDA|RECEBEDOR DELTA ME|ABC-1234|501 - CAVALO SCANIA R440|501|"
                "Vitória/ES|Serra/|25000.000|25000.000|9.50|2024-03-04 00:00:00|2024-03-08 00:00:00|"
                "2024-03-04 08:00:00|2024-03-04 09:00:00|2024-03-06 09:15:00|MILHO|5002|5|"
                "TRANSPORTES ALFA LTDA|01234567890|2025-06-30 00:00:00"},
        // Receiver pays; no weights: gross 0, net null.
        {"111", "RECEBEDOR DELTA ME|REMETENTE ALFA LTDA|RECEBEDOR DELTA ME|GHI1J23|503 - TRUCK VW 24280|503|"
                "Cachoeiro de Itapemi/ES|Cachoeiro de Itapemi/ES|0.000|null|12.00|2024-03-15 00:00:00|"
                "2024-03-18 00:00:00|2024-03-15 06:30:00|2024-03-15 07:00:00|2024-03-16 14:00:00|FARELO DE SOJA|5010|5|"
                "TRANSPORTES ALFA LTDA|01234567890|2025-06-30 00:00:00"},
        // Consignee pays; a null percentage reads 0.
        {"301", "DESTINATARIO BETA SA|REMETENTE ALFA LTDA|DESTINATARIO BETA SA|JKL-9012|504 - CAVALO VOLVO FH|504|"
                "Vitória/ES|Vitória/ES|1000.000|990.000|0.00|2024-03-10 00:00:00|2024-03-12 00:00:00|"
                "2024-03-10 10:00:00|2024-03-10 11:00:00|2024-03-11 08:00:00|CAFE|5101|16|"
                "TRANSPORTES ALFA LTDA|11111111111|2024-12-31 00:00:00"},
        // "Other party" pays but none is recorded: client code 0, no name.
        {"411", "null|REMETENTE ALFA LTDA|DESTINATARIO BETA SA|GHI1J23|503 - TRUCK VW 24280|503|"
                "Cachoeiro de Itapemi/ES|Vitória/ES|1000.000|990.000|10.00|2024-03-21 00:00:00|2024-03-22 00:00:00|"
                "2024-03-21 09:00:00|2024-03-21 10:00:00|2024-03-22 08:00:00|SOJA EM GRAOS|7001|27|"
                "BETA LOGÍSTICA S.A.|22222222222|2026-01-15 00:00:00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cte);
        bool achou = false;
        for (q->first(); !q->eof() && !achou; q->next()) {
            if (q->fieldByName(QStringLiteral("ID_CTE")).rawText() != QLatin1String(c.cte)) continue;
            achou = true;
            EXPECT_EQ(linha(*q, colunas), QString::fromUtf8(c.esperado));
        }
        EXPECT_TRUE(achou);
    }
}

TEST_F(ConsultasComissao, DateFiltersOfBothDocumentBases)
{
    // Dirceu's CT-e each fall in March by one date only (fixture). The whole last day is in
    // the period: 201 was issued on the 31st at 09:30, trip 21 on the 31st at 20:15 and trip
    // 23 returned on the 31st at 17:45; the 1st of April at midnight is out (trip 20), and
    // the 1st of March at midnight is in (202's departure) while the 29th of February at
    // 23:59:59 is out (203's).
    const struct {
        int documento;
        int filtro;
        QStringList ctes;
        const char* periodo;
    } casos[] = {
        {0, 0, {"201"}, "01/03/2024 à 31/03/2024 - Por Emissão"},
        {0, 1, {"202"}, "01/03/2024 à 31/03/2024 - Por Saída"},
        {0, 2, {"203"}, "01/03/2024 à 31/03/2024 - Por Prestação Serviço"},
        {0, 3, {"231", "241"}, "01/03/2024 à 31/03/2024 - Por Retorno"},
        {1, 0, {"211"}, "01/03/2024 à 31/03/2024 - Por Emissão"},
        {1, 1, {"221"}, "01/03/2024 à 31/03/2024 - Por Saída"},
        {1, 2, {"206"}, "01/03/2024 à 31/03/2024 - Por Prestação Serviço"},
        {1, 3, {"231", "241"}, "01/03/2024 à 31/03/2024 - Por Retorno"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "documento " << c.documento << ", data " << c.filtro);
        FiltrosComissao f = marco();
        f.motorista = 38;
        f.filtroDocumento = c.documento;
        f.filtroData = c.filtro;
        auto q = analitico(f);
        EXPECT_EQ(linhas(*q, {{"ID_CTE"}}), c.ctes);
        EXPECT_EQ(linhas(*q, {{"DESC_PERIODO"}}), QStringList(c.ctes.size(), QString::fromUtf8(c.periodo)));
        // Data (and so the period's bounds) are the same for the synthetic statement.
        auto s = sintetico(f);
        EXPECT_EQ(linhas(*s, {{"QTD_VIAGEM"}}), QStringList{QString::number(c.ctes.size())});
    }
}

TEST_F(ConsultasComissao, FiltersOfTheWindow)
{
    const struct {
        const char* caso;
        std::function<void(FiltrosComissao&)> ajusta;
        QStringList ctes;
    } casos[] = {
        {"company 1", [](FiltrosComissao& f) { f.empresa = 1; },
         {"301", "302", "401", "201", "501", "502", "503", "101", "102", "111", "601", "602", "805", "801", "804",
          "901", "911"}},
        {"company 2", [](FiltrosComissao& f) { f.empresa = 2; }, {"411"}},
        {"company 12", [](FiltrosComissao& f) { f.empresa = 12; }, {"701", "711"}},
        // The client is the paying party: entity 4 is also 101's receiver, but its sender pays.
        {"client 4, the receiver", [](FiltrosComissao& f) { f.cliente = 4; }, {"111"}},
        {"client 3, the dispatcher", [](FiltrosComissao& f) { f.cliente = 3; }, {"102"}},
        {"client 2, the consignee", [](FiltrosComissao& f) { f.cliente = 2; }, {"301"}},
        {"client 5, the recorded tomador", [](FiltrosComissao& f) { f.cliente = 5; }, {"401"}},
        {"driver 5", [](FiltrosComissao& f) { f.motorista = 5; }, {"101", "102", "111"}},
        {"driver 104, only a second driver", [](FiltrosComissao& f) { f.motorista = 104; }, {}},
        // The vehicle is the CT-e's chosen one: the trailer of 101 never selects it.
        {"vehicle 501", [](FiltrosComissao& f) { f.veiculo = 501; }, {"101", "102"}},
        {"vehicle 502, a trailer", [](FiltrosComissao& f) { f.veiculo = 502; }, {}},
        {"vehicle 503", [](FiltrosComissao& f) { f.veiculo = 503; }, {"401", "411", "111", "701", "711"}},
        {"CT-e 804", [](FiltrosComissao& f) { f.cte = 804; }, {"804"}},
        {"CT-e 803, replaced in its trip", [](FiltrosComissao& f) { f.cte = 803; }, {}},
        {"trip 60", [](FiltrosComissao& f) { f.viagem = 60; }, {"601", "602"}},
        {"trip 82, no commission", [](FiltrosComissao& f) { f.viagem = 82; }, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        FiltrosComissao f = marco();
        c.ajusta(f);
        EXPECT_EQ(ctes(f), c.ctes);
    }
}

TEST_F(ConsultasComissao, FilterDescriptions)
{
    const QString usuario = QString::fromUtf8(PQuser(session_->conn())).toUpper();
    FiltrosComissao todos = marco();
    FiltrosComissao um = marco();
    um.empresa = 1;
    um.cliente = 1;
    um.motorista = 5;
    um.veiculo = 501;
    um.cte = 101;
    um.viagem = 10;
    FiltrosComissao doze = marco();
    doze.empresa = 12;
    doze.filtroData = 3;
    doze.filtroDocumento = 1;
    const std::vector<Coluna> colunas = {{"DESC_PERIODO"}, {"DESC_EMPRESA"}, {"DESC_CLIENTE"}, {"DESC_MOTORISTA"},
                                         {"DESC_VEICULO"}, {"DESC_CTE"}, {"DESC_CTE_VIAGEM"}, {"USUARIO"}};
    const struct {
        const char* caso;
        bool analitico;
        FiltrosComissao filtros;
        const char* esperado;
    } casos[] = {
        {"analytic, no filter", true, todos,
         "01/03/2024 à 31/03/2024 - Por Emissão|0 - Todas|0 - Todos|0 - Todos|0 - Todos|0 - TODOS|0 - TODOS"},
        {"synthetic, no filter", false, todos,
         "01/03/2024 à 31/03/2024 - Por Emissão|0 - Todas|0 - Todos|0 - Todos|0 - Todos|0 - Todos|0 - Todos"},
        // The driver's code is printed twice: NOME_MOTORISTA begins with it.
        {"analytic, every filter", true, um,
         "01/03/2024 à 31/03/2024 - Por Emissão|01 - TRANSPORTES ALFA LTDA|1 - REMETENTE ALFA LTDA|5 - 5 - ANA BASE|"
         "501 - CAVALO SCANIA R440|101|10 - 5 - ANA BASE"},
        {"synthetic, every filter", false, um,
         "01/03/2024 à 31/03/2024 - Por Emissão|01 - TRANSPORTES ALFA LTDA|1 - REMETENTE ALFA LTDA|5 - 5 - ANA BASE|"
         "501 - CAVALO SCANIA R440|101|10 - 5 - ANA BASE"},
        {"analytic, company 12", true, doze,
         "01/03/2024 à 31/03/2024 - Por Retorno|12 - DOZE CARGAS LTDA|0 - Todos|0 - Todos|0 - Todos|0 - TODOS|0 - TODOS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto q = c.analitico ? analitico(c.filtros) : sintetico(c.filtros);
        const QStringList rows = linhas(*q, colunas);
        ASSERT_FALSE(rows.isEmpty());
        for (const QString& r : rows) EXPECT_EQ(r, QString::fromUtf8(c.esperado) + QLatin1Char('|') + usuario);
    }
}

TEST_F(ConsultasComissao, SyntheticSumsEachDriverPerCompany)
{
    auto q = sintetico(marco());
    EXPECT_EQ(nomesDosCampos(*q),
              QStringList({"CODIGO_EMPRESA", "CODIGO_MOTORISTA", "DESC_PERIODO", "DESC_EMPRESA", "DESC_CLIENTE",
                           "DESC_MOTORISTA", "DESC_CTE", "DESC_CTE_VIAGEM", "USUARIO", "DESC_VEICULO", "NOME_MOTORISTA",
                           "QTD_VIAGEM", "TOTAL_FRETE", "TOTAL_COMISSAO", "BASE_COMISSAO_MOTORISTA",
                           "TOTAL_DEDUCAO_MOTORISTA", "FATURAMENTO_LIQUIDO", "GRATIFICACAO_MEDIA"}));
    // Rows come by driver name; Carla's two companies are peers in that order.
    QStringList rows = linhas(*q, {{"NOME_MOTORISTA"}, {"CODIGO_EMPRESA"}, {"CODIGO_MOTORISTA"}, {"QTD_VIAGEM"},
                                   {"TOTAL_FRETE", 2}, {"TOTAL_COMISSAO", 2}, {"BASE_COMISSAO_MOTORISTA", 2},
                                   {"TOTAL_DEDUCAO_MOTORISTA", 2}, {"FATURAMENTO_LIQUIDO", 2},
                                   {"GRATIFICACAO_MEDIA", 2}});
    if (rows.size() > 2 && rows[1] > rows[2]) rows.swapItemsAt(1, 2);
    // name | company | driver | trips | freight | commission | base | deduction |
    //   the trips' net billing and average bonus, each trip once
    EXPECT_EQ(rows, QStringList({
                        // Two CT-e of trip 30: one trip.
                        "16 - BRUNO ZERO|1|16|1|350.00|30.00|0.00|0.00|1500.00|0.00",
                        "27 - CARLA DUAS EMPRESAS|1|27|1|500.00|50.00|500.00|5.00|2000.00|40.00",
                        "27 - CARLA DUAS EMPRESAS|2|27|1|700.00|70.00|700.00|0.00|3000.00|60.00",
                        "38 - DIRCEU DATAS|1|38|1|100.00|10.00|100.00|0.00|1000.00|0.00",
                        // 501's two receivables make one line; 503 has no freight value; all
                        // three on trip 50.
                        "49 - EDSON FRETE|1|49|1|1800.50|185.55|1850.50|0.00|1700.00|0.00",
                        // Trip 10 (two CT-e) and trip 11: two trips, 9000.00 + 4000.00, bonus
                        // 225.00 once.
                        "5 - ANA BASE|1|5|2|2710.00|242.67|2355.55|12.50|13000.00|225.00",
                        // Two CT-e of trip 60 count 1; its billing and bonus enter once.
                        "60 - FABIO VIAGEM|1|60|1|1000.00|97.00|1000.00|4.00|5000.00|150.00",
                        // Trips 70 and 71 have equal billing and bonus: both enter.
                        "71 - GILDA IGUAIS|12|71|2|600.00|60.00|600.00|0.00|6000.00|180.00",
                        // Three listed CT-e, all of trip 80.
                        "82 - HELIO EXCLUIDOS|1|82|1|450.00|45.00|450.00|0.00|800.00|0.00",
                        "93 - IRIS GRATIFICACAO|1|93|2|300.00|34.00|300.00|0.00|3000.00|55.55",
                    }));
}

// A CT-e's commission, base and deduction are the CT-e's own figures: each trip-order line
// prints, but the money enters once, on the CT-e's first listed line.
TEST_F(ConsultasComissao, EachCteMoneyCountsOnceHoweverManyTripOrderLinesItHas)
{
    // 1501: lines of 700.00 and 300.00 (and two receivables, which add no line); 1502: two
    // lines without a value, the receivables' 250.00 + 250.50 = 500.50 once; 1503: a line of
    // 500.00, then two distinct lines of 200.00 with equal values, both kept.
    // Driver totals: commission 100.00 + 50.05 + 90.00 = 240.05, base 1000.00 + 500.50 +
    // 900.00 = 2400.50, deduction 10.00 + 9.00 = 19.00, 240.05 / 2400.50 = 10.00 %.
    const struct {
        const char* caso;
        std::function<void(FiltrosComissao&)> ajusta;
        QStringList linhas;
    } casos[] = {
        {"CT-e basis", [](FiltrosComissao&) {},
         {"1501|150|700.00|20000.000|19900.000|10.00|100.00|1000.00|10.00",
          "1501|150|300.00|10000.000|10000.000|10.00|0.00|0.00|0.00",
          "1502|150|500.50|5000.000|5000.000|10.00|50.05|500.50|0.00",
          "1502|150|0.00|6000.000|6000.000|10.00|0.00|0.00|0.00",
          "1503|151|500.00|10000.000|9950.000|10.00|90.00|900.00|9.00",
          "1503|151|200.00|4000.000|3980.000|10.00|0.00|0.00|0.00",
          "1503|151|200.00|4000.000|3980.000|10.00|0.00|0.00|0.00"}},
        // By the trip-order lines' service dates from the 4th: 1501's first line (the 3rd) is
        // not listed, so its money enters on the line that is.
        {"trip basis, service dates from the 4th",
         [](FiltrosComissao& f) {
             f.filtroDocumento = 1;
             f.filtroData = 2;
             f.dataInicio = QDate(2024, 5, 4);
         },
         {"1501|150|300.00|10000.000|10000.000|10.00|100.00|1000.00|10.00",
          "1502|150|500.50|5000.000|5000.000|10.00|50.05|500.50|0.00",
          "1502|150|0.00|6000.000|6000.000|10.00|0.00|0.00|0.00",
          "1503|151|500.00|10000.000|9950.000|10.00|90.00|900.00|9.00",
          "1503|151|200.00|4000.000|3980.000|10.00|0.00|0.00|0.00",
          "1503|151|200.00|4000.000|3980.000|10.00|0.00|0.00|0.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        FiltrosComissao f = maio();
        c.ajusta(f);
        auto q = analitico(f);
        EXPECT_EQ(linhas(*q, {{"ID_CTE"}, {"ID_CTE_VIAGEM"}, {"VALOR_FRETE", 2}, {"PESO_BRUTO", 3}, {"PESO_LIQUIDO", 3},
                              {"COMISSAO_MOTORISTA", 2}, {"VALOR_COMISSAO_MOTORISTA", 2},
                              {"BS_CALCULO_COMISSAO_MOTORISTA", 2}, {"VALOR_DEDUCAO_MOTORISTA", 2}}),
                  c.linhas);
        EXPECT_EQ(linhas(*q, {{"TOTAL_COMISSAO_MOTORISTA", 2}, {"TOTAL_BS_COMIS_MOTORISTA", 2},
                              {"TOTAL_DEDUCAO_MOTORISTA", 2}, {"PERCENTUAL_COMISSAO_MOTORISTA", 2}}),
                  QStringList(c.linhas.size(), QStringLiteral("240.05|2400.50|19.00|10.00")));
    }

    // One trip: 1503 alone, its three lines, its money once.
    FiltrosComissao viagem = maio();
    viagem.viagem = 151;
    auto q = analitico(viagem);
    EXPECT_EQ(linhas(*q, {{"VALOR_FRETE", 2}, {"VALOR_COMISSAO_MOTORISTA", 2}, {"TOTAL_COMISSAO_MOTORISTA", 2}}),
              QStringList({"500.00|90.00|90.00", "200.00|0.00|90.00", "200.00|0.00|90.00"}));

    // The synthetic row sums the same lines: 7 lines on 2 trips, freight 2400.50; trips 150
    // and 151 each bring their net billing once (3000.00 + 2000.00) and trip 150 its bonus.
    auto s = sintetico(maio());
    EXPECT_EQ(linhas(*s, {{"NOME_MOTORISTA"}, {"QTD_VIAGEM"}, {"TOTAL_FRETE", 2}, {"TOTAL_COMISSAO", 2},
                          {"BASE_COMISSAO_MOTORISTA", 2}, {"TOTAL_DEDUCAO_MOTORISTA", 2}, {"FATURAMENTO_LIQUIDO", 2},
                          {"GRATIFICACAO_MEDIA", 2}}),
              QStringList{"115 - KLEBER LINHAS|2|2400.50|240.05|2400.50|19.00|5000.00|60.00"});
    auto g = abre(comissao::textoTotalGratificacao(), maio());
    EXPECT_EQ(linhas(*g, {{"VALOR_GRATIFICACAO", 2}}), QStringList{"60.00"});
}

// Where a block of lines occurs in a statement, from a line on; -1 when it does not.
qsizetype posicao(const QStringList& texto, const QStringList& bloco, qsizetype desde = 0)
{
    for (qsizetype i = desde; i + bloco.size() <= texto.size(); ++i)
        if (texto.mid(i, bloco.size()) == bloco) return i;
    return -1;
}

// A statement's lines without indentation, a leading SELECT or a trailing comma.
QStringList semRecuo(const QStringList& texto)
{
    QStringList out;
    for (QString l : texto) {
        l = l.trimmed();
        if (l.startsWith(QLatin1String("SELECT "))) l = l.mid(7).trimmed();
        if (l.endsWith(QLatin1Char(','))) l.chop(1);
        out << l;
    }
    return out;
}

TEST(ConsultasComissaoPartes, EachStatementIsMadeOfTheSharedPartsInTheirPlaces)
{
    using comissao::FiltroViagem;
    namespace partes = comissao::partes;
    const struct {
        const char* nome;
        QStringList texto;
        FiltroViagem viagem;
        bool dinheiroDoCte; // selects the CT-e's money
    } consultas[] = {
        {"analytic", comissao::textoRelatorioFaturamento(), FiltroViagem::Comissao, true},
        {"synthetic", comissao::textoRelatorioSintetico(), FiltroViagem::Comissao, true},
        {"bonus total", comissao::textoTotalGratificacao(), FiltroViagem::Gratificacao, false},
    };
    for (const auto& c : consultas) {
        SCOPED_TRACE(c.nome);
        // Branch by CT-e dates, UNION ALL, branch by trip dates, the driver, the client and
        // driver filters: once each, in that order.
        const QStringList ramoCte = partes::fromWhereDoRamo(comissao::kRamoCte, c.viagem);
        const QStringList ramoViagem = partes::fromWhereDoRamo(comissao::kRamoViagem, c.viagem);
        const qsizetype cte = posicao(c.texto, ramoCte);
        ASSERT_GE(cte, 0);
        EXPECT_EQ(posicao(c.texto, ramoCte, cte + 1), -1);
        ASSERT_EQ(c.texto.value(cte + ramoCte.size()).trimmed(), QStringLiteral("UNION ALL"));
        const qsizetype viagem = posicao(c.texto, ramoViagem, cte + ramoCte.size());
        ASSERT_GT(viagem, cte);
        const qsizetype motorista = posicao(c.texto, partes::juncaoMotorista(), viagem);
        EXPECT_EQ(motorista, viagem + ramoViagem.size());
        EXPECT_GT(posicao(c.texto, partes::filtrosClienteMotorista(), motorista), motorista);
        // The other trip condition appears nowhere.
        const FiltroViagem outra =
            c.viagem == FiltroViagem::Comissao ? FiltroViagem::Gratificacao : FiltroViagem::Comissao;
        EXPECT_EQ(posicao(c.texto, partes::fromWhereDoRamo(comissao::kRamoCte, outra)), -1);

        // Each branch selects the CT-e's money with the one shared text: once in the first
        // branch's SELECT list, once in the second's.
        const QStringList normal = semRecuo(c.texto);
        for (const char* coluna : {"VALOR_FRETE", "VALOR_COMISSAO_MOTORISTA", "BS_CALCULO_COMISSAO_MOTORISTA",
                                   "VALOR_DEDUCAO_MOTORISTA"}) {
            SCOPED_TRACE(coluna);
            const QStringList texto = semRecuo(partes::colunaDaLinha(QString::fromLatin1(coluna), comissao::kRamoCte));
            const qsizetype primeira = posicao(normal, texto);
            if (!c.dinheiroDoCte) {
                EXPECT_EQ(primeira, -1);
                continue;
            }
            EXPECT_TRUE(primeira >= 0 && primeira < cte) << primeira;
            const qsizetype segunda = posicao(normal, texto, primeira + 1);
            EXPECT_TRUE(segunda > cte && segunda < viagem) << segunda;
            EXPECT_EQ(posicao(normal, texto, segunda + 1), -1);
        }
    }

    // The service date of the analytic line: the CT-e's in the first branch, the trip-order
    // line's in the second.
    const QStringList analitico = comissao::textoRelatorioFaturamento();
    const qsizetype uniao = analitico.indexOf(QStringLiteral("          UNION ALL"));
    const auto onde = [&](const char* texto) {
        return analitico.indexOf(QRegularExpression(QStringLiteral("^ +") + QRegularExpression::escape(QString::fromLatin1(texto)) + QStringLiteral(",?$")));
    };
    EXPECT_LT(onde("CTE.DATA_PRESTACAO_SERVICO"), uniao);
    EXPECT_GT(onde("VIP.DATA_PRESTACAO_SERVICO"), uniao);
}

TEST_F(ConsultasComissao, BonusTotalCountsEveryEligibleTripWithABonus)
{
    const struct {
        const char* caso;
        std::function<void(FiltrosComissao&)> ajusta;
        const char* total;
    } casos[] = {
        // 225.00 (trip 10) + 40.00 + 60.00 (Carla) + 150.00 (trip 60, two CT-e) + 90.00 + 90.00
        // (Gilda) + 70.00 (trip 82, no commission) + 55.55 (trip 91); the open trip 81's 500.00
        // and the bonus 0.00 of trip 90 stay out.
        {"all", [](FiltrosComissao&) {}, "780.55"},
        {"a trip paying no commission", [](FiltrosComissao& f) { f.motorista = 82; }, "70.00"},
        {"two CT-e of one trip", [](FiltrosComissao& f) { f.motorista = 60; }, "150.00"},
        {"two trips with equal bonus", [](FiltrosComissao& f) { f.motorista = 71; }, "180.00"},
        {"company 2", [](FiltrosComissao& f) { f.empresa = 2; }, "60.00"},
        {"no trip with a bonus", [](FiltrosComissao& f) { f.motorista = 16; }, "null"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        FiltrosComissao f = marco();
        c.ajusta(f);
        auto q = abre(comissao::textoTotalGratificacao(), f);
        EXPECT_EQ(nomesDosCampos(*q), QStringList{"VALOR_GRATIFICACAO"});
        EXPECT_EQ(linhas(*q, {{"VALOR_GRATIFICACAO", 2}}), QStringList{QString::fromUtf8(c.total)});
    }
}

TEST_F(ConsultasComissao, BonusOfTheCurrentTripFollowsEveryMoveOfTheAnalyticQuery)
{
    db::Query gratificacao(QStringLiteral("Data_Base"));
    gratificacao.setSql(comissao::textoGratificacao());
    const std::vector<Coluna> colunas = {{"ID_CTE_VIAGEM"}, {"GRATIFICACAO", 2}, {"FATURAMENTO_LIQUIDO", 2},
                                         {"PERCENTUAL_GRATIFICACAO_MEDIA", 4}, {"PERCENTUAL_CONSUMO", 4}};
    // What the window's after-scroll handler does.
    auto segue = [&](db::Query& relatorio) {
        comissao::vinculaViagem(gratificacao, relatorio);
        gratificacao.open();
    };
    auto atual = [&](const db::Query& relatorio) {
        const QString linhaAtual = relatorio.findField(QStringLiteral("ID_CTE"))->rawText() + QLatin1Char(':');
        return linhaAtual + (gratificacao.isEmpty() ? QStringLiteral("-") : linha(gratificacao, colunas));
    };

    auto q = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    q->setSql(comissao::textoRelatorioFaturamento());
    q->setAfterScroll(segue);
    comissao::vinculaFiltros(*q, marco());
    q->open();
    ASSERT_TRUE(gratificacao.isActive()); // followed the open already
    EXPECT_EQ(nomesDosCampos(gratificacao), QStringList({"PERCENTUAL_CONSUMO", "PERCENTUAL_GRATIFICACAO_MEDIA",
                                                         "FATURAMENTO_LIQUIDO", "GRATIFICACAO", "ID_CTE_VIAGEM"}));
    QStringList passos;
    for (q->first(); !q->eof(); q->next()) passos << atual(*q);
    // Trips without a bonus (null, or 0.00 on trip 90) give no bonus line.
    EXPECT_EQ(passos, QStringList({
                          "301:-", "302:-",
                          "401:40|40.00|2000.00|2.0000|null", "411:41|60.00|3000.00|2.0000|null",
                          "201:-", "501:-", "502:-", "503:-",
                          "101:10|225.00|9000.00|2.5000|35.5000", "102:10|225.00|9000.00|2.5000|35.5000", "111:-",
                          "601:60|150.00|5000.00|3.0000|30.0000", "602:60|150.00|5000.00|3.0000|30.0000",
                          "701:70|90.00|3000.00|3.0000|null", "711:71|90.00|3000.00|3.0000|null",
                          "805:-", "801:-", "804:-",
                          "901:-", "911:91|55.55|2000.00|2.7775|31.2500",
                      }));
    q->moveTo(2);
    EXPECT_EQ(atual(*q), "401:40|40.00|2000.00|2.0000|null");
    q->prior();
    EXPECT_EQ(atual(*q), "302:-");
    q->last();
    EXPECT_EQ(atual(*q), "911:91|55.55|2000.00|2.7775|31.2500");

    // An empty report has no trip: the bonus query is opened for trip 0 and is empty.
    FiltrosComissao nenhum = marco();
    nenhum.motorista = 104;
    comissao::vinculaFiltros(*q, nenhum);
    q->open();
    EXPECT_TRUE(q->isEmpty());
    EXPECT_TRUE(gratificacao.isActive());
    EXPECT_TRUE(gratificacao.isEmpty());
    EXPECT_EQ(gratificacao.param(QStringLiteral("ID_CTE_VIAGEM")).asFloat(), 0.0);
}

// The report reads the bonus of all its trips with one statement: for every line, the
// lines kept for its trip are those the one-trip statement gives.
TEST_F(ConsultasComissao, BonusOfAllTripsReadAtOnceEqualsTheOneTripStatementOnEveryLine)
{
    db::Query umaViagem(QStringLiteral("Data_Base"));
    umaViagem.setSql(comissao::textoGratificacao());
    db::Query todas(QStringLiteral("Data_Base"));
    todas.setSql(comissao::textoGratificacaoViagens());
    comissao::GratificacaoViagens gratificacoes(todas);

    // All of March, and May's lines whose trips have no bonus; a report without lines.
    const std::vector<std::pair<const char*, std::function<void(FiltrosComissao&)>>> casos = {
        {"March", [](FiltrosComissao&) {}},
        {"May", [](FiltrosComissao& f) { f.dataInicio = QDate(2024, 5, 1); f.dataFim = QDate(2024, 5, 31); }},
        {"no line", [](FiltrosComissao& f) { f.motorista = 104; }},
    };
    for (const auto& [caso, ajusta] : casos) {
        SCOPED_TRACE(caso);
        FiltrosComissao f = marco();
        ajusta(f);
        db::Query relatorio(QStringLiteral("Data_Base"));
        relatorio.setSql(comissao::textoRelatorioFaturamento());
        comissao::vinculaFiltros(relatorio, f);
        relatorio.open();
        gratificacoes.carrega(relatorio);
        EXPECT_FALSE(todas.isActive()); // read, then closed
        EXPECT_EQ(gratificacoes.campos().join(',').toUpper().split(','), QStringList({"PERCENTUAL_CONSUMO", "PERCENTUAL_GRATIFICACAO_MEDIA",
                                                      "FATURAMENTO_LIQUIDO", "GRATIFICACAO", "ID_CTE_VIAGEM"}));
        int comGratificacao = 0;
        for (relatorio.first(); !relatorio.eof(); relatorio.next()) {
            comissao::vinculaViagem(umaViagem, relatorio);
            umaViagem.open();
            std::vector<QVariantList> esperadas;
            for (umaViagem.first(); !umaViagem.eof(); umaViagem.next()) {
                QVariantList linha;
                for (int i = 0; i < umaViagem.fieldCount(); ++i) linha << umaViagem.field(i).asVariant();
                esperadas.push_back(linha);
            }
            const db::Field* viagem = relatorio.findField(QStringLiteral("ID_CTE_VIAGEM"));
            EXPECT_EQ(gratificacoes.linhas(viagem->isNull() ? 0.0 : viagem->asFloat()), esperadas)
                << relatorio.fieldByName(QStringLiteral("ID_CTE")).rawText().toStdString();
            comGratificacao += esperadas.empty() ? 0 : 1;
        }
        if (std::string(caso) == "March") {
            EXPECT_EQ(comGratificacao, 9); // the lines of trips 40, 41, 10, 60, 70, 71 and 91
        }
        EXPECT_TRUE(gratificacoes.linhas(12345).empty());
    }
}

} // namespace

// The statements write some of the ERP's conditions in another form for the server's sake
// (tests/support/FormasOriginais.h). With the ERP's text put back they give the same rows,
// under each filter that changes which lines and vehicles come.
TEST_F(ConsultasComissao, EachStatementGivesTheRowsOfTheErpsOwnText)
{
    const auto com = [](FiltrosComissao f, const std::function<void(FiltrosComissao&)>& muda) {
        muda(f);
        return f;
    };
    const struct {
        const char* nome;
        FiltrosComissao filtros;
        bool vazio;
    } casos[] = {
        {"March by CT-e emission", marco(), false},
        {"March by trip return", com(marco(), [](FiltrosComissao& f) { f.filtroDocumento = 1; f.filtroData = 3; }), false},
        {"May, several trip-order lines", maio(), false},
        {"tractor 501 (Ana's 101 also has a trailer)", com(marco(), [](FiltrosComissao& f) { f.veiculo = 501; }), false},
        {"trailer 502: never a CT-e's vehicle", com(marco(), [](FiltrosComissao& f) { f.veiculo = 502; }), true},
        {"truck 503", com(marco(), [](FiltrosComissao& f) { f.veiculo = 503; }), false},
        {"company 12", com(marco(), [](FiltrosComissao& f) { f.empresa = 12; }), false},
    };
    const struct {
        const char* nome;
        QStringList (*texto)();
    } consultas[] = {
        {"analytic", comissao::textoRelatorioFaturamento},
        {"synthetic", comissao::textoRelatorioSintetico},
        {"bonus total", comissao::textoTotalGratificacao},
    };
    for (const auto& consulta : consultas) {
        // Each form once in each branch, the driver level's grouping once; the bonus total
        // selects no city, vehicle description or client name, has the client's code first,
        // and has no driver level of its own.
        const bool total = consulta.texto == comissao::textoTotalGratificacao;
        const std::set<const testsupport::FormaOriginal*> soNosRelatorios = {
            &testsupport::origem(), &testsupport::destino(), &testsupport::descricaoDoVeiculo(),
            &testsupport::codigoDoCliente(), &testsupport::nomeDoCliente()};
        QStringList original = consulta.texto();
        for (const testsupport::FormaOriginal* forma : testsupport::formasOriginais()) {
            int trocas = 0;
            original = testsupport::comFormaOriginal(original, *forma, trocas);
            const bool ausente = total ? soNosRelatorios.count(forma) > 0 : forma == &testsupport::codigoDoClientePrimeiro();
            EXPECT_EQ(trocas, ausente ? 0 : 2) << consulta.nome << ", " << forma->nome;
        }
        int agrupamentos = 0;
        original = testsupport::comAgrupamentoDoMotorista(original, agrupamentos);
        EXPECT_EQ(agrupamentos, total ? 0 : 1) << consulta.nome;
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(consulta.nome) + ", " + c.nome);
            auto atual = abre(consulta.texto(), c.filtros);
            auto erp = abre(original, c.filtros);
            const QStringList linhasAtuais = testsupport::linhasOrdenadas(*atual);
            EXPECT_EQ(linhasAtuais, testsupport::linhasOrdenadas(*erp));
            // The bonus total is one row, null when nothing is summed.
            if (consulta.texto != comissao::textoTotalGratificacao) {
                EXPECT_EQ(linhasAtuais.isEmpty(), c.vazio);
            }
        }
    }
}

// Where a CT-e has more than one vehicle line of the kind that comes first, the ERP's text
// takes any of them (the numbering leaves their order open); the statements take the lowest
// line id, so the same CT-e always prints the same vehicle. A city that is missing or not
// registered prints nothing.
TEST(ConsultasComissaoVeiculo, ATractorFirstThenTheLowestLineAmongEquals)
{
    testsupport::Session sessao(testsupport::database(
        "comissao_schema",
        {"tests/reports/commission/fixtures/comissao.sql", "tests/reports/commission/fixtures/veiculos.sql"}));
    const struct {
        double veiculo;
        QStringList esperado; // CT-e|plate|origin|destination
    } casos[] = {
        {0,
         {"1601|MNO-3456|Cachoeiro de Itapemi/ES|Vitória/ES", "1602|ABC-1234|Cachoeiro de Itapemi/ES|Vitória/ES",
          "1603|PQR-7890|null|Vitória/ES", "1604|ABC-1234|null|null"}},
        {501, {"1602|ABC-1234|Cachoeiro de Itapemi/ES|Vitória/ES", "1604|ABC-1234|null|null"}},
        {502, {}},
        {504, {}},
        {505, {"1601|MNO-3456|Cachoeiro de Itapemi/ES|Vitória/ES"}},
        {503, {}},
        {506, {"1603|PQR-7890|null|Vitória/ES"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.veiculo);
        FiltrosComissao f;
        f.dataInicio = QDate(2024, 6, 1);
        f.dataFim = QDate(2024, 6, 30);
        f.veiculo = c.veiculo;
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(comissao::textoRelatorioFaturamento());
        comissao::vinculaFiltros(q, f);
        q.open();
        QStringList linhasDoVeiculo = linhas(q, {{"ID_CTE"}, {"NUMERO_PLACA"}, {"ORIGEM"}, {"DESTINO"}});
        linhasDoVeiculo.sort();
        EXPECT_EQ(linhasDoVeiculo, c.esperado);
    }
}
