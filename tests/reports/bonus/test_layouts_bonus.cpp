// The bonus report's two layouts run by the report engine over the real statements on the
// hand-checked fixture (fixtures/bonus.sql): every figure as printed, read back from the
// PDF with pdftotext.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "reports/bonus/RelatorioBonus.h"
#include "tests/support/PdfCompare.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/PdfText.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>

namespace {

using bonus::RelatorioBonus;

// The lines of a page, blanks squeezed, empty ones left out.
QStringList linhasDaPagina(const QString& pagina)
{
    QStringList out;
    for (const QString& l : pagina.split(QLatin1Char('\n')))
        if (!l.simplified().isEmpty()) out << l.simplified();
    return out;
}

class LayoutsBonus : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = std::make_unique<testsupport::Session>(
            testsupport::database("comissao_schema", {"tests/reports/bonus/fixtures/bonus.sql"}));
        relatorio_ = std::make_unique<RelatorioBonus>(QStringLiteral("Data_Base"));
    }
    void TearDown() override
    {
        relatorio_.reset();
        session_.reset();
    }

    // The report of a mode over March 2024 with the filters given, laid out.
    report::Document documento(int modo, bonus::FiltrosBonus f = {})
    {
        f.dataInicio = QDate(2024, 3, 1);
        f.dataFim = QDate(2024, 3, 31);
        EXPECT_TRUE(relatorio_->abreConsulta(modo, f));
        relatorio_->preencheCabecalho(modo, {QStringLiteral("( 00) < Todas >"), QStringLiteral("01/03/2024 à 31/03/2024"),
                                             QStringLiteral("0 - <Todas>"), QStringLiteral("0 - <Todos>")});
        report::Report& r = relatorio_->relatorio(modo);
        r.printTime = QDateTime(QDate(2024, 4, 2), QTime(8, 5));
        return r.generate();
    }

    // The same as pdftotext reads it from the PDF file.
    QStringList imprime(int modo, bonus::FiltrosBonus f = {})
    {
        const QString arquivo = testsupport::workFile(QStringLiteral("bonus.pdf"));
        report::writePdf(documento(modo, f), arquivo, relatorio_->relatorio(modo).name);
        return testsupport::pdfPages(arquivo);
    }

    std::unique_ptr<testsupport::Session> session_;
    std::unique_ptr<RelatorioBonus> relatorio_;
};

TEST_F(LayoutsBonus, AnalyticPrintsAPagePerAssessmentAndDriverWithTheTotals)
{
    const QStringList paginas = imprime(Analitico);
    ASSERT_EQ(paginas.size(), 5);
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QStringList l = linhasDaPagina(paginas[i]);
        EXPECT_TRUE(l.contains(QStringLiteral("Relatório de Faturamento Bruto para Gratificação (Analítico)")));
        EXPECT_TRUE(l.contains(QStringLiteral("Empresa: ( 00) < Todas >")));
        EXPECT_TRUE(l.contains(QStringLiteral("Período: 01/03/2024 à 31/03/2024")));
        EXPECT_TRUE(l.contains(QStringLiteral("Apuração: 0 - <Todas>")));
        EXPECT_TRUE(l.contains(QStringLiteral("Motorista: 0 - <Todos> TRA071")));
        EXPECT_TRUE(l.contains(QStringLiteral("Usuário: POSTGRES Emissão: 02/04/2024 8:05 Página %1 de 5").arg(i + 1)))
            << paginas[i].toStdString();
    }
    // Antonio in 3001: his three CT-e, his gross billing and bonus in that assessment.
    const QStringList p1 = linhasDaPagina(paginas[0]);
    EXPECT_TRUE(p1.contains(QStringLiteral("Apuração:3001 - Período: 01/03/2024 à 15/03/2024")))
        << paginas[0].toStdString();
    EXPECT_TRUE(p1.contains(QStringLiteral("Motorista: 311 - ANTONIO DUAS APURACOES CNH: 31100000001 Data Validade:"
                                           "31/01/2026 Categoria Meta: CARRETA")));
    EXPECT_TRUE(p1.contains(QStringLiteral("03/03/2024 02/03/2024 02/03/2024 04/03/2024 3101 9101 GAM-0001 Linhares/ES "
                                           "REMETENTE GAMA LTDA Colatina/ES DESTINATARIO GAMA SA CAFE 2.000,00")))
        << paginas[0].toStdString();
    EXPECT_TRUE(p1.contains(QStringLiteral("Total Motorista 5.000,00 150,00")));

    // The driver totals of each page: Beatriz's two categories add up, Carlos's bonus was
    // never computed, Antonio's second assessment counts on its own, Dora's company too.
    const char* const totais[] = {"Total Motorista 5.000,00 150,00", "Total Motorista 5.000,00 130,00",
                                  "Total Motorista 1.000,00 0,00", "Total Motorista 4.000,00 120,00",
                                  "Total Motorista 2.500,00 75,00"};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(linhasDaPagina(paginas[i]).contains(QString::fromUtf8(totais[i]))) << paginas[i].toStdString();
    // The cancelled CT-e 3106 that the assessment counted is listed.
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("9106")));
    EXPECT_TRUE(linhasDaPagina(paginas[4]).contains(QStringLiteral("TOTAL 17.500,00 475,00"))) << paginas[4].toStdString();
}

