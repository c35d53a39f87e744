#pragma once

#include "forms/C_Print_Form5.h"
#include "reports/commission/ConsultasComissao.h"
#include "reports/commission/EscolhasComissao.h"

#include <QString>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QToolButton;
class TF_RFaturamentoBrutoGratificacaoMotorista;
class TNumEdit;

namespace db {
class Query;
}
namespace comissao {
class RelatorioComissao;
} // namespace comissao
namespace forms {
class CodeField;
}
namespace ui {
class DateEdit;
class DbLookupComboBox;
class RadioGroup;
}

// "Relatório de Faturamento Liquido para Comissão": the filters of the commission
// report. Leaving a code field checks the code against the database and shows its
// description; its search button (or F3) opens the shared lookup window. "Imprimir
// Bônus" switches the filter area between the plain filters and the assessment filter;
// the synthetic mode switches off the one-driver-per-page option.
class TF_RFaturamentoLiquidoComissaoMotorista : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RFaturamentoLiquidoComissaoMotorista(QWidget* parent = nullptr);
    ~TF_RFaturamentoLiquidoComissaoMotorista() override;

    // Reads the server clock; modeless: shows the window and returns. Modal: refuses with
    // a warning when the clocks differ by more than 3 hours, otherwise shows the window
    // and returns when it closes. The caller destroys a modal window afterwards.
    // Returns the warning of a refused open, or nothing.
    std::optional<QString> ExibeRelatorio(bool Modal);

    // The companies the user may see, and the "< Todas >" row (code 0): CODIGO_EMPRESA,
    // EMPRESA. Opened each time the window shows.
    std::unique_ptr<db::Query> qryEmpresa;

    ui::DbLookupComboBox* cmbEmpresa;
    ui::DateEdit* edtDataInicial;
    ui::DateEdit* edtDataFinal;
    TNumEdit* edtCliente;
    QToolButton* btnCliente;
    QLabel* lblCliente;
    TNumEdit* edtViagem;
    QToolButton* btnViagem;
    QLabel* txtViagem;
    TNumEdit* edtCTe;
    QToolButton* btnCTe;
    QLabel* txtCTe;
    TNumEdit* EdtApuracao;
    QToolButton* BtnApuracao;
    QLabel* lblApuracao;
    TNumEdit* edtMotorista;
    QToolButton* btnMotorista;
    QLabel* lblMotorista;
    TNumEdit* edtVeiculo;
    QToolButton* btnVeiculo;
    QLabel* txtVeiculo;
    ui::RadioGroup* rdgFiltroCTE;
    ui::RadioGroup* rdgFiltroData;
    ui::RadioGroup* rdgTipoRelatorio;
    QCheckBox* ckbImprimirBonus;
    QCheckBox* ckbImprimirMotoristaPagina;

    // A missing or reversed period: the message, the focus on the start date and the
    // silent abort of the calling action.
    void ValidaPeriodo();

    // The exit checks of the code fields.
    void edtClienteExit(QObject* sender);
    void edtViagemExit(QObject* sender);
    void edtCTeExit(QObject* sender);
    void EdtApuracaoExit(QObject* sender);
    void edtMotoristaExit(QObject* sender);
    void edtVeiculoExit(QObject* sender);

    // The search buttons (F3 in a code field runs its button's handler).
    void btnClienteClick(QObject* sender);
    void btnViagemClick(QObject* sender);
    void btnCTeClick(QObject* sender);
    void BtnApuracaoClick(QObject* sender);
    void btnMotoristaClick(QObject* sender);
    void btnVeiculoClick(QObject* sender);

    void ckbImprimirBonusClick(QObject* sender);
    void rdgTipoRelatorioClick(QObject* sender);

    // The company chosen (the combo's key value; 0 for all companies).
    double empresa() const;
    // The filter values as the statements receive them, the choices and the texts.
    comissao::EscolhasComissao escolhas() const;

    // The statements the print command opens and the two layouts it prints
    // (QryRelatorioFaturamento, qryRelatorioSintetico, Q_Gratificacao,
    // Qry_TotalGratificacao, ppRelatorio, ppRelatorioSintetico), with their events.
    std::unique_ptr<comissao::RelatorioComissao> Relatorios;

    // Both toolbar buttons: the period, the statement of the chosen mode ("Não há dados
    // para a Impressão do Relatório! " and the end when it has no row), one driver per
    // page or not, the bonus total, then the preview (B_Visualiza: the preview window,
    // released and the statement closed afterwards, also on failure) or the printer (the
    // statement stays open). With "Imprimir Bônus" the bonus report is loaded before and
    // printed after.
    void B_ImprimeClick(QObject* sender) override;

    // The bonus report printed with this one ("Imprimir Bônus"). Loading creates the hidden
    // bonus window (F_RFaturamentoBrutoGratificacaoMotorista) and opens its statement of
    // this window's mode with this window's filters (the argument is not consulted).
    // Printing, after the commission report, fills its header from this window's texts,
    // sets its group 0 by "Imprimir um Motorista por Página", previews it (Sender
    // B_Visualiza) or prints it, and frees the bonus window in any case; an empty bonus
    // statement prints nothing, and without a bonus window nothing happens.
    void CarregaQueryFaturamentoBrutoGratificacao(int P_TipoRelatorio);
    void ImprimeFaturamentoBrutoGratificacaoMotorista(QObject* Sender);

protected:
    // Opens the company list and selects the session's current company.
    void FormShow(QObject* sender) override;
    void retranslateUi() override;

    // "E&xportar": the export dialog on the statement of the chosen mode (opened with the
    // checks of "Visualiza") and its layout; the statement is closed afterwards.
    void B_ExportarClick(QObject* sender);

private:
    enum class Saida { Tela, Impressora };
    // The print command: the preview or the printer.
    void imprime(Saida saida, QObject* sender);

    void montaFiltros();
    void ligaCampos();
    // Prepares the bonus layout of the mode for printing: the header and group 0. False
    // when its statement returned no row.
    bool preparaBonus(int modo);
    // Frees the bonus window (closing its statements) and clears its reference.
    void liberaBonus();

    std::unique_ptr<TF_RFaturamentoBrutoGratificacaoMotorista> janelaBonus_;

    QLabel* lblEmpresa_;
    QLabel* lblPeriodo_;
    QLabel* lblA_;
    QLabel* lblClienteCaption_;
    QLabel* lblViagemCaption_;
    QLabel* lblCTeCaption_;
    QLabel* lblApuracaoCaption_;
    QLabel* lblMotoristaCaption_;
    QLabel* lblVeiculoCaption_;

    forms::CodeField* cliente_ = nullptr;
    forms::CodeField* viagem_ = nullptr;
    forms::CodeField* cte_ = nullptr;
    forms::CodeField* apuracao_ = nullptr;
    forms::CodeField* motorista_ = nullptr;
    forms::CodeField* veiculo_ = nullptr;
};

// The window most recently created by the entry point (overwritten, never cleared).
extern TF_RFaturamentoLiquidoComissaoMotorista* F_RFaturamentoLiquidoComissaoMotorista;
