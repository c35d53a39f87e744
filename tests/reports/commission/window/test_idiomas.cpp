// The windows in the session's three languages: the commission and bonus windows and the
// export dialog, as DBSync switches them.
#include "forms/U_RelatorioExportar.h"
#include "platform/ui/Language.h"
#include "platform/ui/RadioGroup.h"
#include "reports/bonus/U_RFaturamentoBrutoGratificacaoMotorista.h"
#include "reports/commission/U_RFaturamentoLiquidoComissaoMotorista.h"
#include "tests/reports/commission/window/ComissaoFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Builds the three windows once and then switches the language while they exist, so captions must
// change on living windows and not only at construction. Each pass sets one language and compares
// titles, buttons and choices with a row of expected texts. The order 2, 3, 1 makes every row
// differ in some caption from the one before, and it leaves language 1 set at the end.
class Idiomas : public ComissaoFixture {};

TEST_F(Idiomas, TheWindowsFollowTheSessionsLanguage)
{
    TF_RFaturamentoLiquidoComissaoMotorista comissao;
    TF_RFaturamentoBrutoGratificacaoMotorista bonus;
    TF_RelatorioExportar exportar;
    // The texts are UTF-8 and are compared as std::string, so a failure prints them readably. The
    // ampersand belongs to the expected value because it sets the shortcut letter.
    const struct {
        int language;
        const char* comissao;
        const char* imprimirBonus;
        const char* bonus;
        const char* sintetico;
        const char* exportar;
        const char* salvar;
        const char* formato;
        const char* sair;
    } cases[] = {
        {2, "Reporte de Facturación Neta para Comisión", "Imprimir Bono", "Reporte de Facturación Bruta para Gratificación",
         "Sintético", "Exportar", "&Guardar", "Formato", "&Salir"},
        {3, "Net Billing Report for Commission", "Print Bonus", "Gross Billing Report for Bonus", "Summary", "Export",
         "&Save", "Format", "E&xit"},
        {1, "Relatório de Faturamento Liquido para Comissão", "Imprimir Bônus",
         // "&Salvar" keeps Alt+S: "Sair" takes its next letter.
         "Relatório de Faturamento Bruto para Gratificação", "Sintético", "Exportar", "&Salvar", "Formato", "S&air"},
    };
    for (const auto& c : cases) {
        // Adds the language number to failures, as the assertions are the same in each pass.
        SCOPED_TRACE(c.language);
        ui::setLanguage(c.language);
        EXPECT_EQ(comissao.windowTitle().toStdString(), c.comissao);
        EXPECT_EQ(comissao.ckbImprimirBonus->text().toStdString(), c.imprimirBonus);
        EXPECT_EQ(bonus.windowTitle().toStdString(), c.bonus);
        // Buttons count from 0, so this is the second report type.
        EXPECT_EQ(bonus.rdgTipoRelatorio->button(1)->text().toStdString(), c.sintetico);
        EXPECT_EQ(exportar.windowTitle().toStdString(), c.exportar);
        EXPECT_EQ(exportar.B_Localiza->text().toStdString(), c.salvar);
        EXPECT_EQ(exportar.Label1->text().toStdString(), c.formato);
        EXPECT_EQ(exportar.B_Sair->text().toStdString(), c.sair);
    }
}

} // namespace
