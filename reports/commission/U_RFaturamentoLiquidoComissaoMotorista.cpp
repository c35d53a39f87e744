#include "reports/commission/U_RFaturamentoLiquidoComissaoMotorista.h"

#include "data/Relogio.h"
#include "data/RotinasBanco.h"

#include "platform/ui/Messages.h"

TF_RFaturamentoLiquidoComissaoMotorista* F_RFaturamentoLiquidoComissaoMotorista = nullptr;

TF_RFaturamentoLiquidoComissaoMotorista::TF_RFaturamentoLiquidoComissaoMotorista(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_RFaturamentoLiquidoComissaoMotorista"));
    setWindowTitle(QStringLiteral("Relatório de Faturamento Liquido para Comissão"));
    resize(634, 415);
}

void TF_RFaturamentoLiquidoComissaoMotorista::ExibeRelatorio(bool Modal)
{
    const QDateTime servidor = rotinas::RetornaDataServidor();
    const QDateTime local = relogioLocal(servidor);
    if (!Modal) {
        show();
        return;
    }
    if (relogioMuitoDiferente(servidor, local)) {
        ui::warning(QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    exec();
}
