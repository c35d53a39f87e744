#pragma once

// Helpers for the units' declaration tables, and the shape of a unit: its interfaces
// with their registration and its types in registration blocks.

#include "platform/soap/Contract.h"

#include <array>
#include <span>
#include <string_view>

namespace webservices {

using soap::ArgumentDecl;
using soap::Category;
using soap::InterfaceDecl;
using soap::Kind;
using soap::OperationDecl;
using soap::PropertyDecl;
using soap::TypeDecl;

inline constexpr unsigned opcional = soap::Optional;
inline constexpr unsigned ilimitado = soap::Unbounded;
inline constexpr unsigned anulavel = soap::Nillable;
inline constexpr unsigned naoQualificado = soap::Unqualified;
inline constexpr unsigned referenciaElemento = soap::ElementReference;

// Whether the WCF contracts make a member of this kind a reference (nillable) or a value.
constexpr bool referencia(Kind k)
{
    return k == Kind::String || k == Kind::WideString || k == Kind::Class || k == Kind::Array
           || k == Kind::StreamBody || k == Kind::XmlDocument || k == Kind::Variant;
}

// A member of a WCF data contract: references optional and nillable, values optional.
constexpr PropertyDecl wcf(std::string_view name, Kind kind, std::string_view type = {}, std::string_view item = {})
{
    return PropertyDecl{name, kind, type, referencia(kind) ? opcional | anulavel : opcional, item};
}

// The shipper platform's result shape around a payload (types RetornoOf...).
constexpr std::array<PropertyDecl, 5> retornoPlataforma(Kind objeto, std::string_view tipoObjeto = {})
{
    return {wcf("CodigoMensagem", Kind::Int), wcf("DataRetorno", Kind::String), wcf("Mensagem", Kind::String),
            wcf("Objeto", objeto, tipoObjeto), wcf("Status", Kind::Boolean)};
}

// The shipper platform's page of items (types PaginacaoOf...).
constexpr std::array<PropertyDecl, 2> paginacaoPlataforma(std::string_view arranjoItens, std::string_view nomeItem)
{
    return {wcf("Itens", Kind::Array, arranjoItens, nomeItem), wcf("NumeroTotalDeRegistro", Kind::Int)};
}

// A class with its members settled.
constexpr TypeDecl classe(std::string_view name, std::string_view xml, std::string_view ns,
                          std::span<const PropertyDecl> members, std::string_view base = {})
{
    TypeDecl t{};
    t.category = Category::Class;
    t.name = name;
    t.xmlName = xml;
    t.nameSpace = ns;
    t.base = base;
    t.properties = members;
    t.membersSettled = true;
    return t;
}

// A class of which some members are known (they are declared) and others not.
constexpr TypeDecl classeParcial(std::string_view name, std::string_view xml, std::string_view ns,
                                 std::span<const PropertyDecl> conhecidos, std::string_view base = {})
{
    TypeDecl t = classe(name, xml, ns, conhecidos, base);
    t.membersSettled = false;
    return t;
}

// A class whose members the contracts at hand do not give.
constexpr TypeDecl classeSemMembros(std::string_view name, std::string_view xml, std::string_view ns)
{
    TypeDecl t = classe(name, xml, ns, {});
    t.membersSettled = false;
    return t;
}

// The global element N of a complex type N2: derived from it, adds nothing.
constexpr TypeDecl elemento(std::string_view name, std::string_view ns, std::string_view complexo)
{
    return classe(name, {}, ns, {}, complexo);
}

// An array; for classes and enumerations `itemType` names the item's registered type.
// Kind::None: the items are not settled.
constexpr TypeDecl arranjo(std::string_view name, std::string_view xml, std::string_view ns, Kind itemKind,
                           std::string_view itemType = {})
{
    TypeDecl t{};
    t.category = Category::Array;
    t.name = name;
    t.xmlName = xml;
    t.nameSpace = ns;
    t.itemKind = itemKind;
    t.itemType = itemType;
    return t;
}

constexpr TypeDecl enumeracao(std::string_view name, std::string_view ns, std::span<const std::string_view> members,
                              std::string_view xml = {})
{
    TypeDecl t{};
    t.category = Category::Enumeration;
    t.name = name;
    t.xmlName = xml;
    t.nameSpace = ns;
    t.members = members;
    return t;
}

constexpr TypeDecl tipoSimples(std::string_view name, std::string_view ns, Kind kind)
{
    TypeDecl t{};
    t.category = Category::SimpleType;
    t.name = name;
    t.nameSpace = ns;
    t.itemKind = kind;
    return t;
}

// An operation of which only the name (and the arguments every operation of the
// interface takes first) is known.
constexpr OperationDecl soNome(std::string_view name, std::span<const ArgumentDecl> primeiros = {})
{
    return OperationDecl{name, primeiros, ArgumentDecl{"", Kind::None, ""}, false};
}

constexpr ArgumentDecl resultado(Kind kind, std::string_view type = {}) { return ArgumentDecl{"", kind, type}; }

// How an interface's SOAP action is made from its namespace and an operation's name.
enum class Acao {
    Nenhuma,                // empty action
    NamespaceCerquilha,     // namespace, "#", operation
    NamespaceBarra,         // namespace, "/", operation
    Namespace,              // namespace followed directly by the operation
    NamespaceInterface,     // namespace, interface name, "/", operation
};

// Which per-operation registration the interface carries.
enum class InfoOperacoes {
    Nenhuma, // element names are the operation and argument names themselves
    Wcf,     // results OperationResult, arguments in their types' namespaces (by rule)
    Tabela,  // as the interface's table says
};

struct InfoParametro {
    std::string_view nome; // an argument or the result element
    unsigned flags;
    std::string_view nameSpace;
    std::string_view nomeItem;
};

struct InfoMetodo {
    std::string_view operacao;
    unsigned flags;
    std::string_view nomeRetorno;
    std::span<const InfoParametro> parametros;
};

struct RegistroInterface {
    const InterfaceDecl* interface;
    std::string_view nameSpace;
    std::string_view encoding; // empty: none registered
    Acao acao;
    bool documento;            // document style; RPC (encoded) otherwise
    InfoOperacoes info = InfoOperacoes::Nenhuma;
    std::string_view namespaceResultado = {}; // Wcf: the namespace of the result types
    std::span<const InfoMetodo> tabela = {};    // Tabela
};

struct Unidade {
    std::string_view nome;
    unsigned plataforma; // Plataforma bit of a shipper-platform unit (its enumerations), else 0
    std::span<const RegistroInterface> interfaces;
    // The types in registration blocks (one block for most units).
    std::span<const std::span<const TypeDecl>> blocos;
};

} // namespace webservices
