/*
 * Builds a driver commission report over invented, repeatable rows held in three in-memory
 * pipelines. The document lines drive the run: when they move, the bonus pipeline is refilled for
 * the current trip, and the sub-report in the trip footer prints those rows. Printing them adds up
 * bonusTotal, which the driver footer shows and then clears. The grand total has its own one-row
 * pipeline, computed up front. The report and its callbacks point at members of this object, so it
 * must stay at the same address while the report is in use.
 */
#include "tests/platform/report/SampleReport.h"

#include "platform/format/DisplayFormat.h"

namespace sample {

using namespace report;

namespace {

// The part after the semicolon formats negative values: 1234.5 prints as 1.234,50 and -2 as -2,00.
const char* kMoney = "#,0.00;-#,0.00";
const char* kWeight = "#,0.000;-#,0.000";

} // namespace

// Rows are matched to these names by position, and the callbacks read by index too: lines.value(3)
// is ID_CTE_VIAGEM and bonus.number(2) is GRATIFICACAO. Inserting or moving a column means
// changing the row builders and those indexes together.
BillingReport::BillingReport(int drivers, int tripsPerDriver, int documentsPerTrip)
    : lines({"CODIGO_MOTORISTA", "NOME_MOTORISTA", "CNH", "ID_CTE_VIAGEM", "DATA_EMISSAO", "NUMERO_DOCUMENTO",
             "NUMERO_PLACA", "ORIGEM", "DESTINO", "PRODUTO", "PESO_BRUTO", "VALOR_FRETE", "COMISSAO_MOTORISTA",
             "VALOR_COMISSAO_MOTORISTA"}),
      bonus({"ID_CTE_VIAGEM", "FATURAMENTO_LIQUIDO", "GRATIFICACAO"}),
      total({"VALOR_GRATIFICACAO"}),
      report(std::make_unique<Report>())
{
    std::vector<QVariantList> rows;
    rows.reserve(static_cast<size_t>(drivers * tripsPerDriver * documentsPerTrip));
    int document = 1000;
    double bonusSum = 0;
    for (int d = 1; d <= drivers; ++d) {
        const QString name = QStringLiteral("%1 - MOTORISTA NÚMERO %1 DA SILVA").arg(d);
        for (int t = 1; t <= tripsPerDriver; ++t) {
            // Driver 2, trip 3 gets 2003. Ids stay distinct up to 1000 trips per driver; with
            // 1001, driver 1 would reach 2001, which is also driver 2's first trip.
            const int trip = d * 1000 + t;
            // Odd trips alone earn a bonus, so the report covers trips both with and without
            // sub-report rows. Four trips give a driver 12.5 + 37.5 = 50.
            if (t % 2 == 1) {
                allBonus_.push_back({trip, 1500.0 + t, 12.5 * t});
                bonusSum += 12.5 * t;
            }
            for (int k = 1; k <= documentsPerTrip; ++k) {
                // Trip 1, document 1 gives 1000 + 37.25 + 1 = 1038.25. The commission value below
                // is a tenth of it and must agree with the 10.0 percent column.
                const double freight = 1000.0 + 37.25 * k + t;
                rows.push_back({d, name, QStringLiteral("0%1").arg(123456780 + d), trip,
                                QDate(2026, 1, 1).addDays((t + k) % 28), ++document, QStringLiteral("ABC%1").arg(1000 + t),
                                QStringLiteral("CURITIBA - PR"), QStringLiteral("SÃO PAULO - SP"),
                                QStringLiteral("GRÃOS A GRANEL"), 25340.5 + k, freight, 10.0,
                                freight * 0.10});
            }
        }
    }
    lines.setRows(std::move(rows));
    total.setRows({{bonusSum}});
    // The bonus of the current trip follows the lines.
    lines.setAfterScroll([this] {
        // The trip id is an int here and in allBonus_, so the comparison below is between numbers.
        // Each move scans the whole bonus list, a cost that grows with drivers and trips.
        const QVariant trip = lines.value(3);
        std::vector<QVariantList> mine;
        for (const auto& b : allBonus_)
            if (b.at(0) == trip) mine.push_back(b);
        // Also set when nothing matched: an even trip must replace the previous trip's rows with
        // an empty list, or it would print that trip's bonus again.
        bonus.setRows(std::move(mine));
    });

    Report& r = *report;
    r.name = QStringLiteral("Faturamento");
    r.page = PageSetup::a4Landscape();
    r.pipeline = &lines;
    // The summary's bonus field finds this pipeline by the same name. It cannot use bonusTotal,
    // which is cleared after each driver.
    r.addPipeline(QStringLiteral("ppDBTotalGratificacao"), &total);
    // Fixed rather than read from the clock, so the page footer prints the same date and time on
    // every run.
    r.printTime = QDateTime(QDate(2026, 3, 5), QTime(9, 41));

    // Positions are left, top and width in millimetres within the band. Titles share their
    // columns' edges with the detail and the sums: weight ends at 207.2 + 13.8 = 221.0 here and at
    // 209.0 + 11.9 = 220.9 in the detail, so move them together.
    r.pageHeader.define(48.2, {
        {Label("Relatório de Faturamento Liquido para Comissão (Analítico)"), {}, Arial(11, Bold), Align::Right, 172.0, 11.9, 110.9},
        {Rule(), {}, {}, Align::Left, 0.0, 18.0, 284.0},
        {Label("Empresa:"), {}, Arial(7, Italic), Align::Right, 6.9, 19.3, 11.8},
        {Label("01 - TRANSPORTES EXEMPLO LTDA"), {}, Arial(7, Italic), Align::Left, 19.8, 19.3, 152.4},
        {Label("Período:"), {}, Arial(7, Italic), Align::Right, 8.5, 22.8, 10.3},
        {Label("01/01/2026 à 31/01/2026 - Por Emissão"), {}, Arial(7, Italic), Align::Left, 19.8, 22.8, 152.4},
        {Label("TRA072").colored(Qt::lightGray), {}, Arial(8, Bold), Align::Left, 273.4, 41.3, 10.6},
        {Rule(), {}, {}, Align::Left, 0.0, 44.5, 283.9},
        {Label("Emissão"), {}, Arial(7, Bold), Align::Left, 13.5, 45.0, 11.9},
        {Label("Viagem"), {}, Arial(7, Bold), Align::Right, 51.1, 45.0, 9.8},
        {Label("Documento"), {}, Arial(7, Bold), Align::Left, 61.4, 45.0, 14.6},
        {Label("Veículo"), {}, Arial(7, Bold), Align::Left, 75.4, 45.0, 11.9},
        {Label("Origem"), {}, Arial(7, Bold), Align::Left, 87.6, 45.0, 13.8},
        {Label("Destino"), {}, Arial(7, Bold), Align::Left, 138.4, 45.0, 12.4},
        {Label("Produto"), {}, Arial(7, Bold), Align::Left, 186.8, 45.0, 13.8},
        {Label("Peso Bruto"), {}, Arial(7, Bold), Align::Right, 207.2, 45.0, 13.8},
        {Label("Receita Bruta"), {}, Arial(7, Bold), Align::Left, 237.1, 45.0, 15.9},
        {Label("%"), {}, Arial(7, Bold), Align::Right, 265.1, 45.0, 6.6},
        {Label("Comissão"), {}, Arial(7, Bold), Align::Left, 272.5, 45.0, 12.2},
        {Rule().tall(0.3).at(Edge::Bottom), {}, {}, Align::Left, 0.0, 47.9, 283.9},
    });

    // Groups nest in the order they are added: name, code, then trip. A break in an outer group
    // also ends the inner ones, whose footers print first.
    Group& driverName = r.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("NOME_MOTORISTA"));
    driverName.header.define(10.1, {
        {Label("Motorista:"), {}, Arial(7, Bold), Align::Left, 0.3, 3.4, 12.7},
        {Field("NOME_MOTORISTA"), {}, Arial(7, Bold), Align::Left, 15.9, 3.4, 72.5},
        {Label("CNH:"), {}, Arial(7), Align::Left, 93.7, 3.7, 5.6},
        {Field("CNH"), {}, Arial(7), Align::Left, 100.3, 3.7, 25.9},
    }, true);
    Group& driverCode = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("CODIGO_MOTORISTA"));
    driverCode.footer.define(3.2, {
        {Rule(), {}, {}, Align::Left, 84.4, 0.0, 22.3},
        {Label("Gratificação:").named("ppLTotalGratificacao"), {}, Arial(6, Bold), Align::Right, 84.5, 0.5, 22.1},
        {Sum("PESO_BRUTO", "ppGroup1"), kWeight, Arial(6), Align::Right, 205.8, 0.8, 15.1},
        {Rule(), {}, {}, Align::Left, 240.3, 0.0, 12.4},
        {Sum("VALOR_FRETE", "ppGroup1"), kMoney, Arial(6), Align::Right, 241.0, 0.8, 11.9},
        {Sum("VALOR_COMISSAO_MOTORISTA", "ppGroup1"), kMoney, Arial(6), Align::Right, 272.3, 0.8, 11.6},
        {Rule(), {}, {}, Align::Left, 272.5, 0.0, 11.3},
    }, true);
    // The text is set this late because the driver's bonus is known only after the last trip
    // footer has printed. The label is looked up by name, and an unknown name throws ReportError.
    driverCode.footer.beforePrint = [this] {
        report->item(QStringLiteral("ppLTotalGratificacao")).setText(bonusText());
    };
    // Without this reset the sum would carry over: with four trips each, the second driver would
    // show 100 instead of 50.
    driverCode.footer.afterPrint = [this] { bonusTotal = 0; };

    auto sub = std::make_shared<Report>();
    sub->pipeline = &bonus;
    sub->title.define(3.4, {
        {Label("Faturamento Líquido"), {}, Arial(6, Bold), Align::Right, 57.1, 0.3, 20.9},
        {Label("Valor Gratificação"), {}, Arial(6, Bold), Align::Right, 89.7, 0.3, 17.2},
        {Rule(), {}, {}, Align::Left, 0.3, 3.2, 106.6},
    });
    sub->detail.define(2.6, {
        {Field("FATURAMENTO_LIQUIDO"), kMoney, Arial(6), Align::Right, 47.9, 0.3, 30.2},
        {Field("GRATIFICACAO"), kMoney, Arial(6), Align::Right, 81.5, 0.3, 25.4},
    });
    // Runs once for each bonus row printed, so the driver's figure comes from what the sub-report
    // printed, not from allBonus_.
    sub->detail.beforePrint = [this] { bonusTotal += bonus.number(2); };
    Group& trip = r.addGroup(QStringLiteral("ppGroup4"), QStringLiteral("ID_CTE_VIAGEM"));
    // For a trip without bonus rows the sub-report prints nothing, not even its title.
    trip.footer.define(2.9, {{SubReport(QStringLiteral("ppSubGratificacao"), sub), {}, {}, Align::Left, 0, 0, 284.3}}, true);

    r.detail.define(2.6, {
        {Field("DATA_EMISSAO"), {}, Arial(6), Align::Left, 13.5, 0.3, 11.9},
        {Field("ID_CTE_VIAGEM"), {}, Arial(6), Align::Right, 51.1, 0.3, 9.8},
        {Field("NUMERO_DOCUMENTO"), {}, Arial(6), Align::Right, 61.4, 0.3, 13.0},
        {Field("NUMERO_PLACA"), {}, Arial(6), Align::Left, 75.4, 0.3, 11.9},
        {Field("ORIGEM"), {}, Arial(6), Align::Left, 87.6, 0.3, 20.6},
        {Field("DESTINO"), {}, Arial(6), Align::Left, 138.4, 0.3, 22.0},
        {Field("PRODUTO"), {}, Arial(6), Align::Left, 186.8, 0.3, 20.6},
        {Field("PESO_BRUTO"), kWeight, Arial(6), Align::Right, 209.0, 0.3, 11.9},
        {Field("VALOR_FRETE"), kMoney, Arial(6), Align::Right, 240.3, 0.3, 12.4},
        {Field("COMISSAO_MOTORISTA"), kMoney, Arial(6), Align::Right, 265.1, 0.3, 6.6},
        {Field("VALOR_COMISSAO_MOTORISTA"), kMoney, Arial(6), Align::Right, 272.5, 0.3, 11.6},
    });

    // Sums without a group name run over the whole report, while those naming ppGroup1 restart
    // with each driver code.
    r.summary.define(9.3, {
        {Rule(), {}, {}, Align::Left, 0.0, 4.2, 283.9},
        {Label("TOTAL"), {}, Arial(7, Bold), Align::Right, 2.4, 5.0, 7.4},
        {Label("Gratificação:"), {}, Arial(8, Bold), Align::Right, 67.5, 4.8, 16.7},
        {Field("VALOR_GRATIFICACAO").of("ppDBTotalGratificacao"), kMoney, Arial(6, Bold), Align::Right, 84.5, 5.0, 22.1},
        {Sum("PESO_BRUTO"), kMoney, Arial(6, Bold), Align::Right, 198.7, 5.0, 22.2},
        {Sum("VALOR_FRETE"), kMoney, Arial(6, Bold), Align::Right, 237.1, 5.0, 15.9},
        {Sum("VALOR_COMISSAO_MOTORISTA"), kMoney, Arial(6, Bold), Align::Right, 272.3, 5.0, 11.6},
        {Rule(), {}, {}, Align::Left, 0.2, 8.5, 283.8},
    });

    r.pageFooter.define(4.5, {
        {Rule(), {}, {}, Align::Left, 0.0, 0.0, 283.9},
        {Label("Usuário:"), {}, Arial(8), Align::Left, 85.5, 0.8, 10.6},
        {Label("MARIA"), {}, Arial(8), Align::Left, 96.6, 0.8, 42.9},
        {Label("Emissão:"), {}, Arial(8), Align::Left, 187.6, 0.8, 11.4},
        {System(SystemValue::PrintDateTime), "dd/mm/yyyy h:nn", Arial(8), Align::Left, 199.8, 0.8, 22.0},
        {System(SystemValue::PageSetDesc), {}, Arial(8), Align::Left, 265.9, 0.8, 16.7},
    });
}

QString BillingReport::bonusText() const { return display::displayNumber(QStringLiteral("#,##0.00"), bonusTotal); }

} // namespace sample
