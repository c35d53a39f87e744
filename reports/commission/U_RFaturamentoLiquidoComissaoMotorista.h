#pragma once

#include <QDialog>

// The commission report window: "Relatório de Faturamento Liquido para Comissão".
class TF_RFaturamentoLiquidoComissaoMotorista : public QDialog {
    Q_OBJECT
public:
    explicit TF_RFaturamentoLiquidoComissaoMotorista(QWidget* parent = nullptr);

    // Reads the server clock; modeless: shows the window and returns. Modal: refuses with
    // a warning when the clocks differ by more than 3 hours, otherwise shows the window
    // and returns when it closes. The caller destroys a modal window afterwards.
    void ExibeRelatorio(bool Modal);
};

// The window most recently created by the entry point (overwritten, never cleared).
extern TF_RFaturamentoLiquidoComissaoMotorista* F_RFaturamentoLiquidoComissaoMotorista;
