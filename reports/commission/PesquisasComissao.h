#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The lookups behind the search buttons of the commission report: each one a statement
// for the word-search lookup window, with the column it returns and the column it
// preselects for the search. Values of the window enter these texts only as this
// program writes them: dates as dd/mm/yyyy date literals, codes as whole numbers.
namespace comissao {

struct Pesquisa {
    QString sql;
    int resultField = 1;  // 1-based column whose value the lookup returns
    int defaultField = 2; // 1-based column preselected for the search
};

// The comparison every lookup starts with: the third, "Contendo".
inline constexpr int kOperadorContendo = 3;

// TO_DATE('dd/mm/yyyy', 'DD/MM/YYYY') for a date; NULL for no date.
QString literalData(const QDate& data);
// The last second of a day, as a date literal: the end of a period that counts its
// last day whole, as the report does. NULL for no date.
QString literalFimDoDia(const QDate& data);
// A code as a whole number.
QString literalInteiro(double codigo);

// Customers: Código, Razão Social, CNPJ, Nome Fantasia; by name.
Pesquisa pesquisaCliente();
// Trips that are not cancelled, with issuer, vehicle, first driver and its status,
// subcontractor and CT-e count; the newest first. Searched by issuer.
Pesquisa pesquisaViagem();
// CT-e issued within the period, its last day whole (and of the company when above 0):
// Número, Série, Chave (the internal id, returned), Chave Acesso, Tomador; the newest
// first.
Pesquisa pesquisaCTe(const QDate& inicio, const QDate& fim, double empresa);
// Assessments wholly inside the period (its last day whole), with at least one driver line,
// of the company when it is above 0 (every company's with 0):
// ID, Data Inicial, Data Final, Motorista, Nome; the latest start first.
Pesquisa pesquisaApuracao(const QDate& inicio, const QDate& fim, double empresa);
// Employees (with an assessment above 0, only its drivers): Código, Motorista, Situação.
Pesquisa pesquisaMotorista(double apuracao);
// Equipment: Código, Descrição, Placa; by code.
Pesquisa pesquisaVeiculo();

// The company list of the window: the companies the session's user may see, each as
// "( nn) name", and the row "( 00) < Todas >" with code 0 (all companies), by that text:
// CODIGO_EMPRESA, EMPRESA.
QStringList textoEmpresas();

// Runs a lookup on the shared word-search window; a null variant when cancelled.
QVariant abrePesquisa(const Pesquisa& pesquisa);

} // namespace comissao
