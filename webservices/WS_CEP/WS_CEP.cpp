/*
 * Describes the IZUQCep lookup service in constant tables and ties its CepStruct type to a C++
 * class. Both operations return an array of CepStruct. The first call to unidadeWS_CEP registers
 * the factory for that class, while the constructor finds its type in the soap registry by unit
 * and type name.
 */
#include "webservices/WS_CEP/WS_CEP.h"

#include "webservices/Namespaces.h"
#include "webservices/ProvedorRemoto.h"

namespace webservices {

namespace {

constexpr std::string_view unidade = "WS_CEP";

// Keep the order equal to CepStruct::Propriedade, from cod_munic at 0 to bairro at 5, since the
// accessors pick members by that index.
constexpr PropertyDecl mCepStruct[] = {
    {"cod_munic", Kind::Int, {}, 0, {}},       {"cep", Kind::WideString, {}, 0, {}},
    {"endereco", Kind::WideString, {}, 0, {}}, {"uf", Kind::WideString, {}, 0, {}},
    {"nome_munic", Kind::WideString, {}, 0, {}}, {"bairro", Kind::WideString, {}, 0, {}}};

// CepStruct has to stay first, because the factory is registered for tipos[0].
constexpr TypeDecl tipos[] = {
    classe("CepStruct", {}, ns::actionWebService, mCepStruct),
    arranjo("CepStructArray", {}, ns::actionWebService, Kind::Class, "CepStruct"),
};

constexpr std::span<const TypeDecl> blocos[] = {tipos};

constexpr ArgumentDecl aConsultaCep[] = {
    {"pHashAut", Kind::WideString, {}}, {"cep", Kind::WideString, {}}, {"pInfo", Kind::WideString, {}}};
constexpr ArgumentDecl aConsultaEndereco[] = {
    {"pHashAut", Kind::WideString, {}}, {"endereco", Kind::WideString, {}}, {"bairro", Kind::WideString, {}},
    {"nome_munic", Kind::WideString, {}}, {"uf", Kind::WideString, {}},     {"limit", Kind::Int, {}},
    {"pInfo", Kind::WideString, {}}};

constexpr auto operacoes = operacoesProvedor(
    {"ConsultaCep", aConsultaCep, resultado(Kind::Array, "CepStructArray")},
    {"ConsultaEndereco", aConsultaEndereco, resultado(Kind::Array, "CepStructArray")});

constexpr InterfaceDecl IZUQCep{"IZUQCep", operacoes};

constexpr RegistroInterface interfaces[] = {
    {&IZUQCep, ns::izuqCep, "utf-8", Acao::NamespaceCerquilha, false},
};

constexpr Unidade unidadeDeclarada{unidade, 0, interfaces, blocos};

} // namespace

const Unidade& unidadeWS_CEP()
{
    // Runs once, on the first call, and is safe against concurrent first calls because static
    // locals are initialised under a guard.
    static const bool fabrica = [] {
        soap::registerFactory(tipos[0], [] { return soap::Object(std::make_unique<WS_CEP::CepStruct>()); });
        return true;
    }();
    (void)fabrica;
    return unidadeDeclarada;
}

namespace WS_CEP {

CepStruct::CepStruct() : Remotable(soap::remClassRegistry().classType(unidade, "CepStruct")) {}

} // namespace WS_CEP
} // namespace webservices
