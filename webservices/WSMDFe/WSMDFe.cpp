/*
 * Builds constant tables that describe the IMDFe service, from data types through arguments and
 * operations to one unit descriptor, and implements the C++ objects behind the MDFe types. Tables
 * refer to types by name, so a name has to be spelt alike wherever it is used. unidadeWSMDFe hands
 * out the descriptor and, on its first call, registers the factories that build MDFe2 and MDFe.
 * The constructors and novaEmpresa4 look their type up in the soap registry by unit name plus type
 * name, so they depend on the registry knowing this unit.
 */
#include "webservices/WSMDFe/WSMDFe.h"

#include "webservices/Enumeracoes.h"
#include "webservices/Namespaces.h"

namespace webservices {

namespace {

// Shared by the unit descriptor and the registry lookups below, so the name declared and the name
// searched for stay the same.
constexpr std::string_view unidade = "WSMDFe";

// ---- types -------------------------------------------------------------------------

constexpr PropertyDecl mMDFe2[] = {
    wcf("Chave", Kind::String),
    wcf("ChavesDeCTe", Kind::Array, "ArrayOfstring", "string"),
    wcf("DataAutorizacao", Kind::DateTime),
    wcf("DataEmissao", Kind::String),
    wcf("Numero", Kind::Int),
    wcf("PDF", Kind::String),
    wcf("Protocolo", Kind::Int),
    wcf("ProtocoloAutorizacao", Kind::String),
    wcf("ProtocolosDeCTe", Kind::Array, "ArrayOfint", "int"),
    wcf("Serie", Kind::Int),
    wcf("StatusMDFe", Kind::Enumeration, "StatusMDFe"),
    wcf("TransportadoraEmitente", Kind::Class, "Empresa4"),
    wcf("UFDestino", Kind::String),
    wcf("UFOrigem", Kind::String),
    wcf("XML", Kind::String),
    wcf("XMLAutorizacao", Kind::String),
};

// The wrappers differ only in what they carry: a plain kind stands alone, while a class or
// enumeration also gives the name of its type.
constexpr auto mRetornoOfboolean2 = retornoPlataforma(Kind::Boolean);
constexpr auto mRetornoOfstring2 = retornoPlataforma(Kind::String);
constexpr auto mRetornoOfMDFeUBGeyIFJ2 = retornoPlataforma(Kind::Class, "MDFe2");
constexpr auto mRetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2 = retornoPlataforma(Kind::Class, "PaginacaoOfMDFeUBGeyIFJ2");
constexpr auto mRetornoOfStatusMDFeCgwIm_SdB2 = retornoPlataforma(Kind::Enumeration, "StatusMDFe");
constexpr auto mRetornoOfProtocoloMDFeManualUBGeyIFJ2 = retornoPlataforma(Kind::Class, "ProtocoloMDFeManual2");

constexpr auto mPaginacaoOfMDFeUBGeyIFJ2 = paginacaoPlataforma("ArrayOfMDFe", "MDFe");

// The first string of an entry is the key that other tables use. A paged result resolves in steps:
// RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2 holds PaginacaoOfMDFeUBGeyIFJ2, which holds
// ArrayOfMDFe, whose items are MDFe2. These links are plain text, so renaming an entry means
// changing each string that mentions it.
constexpr TypeDecl tipos[] = {
    classe("MDFe2", "MDFe", ns::mdfe, mMDFe2),
    elemento("MDFe", ns::mdfe, "MDFe2"),
    arranjo("ArrayOfMDFe", {}, ns::mdfe, Kind::Class, "MDFe2"),
    classeSemMembros("Empresa4", "Empresa", ns::naoInformado),
    classeSemMembros("MDFeManual2", "MDFeManual", ns::naoInformado),
    elemento("MDFeManual", ns::naoInformado, "MDFeManual2"),
    classeSemMembros("MDFeAquaviario2", "MDFeAquaviario", ns::naoInformado),
    elemento("MDFeAquaviario", ns::naoInformado, "MDFeAquaviario2"),
    classeSemMembros("ProtocoloMDFeManual2", "ProtocoloMDFeManual", ns::mdfe),
    elemento("ProtocoloMDFeManual", ns::mdfe, "ProtocoloMDFeManual2"),
    classe("RetornoOfboolean2", "RetornoOfboolean", ns::sgt, mRetornoOfboolean2),
    elemento("RetornoOfboolean", ns::sgt, "RetornoOfboolean2"),
    classe("RetornoOfstring2", "RetornoOfstring", ns::sgt, mRetornoOfstring2),
    elemento("RetornoOfstring", ns::sgt, "RetornoOfstring2"),
    classe("RetornoOfMDFeUBGeyIFJ2", "RetornoOfMDFeUBGeyIFJ", ns::sgt, mRetornoOfMDFeUBGeyIFJ2),
    elemento("RetornoOfMDFeUBGeyIFJ", ns::sgt, "RetornoOfMDFeUBGeyIFJ2"),
    classe("RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2", "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU", ns::sgt,
           mRetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2),
    elemento("RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU", ns::sgt, "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"),
    classe("PaginacaoOfMDFeUBGeyIFJ2", "PaginacaoOfMDFeUBGeyIFJ", ns::sgt, mPaginacaoOfMDFeUBGeyIFJ2),
    elemento("PaginacaoOfMDFeUBGeyIFJ", ns::sgt, "PaginacaoOfMDFeUBGeyIFJ2"),
    classe("RetornoOfStatusMDFeCgwIm_SdB2", "RetornoOfStatusMDFeCgwIm_SdB", ns::sgt, mRetornoOfStatusMDFeCgwIm_SdB2),
    elemento("RetornoOfStatusMDFeCgwIm_SdB", ns::sgt, "RetornoOfStatusMDFeCgwIm_SdB2"),
    classe("RetornoOfProtocoloMDFeManualUBGeyIFJ2", "RetornoOfProtocoloMDFeManualUBGeyIFJ", ns::sgt,
           mRetornoOfProtocoloMDFeManualUBGeyIFJ2),
    elemento("RetornoOfProtocoloMDFeManualUBGeyIFJ", ns::sgt, "RetornoOfProtocoloMDFeManualUBGeyIFJ2"),
    arranjo("ArrayOfstring", {}, ns::wcfArrays, Kind::String),
    arranjo("ArrayOfint", {}, ns::wcfArrays, Kind::Int),
    tipoSimples("StreamBody", ns::wcfMessage, Kind::StreamBody),
};

constexpr std::span<const TypeDecl> blocos[] = {tipos};

// ---- IMDFe -------------------------------------------------------------------------

constexpr ArgumentDecl tipoRetorno{"tipoDocumentoRetorno", Kind::Enumeration, "TipoDocumentoRetorno"};
// Reused with limite by the three paged argument lists, so that paging is declared alike in them.
constexpr ArgumentDecl inicio{"inicio", Kind::Int, {}};
constexpr ArgumentDecl limite{"limite", Kind::Int, {}};
constexpr auto paginas = resultado(Kind::Class, "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2");
constexpr auto booleano = resultado(Kind::Class, "RetornoOfboolean2");

constexpr ArgumentDecl aBuscarMDFes[] = {{"protocoloIntegracaoCarga", Kind::Int, {}}, tipoRetorno, inicio, limite};
constexpr ArgumentDecl aBuscarMDFesPorPeriodo[] = {
    {"dataInicial", Kind::String, {}}, {"dataFinal", Kind::String, {}}, tipoRetorno, inicio, limite};
constexpr ArgumentDecl aBuscarMDFePorProtocolo[] = {{"protocoloMDFe", Kind::Int, {}}, tipoRetorno};
constexpr ArgumentDecl aChaveCTe[] = {{"chaveCTe", Kind::String, {}}};
constexpr ArgumentDecl aEnviarArquivoXMLMDFe[] = {{"arquivo", Kind::StreamBody, "StreamBody"}};
constexpr ArgumentDecl aSolicitarEmissaoMDFe[] = {{"mdfeManual", Kind::Class, "MDFeManual2"}};
constexpr ArgumentDecl aBuscarMDFesPorMDFeManual[] = {
    {"protocoloIntegracaoMDFeManual", Kind::Int, {}}, tipoRetorno, inicio, limite};
constexpr ArgumentDecl aEnviarMDFeAquaviario[] = {{"mdfeAquaviario", Kind::Class, "MDFeAquaviario2"}};
constexpr ArgumentDecl aAtualizarSituacaoMDFeAquaviario[] = {
    {"chaveMDFe", Kind::String, {}},          {"statusMDFe", Kind::Enumeration, "StatusMDFe"},
    {"protocolo", Kind::Int, {}},             {"dataEvento", Kind::DateTime, {}},
    {"mensagemRetornoSefaz", Kind::String, {}}, {"motivo", Kind::String, {}}};

// BuscarMDFes and BuscarMDFesPorCarga share one argument list, as do the two operations that take
// aChaveCTe, so editing such a list changes both operations.
constexpr OperationDecl operacoes[] = {
    {"BuscarMDFes", aBuscarMDFes, paginas},
    {"BuscarMDFesPorCarga", aBuscarMDFes, paginas},
    {"BuscarMDFesPorPeriodo", aBuscarMDFesPorPeriodo, paginas},
    {"BuscarMDFePorProtocolo", aBuscarMDFePorProtocolo, resultado(Kind::Class, "RetornoOfMDFeUBGeyIFJ2")},
    {"SolicitarEncerramentoMDFePorChaveCTe", aChaveCTe, booleano},
    {"EnviarArquivoXMLMDFe", aEnviarArquivoXMLMDFe, resultado(Kind::Class, "RetornoOfstring2")},
    {"ConsultaStatusMDFePorChaveCTe", aChaveCTe, resultado(Kind::Class, "RetornoOfStatusMDFeCgwIm_SdB2")},
    {"SolicitarEmissaoMDFe", aSolicitarEmissaoMDFe, resultado(Kind::Class, "RetornoOfProtocoloMDFeManualUBGeyIFJ2")},
    {"BuscarMDFesPorMDFeManual", aBuscarMDFesPorMDFeManual, paginas},
    {"EnviarMDFeAquaviario", aEnviarMDFeAquaviario, booleano},
    {"AtualizarSituacaoMDFeAquaviario", aAtualizarSituacaoMDFeAquaviario, booleano},
};

constexpr InterfaceDecl IMDFe{"IMDFe", operacoes};

constexpr RegistroInterface interfaces[] = {
    {&IMDFe, ns::servicoPadrao, "utf-8", Acao::NamespaceInterface, true, InfoOperacoes::Wcf, ns::sgt},
};

// The tables are held by reference or span, which works because they are namespace-scope constants
// that live as long as the program.
constexpr Unidade unidadeDeclarada{unidade, unsigned(Plataforma::MDFe), interfaces, blocos};

// Finds a type by exact, case-sensitive name with a linear scan, so MDFe does not match MDFe2. An
// undeclared name throws ContractError instead of returning a null.
const TypeDecl& tipo(std::string_view nome)
{
    // Iterating by reference matters: the function returns a reference to the table entry itself,
    // and a copied loop variable would leave it dangling.
    for (const auto& t : tipos)
        if (t.name == nome) return t;
    throw soap::ContractError(std::string(nome) + " is not declared in WSMDFe");
}

} // namespace

const Unidade& unidadeWSMDFe()
{
    // A static local runs its initialiser once, even when several threads make the first call
    // together. If tipo throws, the static stays uninitialised and the next call tries the
    // registration again.
    static const bool fabricas = [] {
        soap::registerFactory(tipo("MDFe2"), [] { return soap::Object(std::make_unique<WSMDFe::MDFe2>()); });
        soap::registerFactory(tipo("MDFe"), [] { return soap::Object(std::make_unique<WSMDFe::MDFe>()); });
        return true;
    }();
    (void)fabricas;
    return unidadeDeclarada;
}

namespace WSMDFe {

MDFe2::MDFe2() : Remotable(soap::remClassRegistry().classType(unidade, "MDFe2")) {}

// Passes its own type through the protected MDFe2 constructor, so the object is tagged as the
// element MDFe while it keeps the accessors of MDFe2.
MDFe::MDFe() : MDFe2(soap::remClassRegistry().classType(unidade, "MDFe")) {}

std::optional<QStringList> MDFe2::ChavesDeCTe() const
{
    // The pointer is null when the property holds no array, which becomes nullopt; an array
    // without items gives an empty list instead.
    const auto* items = get(pChavesDeCTe).as<soap::ValueArray>();
    if (!items) return std::nullopt;
    QStringList list;
    // An item that is not a QString becomes an empty string rather than being dropped, so
    // positions are kept: three items with a bad second one still give a list of three.
    for (const auto& item : *items) list.append(item.as<QString>() ? *item.as<QString>() : QString());
    return list;
}

void MDFe2::setChavesDeCTe(std::optional<QStringList> v)
{
    // nullopt stores an empty Value, while an empty list goes on to store an array with no items,
    // so the getter can tell the two apart.
    if (!v) return set(pChavesDeCTe, soap::Value());
    soap::ValueArray items;
    // The list was taken by value, so its strings can be moved out without touching the caller's
    // copy.
    for (auto& s : *v) items.emplace_back(std::move(s));
    set(pChavesDeCTe, std::move(items));
}

std::optional<std::vector<qint32>> MDFe2::ProtocolosDeCTe() const
{
    const auto* items = get(pProtocolosDeCTe).as<soap::ValueArray>();
    if (!items) return std::nullopt;
    std::vector<qint32> list;
    // An item of another kind is read as 0, which keeps the positions but looks the same as a
    // stored 0.
    for (const auto& item : *items) list.push_back(item.as<qint32>() ? *item.as<qint32>() : 0);
    return list;
}

void MDFe2::setProtocolosDeCTe(std::optional<std::vector<qint32>> v)
{
    // Same rule as setChavesDeCTe: nullopt clears the property, an empty vector stores an empty
    // array.
    if (!v) return set(pProtocolosDeCTe, soap::Value());
    soap::ValueArray items;
    for (qint32 n : *v) items.emplace_back(n);
    set(pProtocolosDeCTe, std::move(items));
}

// Empresa4 has no C++ class of its own here, so the object is made from its registry entry. The
// entry pointer is dereferenced directly, so the type must already be in the registry.
soap::Object novaEmpresa4()
{
    const auto& registry = soap::remClassRegistry();
    return soap::createObject(registry, *registry.classType(unidade, "Empresa4").entry);
}

} // namespace WSMDFe
} // namespace webservices
