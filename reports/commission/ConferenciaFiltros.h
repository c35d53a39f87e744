#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The checks of the commission report's filters, as plain functions of the filter
// values. Each code check runs one query of its own on Data_Base (released when the
// check ends, also on error) and answers the code's description, or nothing when the
// code is not accepted. A code of 0 means no restriction: callers do not check it.
namespace comissao {

// --- the period ---------------------------------------------------------------------

inline const QString kPeriodoIncompleto = QStringLiteral("ATENÇÃO: É necessário informar o início e o fim do período!");
inline const QString kPeriodoInvertido = QStringLiteral("ATENÇÃO: A Data Inicial não pode ser maior que a Data Final!");

// The message for a period that cannot be used (a date missing, or the end before the
// start); nothing for a usable one. Equal dates are a usable period.
std::optional<QString> problemaPeriodo(const QDate& inicio, const QDate& fim);

// --- messages of rejected codes -------------------------------------------------------

inline const QString kClienteInvalido = QStringLiteral("Cliente inválido ou não cadastrado.");
inline const QString kViagemInvalida = QStringLiteral("Viagem inválida ou não cadastrada.");
inline const QString kCTeInvalido = QStringLiteral("CTe inválido ou não cadastrado.");
inline const QString kApuracaoInvalida = QStringLiteral("Apuração inválida ou não localizada no Perído Informado.");
inline const QString kVeiculoInvalido = QStringLiteral("Veículo inválido ou não cadastrado.");
// The driver's message: with an assessment chosen, it says the driver is not in it.
QString mensagemMotoristaInvalido(double apuracao);

// --- statements -------------------------------------------------------------------------

// The trip's description: its emission and delivery dates with their captions.
inline const QString kDatasViagem =
    QStringLiteral("'Emissão: '||TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY') ||' - Entrega: '|| TO_CHAR(DATA_ENTREGA, 'DD/MM/YYYY')");
// Trips that count: cancelled ones are rejected although they exist.
inline const QString kViagemNaoCancelada = QStringLiteral("SITUACAO <> 'C'");

// :ID_CTE, and :CODIGO_EMPRESA when the check is limited to one company.
QStringList textoConfereCTe(bool porEmpresa);
// :data_inicial, :data_final, :apuracao_gratificacao, and :codigo_empresa when the check
// is limited to one company.
QStringList textoConfereApuracao(bool porEmpresa);
// :codigo_funcionario, and :apuracao_gratificacao when limited to an assessment's drivers.
QStringList textoConfereMotorista(bool porApuracao);
// :codigo_equipamento.
QStringList textoConfereVeiculo();

// --- the checks ---------------------------------------------------------------------------

// The customer's name.
std::optional<QString> descricaoCliente(double codigo);
// The trip's dates; a cancelled trip is not accepted.
std::optional<QString> descricaoViagem(double idViagem);
// "Série: <serie> -  Chave: <id> -  Tomador: <name>"; with a company above 0 only a
// CT-e of that company is accepted.
std::optional<QString> descricaoCTe(double idCte, double empresa);
// "<start> à <end>": an assessment wholly inside the period, with at least one driver
// line, and with a company above 0 of that company.
std::optional<QString> descricaoApuracao(double apuracao, double empresa, const QDate& inicio, const QDate& fim);
// The driver's name; with an assessment above 0 only its drivers are accepted.
std::optional<QString> descricaoMotorista(double motorista, double apuracao);
// The vehicle's description (at most 30 characters).
std::optional<QString> descricaoVeiculo(double codigo);

} // namespace comissao
