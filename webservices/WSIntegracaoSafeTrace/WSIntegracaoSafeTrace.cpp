/*
 * Describes, in constant tables, a service interface whose single operation, xml, takes three wide
 * strings and returns one, and hands out the finished descriptor through one accessor.
 */
#include "webservices/WSIntegracaoSafeTrace/WSIntegracaoSafeTrace.h"

#include "webservices/Namespaces.h"

namespace webservices {

namespace {

constexpr ArgumentDecl aXml[] = {
    {"xml", Kind::WideString, {}}, {"codigoEmpresa", Kind::WideString, {}}, {"senha", Kind::WideString, {}}};

constexpr OperationDecl operacoes[] = {{"xml", aXml, resultado(Kind::WideString)}};

constexpr InterfaceDecl LeitorCarnesWS{"LeitorCarnesWS", operacoes};

constexpr RegistroInterface interfaces[] = {
    {&LeitorCarnesWS, ns::safeTrace, "UTF-8", Acao::Nenhuma, true},
};

// The last field is empty because the operation uses only plain strings and needs no type table.
constexpr Unidade unidadeDeclarada{"WSIntegracaoSafeTrace", 0, interfaces, {}};

} // namespace

const Unidade& unidadeWSIntegracaoSafeTrace() { return unidadeDeclarada; }

} // namespace webservices
