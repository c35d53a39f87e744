/*
 * Gives the assessment and driver fields of a report window their checks, descriptions and
 * searches. The two fields depend on each other: a valid assessment resets the driver, and the
 * driver is described and searched within the assessment. The window supplies its filters as
 * functions.
 */
#include "reports/commission/CamposApuracao.h"

#include "forms/CodeField.h"
#include "forms/C_NumEdit.h"
#include "platform/ui/Abort.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Messages.h"
#include "reports/commission/ConferenciaFiltros.h"
#include "reports/commission/PesquisasComissao.h"

#include <QLabel>

namespace comissao {

CamposApuracao ligaCamposApuracao(const ControlesApuracao& c, const FiltrosDaJanela& janela)
{
    using forms::CodeField;
    using forms::Gender;
    const auto valor = &forms::codeValue;

    CodeField::Settings s;
    s.gender = Gender::Feminine;
    s.invalidMessage = kApuracaoInvalida;
    // Captured by value, because the code field keeps these functions after this call has
    // returned; the copied pointers still reach the same controls.
    s.describe = [c, janela, valor](const TNumEdit& f) {
        const auto periodo = descricaoApuracao(valor(f), janela.empresa(), janela.inicio(), janela.fim());
        if (periodo) {
            // Choosing an assessment clears the driver filter.
            c.motorista->setValue(0);
            c.descricaoMotorista->setText(forms::allText(Gender::Masculine));
        }
        return periodo;
    };
    s.beforeLookup = janela.validaPeriodo;
    s.lookup = [janela] { return abrePesquisa(pesquisaApuracao(janela.inicio(), janela.fim(), janela.empresa())); };
    CamposApuracao campos{};
    campos.apuracao = new CodeField(c.apuracao, c.botaoApuracao, c.descricaoApuracao, std::move(s));

    // Back to the defaults, so that the gender and the fixed message of the assessment do not pass
    // to the driver.
    s = {};
    TNumEdit* apuracao = c.apuracao;
    // Worked out when needed, as the message depends on the assessment entered at that time.
    s.invalidMessageNow = [apuracao, valor] { return mensagemMotoristaInvalido(valor(*apuracao)); };
    s.describe = [apuracao, valor](const TNumEdit& f) { return descricaoMotorista(valor(f), valor(*apuracao)); };
    if (janela.periodoAntesDaPesquisaMotorista) s.beforeLookup = janela.validaPeriodo;
    s.lookup = janela.pesquisaMotorista;
    campos.motorista = new CodeField(c.motorista, c.botaoMotorista, c.descricaoMotorista, std::move(s));
    return campos;
}

// Returns only when the period is good. The focus is set before the abort, since nothing after it
// runs.
void validaPeriodo(ui::DateEdit& inicio, const ui::DateEdit& fim)
{
    const auto problema = problemaPeriodo(inicio.date(), fim.date());
    if (!problema) return;
    ui::information(*problema);
    inicio.setFocus(Qt::OtherFocusReason);
    ui::silentAbort();
}

} // namespace comissao
