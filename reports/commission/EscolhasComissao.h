#pragma once

#include "reports/commission/ConsultasComissao.h"

#include <QString>

namespace comissao {

// Texts of the window that the bonus report prints in its header.
struct TextosCabecalho {
    QString empresa;            // the company as the combo shows it
    QString dataInicial;        // the two date fields' texts
    QString dataFinal;
    QString apuracao;           // the assessment field's text
    QString motorista;          // the driver field's text
    QString descricaoMotorista; // the driver's description label
};

// What the print command reads from the window (or the batch run from its request).
struct EscolhasComissao {
    FiltrosComissao filtros;
    double apuracao = 0;            // the bonus assessment (0: none)
    int tipoRelatorio = 0;          // 0 analytic, 1 synthetic
    bool imprimirBonus = false;
    bool motoristaPorPagina = false;
    TextosCabecalho textos;
};

} // namespace comissao
