#pragma once

#include "forms/C_Print_Form5.h"
#include "reports/bonus/ConsultasBonus.h"

#include <memory>

class QLabel;
class QToolButton;
class TNumEdit;

namespace bonus {
class RelatorioBonus;
struct TextosFiltros;
} // namespace bonus
namespace db {
class Query;
}
namespace forms {
class CodeField;
}
namespace ui {
class DateEdit;
class DbLookupComboBox;
class RadioGroup;
} // namespace ui

// "Relatório de Faturamento Bruto para Gratificação": for each bonus assessment of a period
// and each driver in it, the CT-e the assessment counted, their gross billing and the bonus
// per goal category. The commission report creates it hidden and prints its report after
// its own ("Imprimir Bônus"); shown on its own, it has filters and a print command of its
// own.
class TF_RFaturamentoBrutoGratificacaoMotorista : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RFaturamentoBrutoGratificacaoMotorista(QWidget* parent = nullptr);
    ~TF_RFaturamentoBrutoGratificacaoMotorista() override;

    // The companies the user may see and "< Todas >" (code 0); opened when the window
    // shows, closed when it closes.
    std::unique_ptr<db::Query> qryEmpresa;

    ui::DbLookupComboBox* cmbEmpresa;
    ui::DateEdit* edtDataInicial;
    ui::DateEdit* edtDataFinal;
    TNumEdit* EdtApuracao;
    QToolButton* BtnApuracao;
    QLabel* lblApuracao;
    TNumEdit* edtMotorista;
    QToolButton* btnMotorista;
    QLabel* lblMotorista;
    ui::RadioGroup* rdgTipoRelatorio;

    // qryRelatorio, qryRelatorioSintetico, ppRelatorio, ppRelatorioSintetico and their
    // events.
    std::unique_ptr<bonus::RelatorioBonus> Relatorios;

    // A missing or reversed period: the message, the focus on the start date and the
    // silent abort of the calling action.
    void ValidaPeriodo();

    void EdtApuracaoExit(QObject* sender);
    void BtnApuracaoClick(QObject* sender);
    void edtMotoristaExit(QObject* sender);
    // The period check first, then the drivers of the period's assessments.
    void btnMotoristaClick(QObject* sender);

    // The own print command: the period, the statement of the mode ("Para o período
    // informado não há dados para a Impressão do Relatório!" and the end when it has no
    // row), the header labels, then the preview (B_Visualiza) or the printer; the statement
    // is closed afterwards, also on failure.
    void B_ImprimeClick(QObject* sender) override;

    // The company chosen (0 for all companies) and the filters as the statements take them.
    double empresa() const;
    bonus::FiltrosBonus filtros() const;
    bonus::TextosFiltros textosFiltros() const;

protected:
    // Opens the company list and selects the session's current company.
    void FormShow(QObject* sender) override;
    // Closes the company list.
    void FormClose(QObject* sender);
    void closeEvent(QCloseEvent* event) override;
    void retranslateUi() override;

private:
    void montaFiltros();
    void ligaCampos();

    QLabel* lblEmpresa_;
    QLabel* lblPeriodo_;
    QLabel* lblA_;
    QLabel* lblApuracaoCaption_;
    QLabel* lblMotoristaCaption_;
    forms::CodeField* apuracao_ = nullptr;
    forms::CodeField* motorista_ = nullptr;
};

// The bonus window of the commission print command under way; empty otherwise.
extern TF_RFaturamentoBrutoGratificacaoMotorista* F_RFaturamentoBrutoGratificacaoMotorista;
