/*
 * Describes the IZUQ service in constant tables and ties its NFeStruct type to a C++ class. The
 * first call to unidadeWS_MDE registers the factory for that class; its constructor finds the type
 * in the soap registry by unit and type name.
 */
#include "webservices/WS_MDE/WS_MDE.h"

#include "webservices/Namespaces.h"
#include "webservices/ProvedorRemoto.h"

namespace webservices {

namespace {

constexpr std::string_view unidade = "WS_MDE";

// With numero, shortens the table below: both fix the kind and leave the flags at 0.
constexpr PropertyDecl texto(std::string_view nome) { return {nome, Kind::WideString, {}, 0, {}}; }
constexpr PropertyDecl numero(std::string_view nome) { return {nome, Kind::Int, {}, 0, {}}; }

// The order must equal NFeStruct::Propriedade, from chave at 0 to email at 13. Only serie, nnf and
// codnf are integers, to be read with numero(); the rest go through texto(), and the compiler does
// not catch a mix-up.
constexpr PropertyDecl mNFeStruct[] = {
    texto("chave"),         texto("situacao"),         numero("serie"),   texto("dtautorizacao"),
    texto("dtemissao"),     texto("dtcancelamento"),   texto("docdestinatario"), texto("nomedestinatario"),
    texto("cnpj"),          numero("nnf"),             numero("codnf"),   texto("xmldestinatario"),
    texto("eventos"),       texto("email")};

// NFeStruct must remain entry 0, the one the factory registration refers to.
constexpr TypeDecl tipos[] = {
    classe("NFeStruct", {}, ns::uZuq, mNFeStruct),
    arranjo("NFeStructArray", {}, ns::uZuq, Kind::Class, "NFeStruct"),
};

constexpr std::span<const TypeDecl> blocos[] = {tipos};

constexpr ArgumentDecl aXmlArmazenado[] = {{"grupo", Kind::WideString, {}}, {"chave", Kind::WideString, {}}};
constexpr ArgumentDecl aConsultaNotasDestinadas[] = {
    {"grupo", Kind::WideString, {}},      {"cnpj", Kind::WideString, {}}, {"datainicial", Kind::WideString, {}},
    {"datafinal", Kind::WideString, {}}, {"limit", Kind::Int, {}},       {"customwhere", Kind::WideString, {}}};

constexpr auto operacoes = operacoesProvedor(
    {"XmlArmazenado", aXmlArmazenado, resultado(Kind::UnsignedByte)},
    {"ConsultaNotasDestinadas", aConsultaNotasDestinadas, resultado(Kind::Array, "NFeStructArray")});

constexpr InterfaceDecl IZUQ{"IZUQ", operacoes};

constexpr RegistroInterface interfaces[] = {
    {&IZUQ, ns::izuq, "utf-8", Acao::NamespaceCerquilha, false},
};

constexpr Unidade unidadeDeclarada{unidade, 0, interfaces, blocos};

} // namespace

const Unidade& unidadeWS_MDE()
{
    // The static guard makes the registration happen once, however often the descriptor is
    // requested.
    static const bool fabrica = [] {
        soap::registerFactory(tipos[0], [] { return soap::Object(std::make_unique<WS_MDE::NFeStruct>()); });
        return true;
    }();
    (void)fabrica;
    return unidadeDeclarada;
}

namespace WS_MDE {

NFeStruct::NFeStruct() : Remotable(soap::remClassRegistry().classType(unidade, "NFeStruct")) {}

} // namespace WS_MDE
} // namespace webservices
