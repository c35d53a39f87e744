/*
 * Describes the WSTransacional service, whose one operation sends a requestTO and gets back an
 * array of fieldTO. Beside the usual type and operation tables it carries a method table with the
 * names and flags of the parameters.
 */
#include "webservices/WS_PamCard/WS_PamCard.h"

#include "webservices/Namespaces.h"

namespace webservices {

namespace {

// ---- types -------------------------------------------------------------------------

constexpr unsigned opcionalNaoQualificado = opcional | naoQualificado;

// The array type is responseTO but its items are written as fields: two key and value pairs become
// two sibling fields elements next to context.
constexpr PropertyDecl mRequestTO[] = {
    {"context", Kind::String, {}, opcionalNaoQualificado, {}},
    // Repeated <fields> elements, without a wrapper.
    {"fields", Kind::Array, "responseTO", opcional | ilimitado | anulavel | naoQualificado, "fields"}};
constexpr PropertyDecl mFieldTO[] = {
    {"key", Kind::String, {}, opcionalNaoQualificado, {}}, {"value", Kind::String, {}, opcionalNaoQualificado, {}}};

constexpr TypeDecl tipos[] = {
    classe("requestTO", {}, ns::pamcard, mRequestTO),
    classe("fieldTO", {}, ns::pamcard, mFieldTO),
    arranjo("responseTO", {}, ns::pamcard, Kind::Class, "fieldTO"),
};

constexpr std::span<const TypeDecl> blocos[] = {tipos};

// ---- WSTransacional ----------------------------------------------------------------

constexpr ArgumentDecl aExecute[] = {{"arg0", Kind::Class, "requestTO"}};
constexpr OperationDecl operacoes[] = {{"execute", aExecute, resultado(Kind::Array, "responseTO")}};
constexpr InterfaceDecl WSTransacional{"WSTransacional", operacoes};

// The names must match elsewhere: arg0 is the argument in aExecute, and return is the result name
// given in mExecute.
constexpr InfoParametro pExecute[] = {
    {"arg0", naoQualificado, {}, {}},
    {"return", naoQualificado, {}, "fields"},
};
constexpr InfoMetodo mExecute[] = {{"execute", opcional | naoQualificado, "return", pExecute}};

// InfoOperacoes::Tabela goes together with mExecute in the last field, which supplies the
// per-method details.
constexpr RegistroInterface interfaces[] = {
    {&WSTransacional, ns::pamcard, {}, Acao::Nenhuma, true, InfoOperacoes::Tabela, {}, mExecute},
};

constexpr Unidade unidadeDeclarada{"WS_PamCard", 0, interfaces, blocos};

} // namespace

const Unidade& unidadeWS_PamCard() { return unidadeDeclarada; }

} // namespace webservices
