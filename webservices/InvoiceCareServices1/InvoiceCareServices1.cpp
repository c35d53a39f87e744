/*
 * Describes a SOAP service with two operations as constant tables that refer to one another, from
 * argument lists up to the unit that registraUnidade walks.
 */
#include "webservices/InvoiceCareServices1/InvoiceCareServices1.h"

#include "webservices/Namespaces.h"

namespace webservices {

namespace {

// Each name here must match the one given to resultado() in operacoes.
constexpr TypeDecl tipos[] = {
    tipoSimples("ObterDadosNFeResult", ns::servicoPadrao, Kind::WideString),
    tipoSimples("ObterListagemNFeResult", ns::servicoPadrao, Kind::WideString),
};

constexpr std::span<const TypeDecl> blocos[] = {tipos};

constexpr ArgumentDecl aObterDadosNFe[] = {
    {"userName", Kind::WideString, {}}, {"Password", Kind::WideString, {}}, {"chaveNFe", Kind::WideString, {}}};
constexpr ArgumentDecl aObterListagemNFe[] = {
    {"userName", Kind::WideString, {}}, {"Password", Kind::WideString, {}}, {"tipoNfe", Kind::Int, {}},
    {"PeriodoMesAno", Kind::WideString, {}}};

constexpr OperationDecl operacoes[] = {
    {"ObterDadosNFe", aObterDadosNFe, resultado(Kind::Named, "ObterDadosNFeResult")},
    {"ObterListagemNFe", aObterListagemNFe, resultado(Kind::Named, "ObterListagemNFeResult")},
};

constexpr InterfaceDecl InvoiceCareServicesSoap{"InvoiceCareServicesSoap", operacoes};

// The namespace already ends in a slash, so Acao::Namespace appends the operation directly;
// NamespaceBarra would double the slash. The final true selects document style.
constexpr RegistroInterface interfaces[] = {
    {&InvoiceCareServicesSoap, ns::servicoPadrao, "utf-8", Acao::Namespace, true},
};

// Platform bits 0 keep the shared enumerations out of this unit.
constexpr Unidade unidadeDeclarada{"InvoiceCareServices1", 0, interfaces, blocos};

} // namespace

const Unidade& unidadeInvoiceCareServices1() { return unidadeDeclarada; }

} // namespace webservices