TEST_F(LayoutsBonus, SyntheticNamesEachDriverOnceAndShowsTheBonusWhereItBelongs)
{
    const QStringList paginas = imprime(Sintetico);
    ASSERT_EQ(paginas.size(), 1);
    const QStringList l = linhasDaPagina(paginas[0]);
    EXPECT_TRUE(l.contains(QStringLiteral("Relatório de Faturamento Bruto para Gratificação (Sintético)")));
    EXPECT_TRUE(l.contains(QStringLiteral("Motorista: 0 - <Todos> TRA071")));
    EXPECT_TRUE(l.contains(QStringLiteral("Usuário: POSTGRES Emissão: 02/04/2024 8:05 Página 1 de 1")));

    // From the first assessment header down: Beatriz's first line hides its bonus (she has
    // more lines inside the assessment), her second hides her name too, and her total
    // shows; Carlos's bonus was never computed. Antonio in 3002 is named on his first line
    // only and keeps the bonus on the first and last line of the assessment, where only one
    // of his plates carries it (which one is the server's choice).
    const qsizetype inicio = l.indexOf(QStringLiteral("Apuração:3001- Período: 01/03/2024 à 15/03/2024 Premiação no Faturamento"));
    ASSERT_GE(inicio, 0) << paginas[0].toStdString();
    const QStringList corpo = l.mid(inicio);
    ASSERT_GE(corpo.size(), 16) << paginas[0].toStdString();
    const QString titulos = QStringLiteral("Motorista Placa Categoria Meta Número de Viagens Faturamento Bruto Valor Gratificação");
    EXPECT_EQ(corpo.mid(0, 9), QStringList({
                                   "Apuração:3001- Período: 01/03/2024 à 15/03/2024 Premiação no Faturamento",
                                   titulos,
                                   "311 ANTONIO DUAS APURACOES GAM-0001 CARRETA 2 5.000,00 150,00",
                                   "312 BEATRIZ DUAS CATEGORIAS GAM-0004 CARRETA 1 3.000,00",
                                   "GAM-0002 TRUCK 1 2.000,00",
                                   "Total Motorista 312 2 5.000,00 130,00",
                                   "313 CARLOS SEM VALOR GAM-0002 TRUCK 1 1.000,00 0,00",
                                   "Apuração:3002- Período: 16/03/2024 à 31/03/2024 Premiação no Faturamento",
                                   titulos,
                               }))
        << paginas[0].toStdString();
    EXPECT_TRUE(corpo[9].startsWith(QStringLiteral("311 ANTONIO DUAS APURACOES GAM-000")));
    EXPECT_TRUE(corpo[10].startsWith(QStringLiteral("GAM-000")));
    const QString placas = corpo[9] + QLatin1Char('|') + corpo[10];
    EXPECT_TRUE(placas.contains(QStringLiteral("GAM-0001 CARRETA 1 2.500,00"))) << placas.toStdString();
    EXPECT_TRUE(placas.contains(QStringLiteral("GAM-0004 CARRETA 1 1.500,00"))) << placas.toStdString();
    EXPECT_NE(corpo[9].endsWith(QStringLiteral(" 120,00")), corpo[10].endsWith(QStringLiteral(" 120,00")))
        << placas.toStdString();
    EXPECT_EQ(corpo.mid(11, 5), QStringList({
                                    "Total Motorista 311 2 4.000,00 120,00",
                                    "Apuração:3004- Período: 01/03/2024 à 31/03/2024 Premiação no Faturamento",
                                    titulos,
                                    "314 DORA OUTRA EMPRESA GAM-0002 TRUCK 1 2.500,00 75,00",
                                    // The summary sums each line's gross billing once.
                                    "TOTAL 8 17.500,00 475,00",
                                }))
        << paginas[0].toStdString();
}

