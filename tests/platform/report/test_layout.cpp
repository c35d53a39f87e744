#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace report;

QVariantList row(const QString& g, const QString& nome, double valor) { return {g, nome, valor}; }

TEST(Scratch, Dump)
{
    MemoryPipeline data({"GRUPO", "NOME", "VALOR"}, {row("A", "Ana", 10), row("A", "Bia", 20.5), row("B", "Caio", 1234.5)});
    Report r;
    r.page = PageSetup{100, 60, 5, 5, 5, 5};
    r.pipeline = &data;
    r.printTime = QDateTime(QDate(2026, 3, 5), QTime(14, 7));
    r.pageHeader.define(10, {
        {Label("Cabeçalho"), {}, Arial(8, Bold), Align::Left, 0, 0, 50},
        {System(SystemValue::PageSetDesc), {}, Arial(8), Align::Right, 50, 0, 40},
        {Rule(), {}, {}, Align::Left, 0, 9, 90},
    });
    Group& g = r.addGroup("grupo", "GRUPO");
    g.header.define(6, {{Field("GRUPO"), {}, Arial(8, Bold), Align::Left, 0, 1, 30}});
    g.footer.define(6, {{Label("Total"), {}, Arial(8), Align::Left, 0, 1, 20},
                        {Sum("VALOR", "grupo"), "#,0.00;-#,0.00", Arial(8), Align::Right, 60, 1, 30}});
    r.detail.define(5, {{Field("NOME"), {}, Arial(8), Align::Left, 0, 0.5, 30},
                        {Field("VALOR"), "#,0.00;-#,0.00", Arial(8), Align::Right, 60, 0.5, 30}});
    r.summary.define(6, {{Sum("VALOR"), "#,0.00;-#,0.00", Arial(8, Bold), Align::Right, 60, 1, 30}});
    r.pageFooter.define(8, {{System(SystemValue::PrintDateTime), "dd/mm/yyyy h:nn", Arial(8), Align::Left, 0, 1, 30}});
    Document d = r.generate();
    for (int i = 0; i < d.pageCount(); ++i) std::cout << "--- page " << i + 1 << "\n" << d.dump(i).toStdString() << "\n";
}

} // namespace
