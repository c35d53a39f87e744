/*
 * Turns the units' constant declaration tables into entries in the SOAP type and interface
 * registries. registraNaCarga starts the process once for the global registries; registraContratos
 * then takes the units in order, and registraUnidade enters each one's interfaces, types and
 * shared enumerations. Argument types are resolved through tipoDeclarado, which reads the tables
 * and not the registry, so interfaces can be entered before the types they mention.
 */
#include "webservices/Registro.h"

#include "webservices/Enumeracoes.h"
#include "webservices/Namespaces.h"
#include "webservices/ApisulLog/ApisulLog.h"
#include "webservices/InvoiceCareServices1/InvoiceCareServices1.h"
#include "webservices/U_AverbacaoSeguroATM/U_AverbacaoSeguroATM.h"
#include "webservices/U_RoterizacaoVisilogWS/U_RoterizacaoVisilogWS.h"
#include "webservices/WSCTe/WSCTe.h"
#include "webservices/WSCargas/WSCargas.h"
#include "webservices/WSIntegracaoRavex/WSIntegracaoRavex.h"
#include "webservices/WSIntegracaoSafeTrace/WSIntegracaoSafeTrace.h"
#include "webservices/WSMDFe/WSMDFe.h"
#include "webservices/WSNFe/WSNFe.h"
#include "webservices/WS_CEP/WS_CEP.h"
#include "webservices/WS_MDE/WS_MDE.h"
#include "webservices/WS_PamCard/WS_PamCard.h"

#include "platform/soap/XsdNames.h"

#include <array>
#include <mutex>
#include <string>