// Both PDF writers print the two layouts alike (the default one is read figure by figure
// above).
TEST_F(LayoutsBonus, BothPdfWritersPrintTheLayoutsAlike)
{
    for (const int modo : {Analitico, Sintetico}) {
        SCOPED_TRACE(modo);
        testsupport::expectBothPdfWritersPrintAlike(documento(modo), QStringLiteral("escritores-%1").arg(modo),
                                                    relatorio_->relatorio(modo).name);
    }
}

// Written in parts at once and joined into one file, the two layouts read as written in one
// piece, with either writer.
TEST_F(LayoutsBonus, LayoutsWrittenInPartsReadAsWrittenInOnePiece)
{
    for (const int modo : {Analitico, Sintetico}) {
        SCOPED_TRACE(modo);
        testsupport::expectPartsPrintAsOne(documento(modo), QStringLiteral("partes-%1").arg(modo),
                                           relatorio_->relatorio(modo).name);
    }
}

} // namespace

namespace {

// With fixtures/quebras.sql besides: Manoel in assessment 300, Otavio's 70 lines in June.
class QuebrasBonus : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = std::make_unique<testsupport::Session>(testsupport::database(
            "comissao_schema", {"tests/reports/bonus/fixtures/bonus.sql", "tests/reports/bonus/fixtures/quebras.sql"}));
        relatorio_ = std::make_unique<RelatorioBonus>(QStringLiteral("Data_Base"));
    }
    void TearDown() override
    {
        relatorio_.reset();
        session_.reset();
    }

    // The analytic report of a month of 2024 as pdftotext reads it, lines squeezed.
    std::vector<QStringList> analitico(int mes)
    {
        bonus::FiltrosBonus f;
        f.dataInicio = QDate(2024, mes, 1);
        f.dataFim = f.dataInicio.addMonths(1).addDays(-1);
        EXPECT_TRUE(relatorio_->abreConsulta(Analitico, f));
        relatorio_->preencheCabecalho(Analitico, {QStringLiteral("( 00) < Todas >"), QStringLiteral("mês"),
                                                  QStringLiteral("0 - <Todas>"), QStringLiteral("0 - <Todos>")});
        const QString arquivo = testsupport::workFile(QStringLiteral("quebras.pdf"));
        report::writePdf(relatorio_->relatorio(Analitico).generate(), arquivo, QStringLiteral("ppRelatorio"));
        std::vector<QStringList> paginas;
        for (const QString& p : testsupport::pdfPages(arquivo)) paginas.push_back(linhasDaPagina(p));
        return paginas;
    }

    std::unique_ptr<testsupport::Session> session_;
    std::unique_ptr<RelatorioBonus> relatorio_;
};

} // namespace

