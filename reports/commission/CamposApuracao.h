#pragma once

#include <QDate>
#include <QVariant>

#include <functional>

class QAbstractButton;
class QLabel;
class TNumEdit;

namespace forms {
class CodeField;
}
namespace ui {
class DateEdit;
}

namespace comissao {

// The assessment and driver filters, as the commission and the bonus windows both have
// them: an accepted assessment sets the driver back to 0 ("<Todos>"); the driver must
// belong to the assessment when one is given; the assessment's lookup checks the period
// first.
struct ControlesApuracao {
    TNumEdit* apuracao;
    QAbstractButton* botaoApuracao;
    QLabel* descricaoApuracao;
    TNumEdit* motorista;
    QAbstractButton* botaoMotorista;
    QLabel* descricaoMotorista;
};

// What the two fields read from their window, and how the window looks its drivers up.
struct FiltrosDaJanela {
    std::function<double()> empresa;
    std::function<QDate()> inicio;
    std::function<QDate()> fim;
    std::function<void()> validaPeriodo;            // the period check, ending the action
    std::function<QVariant()> pesquisaMotorista;    // the driver's lookup
    bool periodoAntesDaPesquisaMotorista = false;   // the driver's lookup checks the period first
};

struct CamposApuracao {
    forms::CodeField* apuracao;
    forms::CodeField* motorista;
};

// Connects both fields (the code fields are children of their edits).
CamposApuracao ligaCamposApuracao(const ControlesApuracao& c, const FiltrosDaJanela& janela);

// The report windows' period check: a missing or reversed period shows its message, puts
// the focus on the start date and ends the calling action with the silent abort.
void validaPeriodo(ui::DateEdit& inicio, const ui::DateEdit& fim);

} // namespace comissao