namespace webservices {

namespace {

std::string padraoAcao(const RegistroInterface& r)
{
    const std::string ns(r.nameSpace);
    const std::string op(soap::operationPlaceholder);
    switch (r.acao) {
    case Acao::Nenhuma: return {};
    case Acao::NamespaceCerquilha: return ns + "#" + op;
    case Acao::NamespaceBarra: return ns + "/" + op;
    case Acao::Namespace: return ns + op;
    case Acao::NamespaceInterface: return ns + std::string(r.interface->name) + "/" + op;
    }
    return {};
}

// The item element name of an array type: its registered item class's XML name or the
// simple type's name.
std::string nomeItem(const Unidade& u, const soap::TypeDecl& arranjo)
{
    // An item type that is named but not declared in the unit raises no error here; the name then
    // comes from the item kind.
    if (!arranjo.itemType.empty())
        if (const auto* item = tipoDeclarado(u, arranjo.itemType)) return std::string(item->xml());
    return soap::xsdNameOf(arranjo.itemKind);
}

// The WCF services' rule: every operation optional and nillable with its result element
// OperationResult (nillable, in the result types' namespace); string, data-contract and
// array arguments nillable in their types' namespaces; enumerations and file bodies only
// with their namespace; integers and booleans not at all. Arguments whose type is not
// settled are left out.
void registraWcf(const Unidade& u, const RegistroInterface& r, soap::InterfaceRegistry& inv)
{
    const auto nome = r.interface->name;
    for (const auto& op : r.interface->operations) {
        // An operation Abrir, for example, gets the result element AbrirResult, and both
        // registrations below must use that same name.
        const std::string retorno = std::string(op.name) + "Result";
        inv.registerMethodInfo(nome, op.name, soap::Optional | soap::Nillable, retorno);
        inv.registerParamInfo(nome, op.name, {retorno, soap::Nillable, std::string(r.namespaceResultado), {}});
        for (const auto& a : op.arguments) {
            soap::ParamInfo p{std::string(a.name), 0, {}, {}};
            const soap::TypeDecl* tipo = a.type.empty() ? nullptr : tipoDeclarado(u, a.type);
            // Stops on a misspelled type name before the switch dereferences tipo. The check also
            // covers kinds that the switch would skip, and entries made before the throw stay in
            // the registry.
            if (!a.type.empty() && !tipo)
                throw soap::ContractError(std::string(nome) + "." + std::string(op.name) + ": type "
                                          + std::string(a.type) + " is not declared in " + std::string(u.nome));
            // The continue in the default branch moves on to the next argument, so
            // registerParamInfo is not reached for it.
            switch (a.kind) {
            case Kind::String:
            case Kind::WideString:
            case Kind::DateTime:
            case Kind::Decimal: p.flags = soap::Nillable; break;
            case Kind::Named:
            case Kind::Class: p.flags = soap::Nillable; p.nameSpace = tipo->nameSpace; break;
            case Kind::Array:
                p.flags = soap::Nillable;
                p.nameSpace = tipo->nameSpace;
                p.itemName = nomeItem(u, *tipo);
                break;
            case Kind::Enumeration:
            case Kind::StreamBody: p.nameSpace = tipo->nameSpace; break;
            default: continue; // numbers, booleans and arguments of unsettled type
            }
            inv.registerParamInfo(nome, op.name, std::move(p));
        }
    }
}

void registraTabela(const RegistroInterface& r, soap::InterfaceRegistry& inv)
{
    // Names, flags and namespaces go in as the table gives them; unlike registraWcf, nothing is
    // looked up or checked.
    for (const auto& m : r.tabela) {
        inv.registerMethodInfo(r.interface->name, m.operacao, m.flags, std::string(m.nomeRetorno));
        for (const auto& p : m.parametros)
            inv.registerParamInfo(r.interface->name, m.operacao,
                                  {std::string(p.nome), p.flags, std::string(p.nameSpace), std::string(p.nomeItem)});
    }
}

void registraTipo(std::string_view unidade, const soap::TypeDecl& t, soap::TypeRegistry& tipos)
{
    if (t.category != Category::Class) return tipos.registerXSInfo(unidade, t);
    tipos.registerXSClass(unidade, t);
    // Only classes reach this loop. An array member with item name Item yields
    // [ArrayItemName="Item"].
    for (const auto& p : t.properties)
        if (!p.itemName.empty())
            tipos.registerExternalPropName(unidade, t.name, p.name,
                                           "[ArrayItemName=\"" + std::string(p.itemName) + "\"]");
}

} // namespace

const soap::TypeDecl* tipoDeclarado(const Unidade& u, std::string_view nome)
{
    // The unit's own blocks are searched first, so a type declared there wins over a platform
    // enumeration of the same name.
    for (const auto& bloco : u.blocos)
        for (const auto& t : bloco)
            if (t.name == nome) return &t;
    if (u.plataforma)
        for (const auto& e : enumeracoesPlataforma())
            if ((e.unidades & u.plataforma) && e.tipo.name == nome) return &e.tipo;
    return nullptr;
}

std::span<const Unidade* const> unidades()
{
    // The size must match the list: with a larger number the remaining entries would be null, and
    // registraContratos dereferences each one.
    static const std::array<const Unidade*, 13> todas{
        &unidadeWS_CEP(),           &unidadeU_AverbacaoSeguroATM(), &unidadeWSIntegracaoRavex(),
        &unidadeWSIntegracaoSafeTrace(), &unidadeU_RoterizacaoVisilogWS(), &unidadeApisulLog(),
        &unidadeWSCargas(),         &unidadeWSNFe(),                &unidadeWSCTe(),
        &unidadeWSMDFe(),           &unidadeInvoiceCareServices1(), &unidadeWS_MDE(),
        &unidadeWS_PamCard()};
    return todas;
}

void registraUnidade(const Unidade& u, soap::TypeRegistry& tipos, soap::InterfaceRegistry& inv)
{
    for (const auto& r : u.interfaces) {
        inv.registerInterface(u.nome, *r.interface, r.nameSpace, r.encoding);
        inv.registerDefaultSOAPAction(r.interface->name, padraoAcao(r));
        if (r.documento) inv.registerDocumentInvokeOption(r.interface->name);
        if (r.info == InfoOperacoes::Wcf) registraWcf(u, r, inv);
        if (r.info == InfoOperacoes::Tabela) registraTabela(r, inv);
    }
    // Each type is entered under the unit's name, so a name declared by two units is registered
    // once for each.
    for (const auto& bloco : u.blocos)
        for (const auto& t : bloco) registraTipo(u.nome, t, tipos);
    if (u.plataforma)
        for (const auto& e : enumeracoesPlataforma())
            if (e.unidades & u.plataforma) tipos.registerXSInfo(u.nome, e.tipo);
}

void registraContratos(soap::TypeRegistry& tipos, soap::InterfaceRegistry& inv)
{
    // Has no guard against repetition; the once-only rule lives in registraNaCarga.
    for (const Unidade* u : unidades()) registraUnidade(*u, tipos, inv);
}

void registraNaCarga()
{
    // Concurrent callers wait until the first has finished. If registration throws, the flag stays
    // unset and the next call starts again from the first unit.
    static std::once_flag uma;
    std::call_once(uma, [] { registraContratos(soap::remClassRegistry(), soap::invRegistry()); });
}

} // namespace webservices
