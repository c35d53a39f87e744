#pragma once

#include "reports/commission/PesquisasComissao.h"

#include <QDate>

namespace bonus {

// The drivers that appear in assessments wholly inside the period (its last day whole), of
// the assessment unless 0, of the company unless 0: Código, Motorista, Situação; by name.
// Dates and codes enter the text only as this program writes them.
comissao::Pesquisa pesquisaMotoristaApuracoes(const QDate& inicio, const QDate& fim, double apuracao, double empresa);

} // namespace bonus