// Assessment 300 with driver 1311 and assessment 3001 with driver 311 are two groups: each
// has its page and its header (run together, both breaks read "3001311").
TEST_F(QuebrasBonus, TheBreakKeepsTheAssessmentAndTheDriverApart)
{
    const std::vector<QStringList> paginas = analitico(3);
    ASSERT_EQ(paginas.size(), 6u);
    const auto tem = [](const QStringList& pagina, const QString& linha) { return pagina.contains(linha); };
    EXPECT_TRUE(tem(paginas[0], QStringLiteral("Apuração:300 - Período: 01/03/2024 à 15/03/2024"))) << paginas[0].join('\n').toStdString();
    EXPECT_TRUE(paginas[0].join('\n').contains(QStringLiteral("Motorista: 1311 - MANOEL QUEBRA")));
    EXPECT_TRUE(tem(paginas[0], QStringLiteral("Total Motorista 700,00 21,00")));
    EXPECT_FALSE(paginas[0].join('\n').contains(QStringLiteral("ANTONIO")));
    EXPECT_TRUE(tem(paginas[1], QStringLiteral("Apuração:3001 - Período: 01/03/2024 à 15/03/2024"))) << paginas[1].join('\n').toStdString();
    EXPECT_TRUE(paginas[1].join('\n').contains(QStringLiteral("Motorista: 311 - ANTONIO DUAS APURACOES")));
    EXPECT_TRUE(tem(paginas[1], QStringLiteral("Total Motorista 5.000,00 150,00")));

    db::Query& q = relatorio_->consulta(Analitico);
    QStringList quebras;
    for (q.first(); !q.eof(); q.next()) quebras << q.fieldByName(QStringLiteral("QUEBRA")).asString();
    quebras.removeDuplicates();
    EXPECT_EQ(quebras, QStringList({"300-1311", "3001-311", "3001-312", "3001-313", "3002-311", "3004-314"}));
}

// A driver whose lines run on to a second page: the page opens with the assessment, the
// column titles and his line again, marked as continued; his total closes it.
TEST_F(QuebrasBonus, ADriversContinuationPageNamesHimAgain)
{
    const std::vector<QStringList> paginas = analitico(6);
    ASSERT_EQ(paginas.size(), 2u);
    const QString motorista = QStringLiteral("Motorista: 319 - OTAVIO MUITAS LINHAS CNH: 31900000009 Data Validade:"
                                             "30/09/2026 Categoria Meta: CARRETA");
    const QStringList cabecalho{QStringLiteral("Apuração:3008 - Período: 01/06/2024 à 30/06/2024"),
                                QStringLiteral("Premiação no Faturamento"),
                                QStringLiteral("Prestação Emissão Data Saída Chegada Viagem Documento Veículo Origem "
                                               "Expedidor Destino Recebedor Produto Faturamento Bruto Valor Gratificação")};
    for (const QString& linha : cabecalho) {
        EXPECT_TRUE(paginas[0].contains(linha)) << linha.toStdString();
        EXPECT_TRUE(paginas[1].contains(linha)) << linha.toStdString();
    }
    EXPECT_TRUE(paginas[0].contains(motorista)) << paginas[0].join('\n').toStdString();
    EXPECT_TRUE(paginas[1].contains(motorista + QStringLiteral(" (continuação)"))) << paginas[1].join('\n').toStdString();
    EXPECT_FALSE(paginas[0].join('\n').contains(QStringLiteral("(continuação)")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Total Motorista 7.000,00 210,00")));
    // Every line once: the 70 documents over the two pages.
    int documentos = 0;
    for (const QStringList& p : paginas)
        for (const QString& l : p)
            if (l.contains(QStringLiteral(" CAFE 100,00"))) ++documentos;
    EXPECT_EQ(documentos, 70);
}
