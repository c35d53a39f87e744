// The registration at load checked against the services' contracts: each interface's
// namespace, description encoding, SOAP action, style and operations; the types' XML
// names, namespaces, flags and item names; the counts the contracts state.
#include "webservices/Contagens.h"
#include "webservices/Enumeracoes.h"
#include "webservices/Namespaces.h"
#include "webservices/Registro.h"

#include <gtest/gtest.h>

#include <set>

using namespace soap;
using namespace webservices;

namespace {

// Runs the load registration before handing out the registry, so a test gives the same result
// whether it runs alone, first or last. It is called many times within one test, and the tests
// count on the repeated calls leaving the registry as it was.
const TypeRegistry& tipos()
{
    registraNaCarga();
    return remClassRegistry();
}

// The interface side of the same rule as tipos(): registration first, then the registry. Both
// helpers start the same registration, so it does not matter which of them a test reaches first.
const InterfaceRegistry& interfaces()
{
    registraNaCarga();
    return invRegistry();
}

// Brings the namespace constants and registry views to QString, so that they can be compared with
// the QString values the expectations are written in.
QString q(std::string_view s) { return QString::fromUtf8(s); }

const QString tempuri = QStringLiteral("http://tempuri.org/");
// An action that cannot be made.
const QString kRecusada = QStringLiteral("<refused>");

} // namespace

// Walks a table of expectations in step with the registry. Rows are matched by position and not by
// name, so an interface registered out of order fails here even when its own data is right.
TEST(RegistroInterfaces, EachInterfaceAsTheServiceDeclaresIt)
{
    const struct {
        const char* interface;
        const char* unidade;
        QString nameSpace;
        const char* encoding;
        const char* operacao;
        QString acao;
        bool documento;
        int operacoes;
    } casos[] = {
        {"IZUQCep", "WS_CEP", "urn:U_ZUQ-IZUQCep", "utf-8", "ConsultaCep", "urn:U_ZUQ-IZUQCep#ConsultaCep", false, 9},
        {"ATMWebSvrPortType", "U_AverbacaoSeguroATM", "urn:ATMWebSvr", "ISO-8859-1", "averbaCTe",
         "urn:ATMWebSvr#averbaCTe", false, 7},
        // Its action needs the service's address, which the contracts do not give: refused.
        {"SiviraFullWebServiceSoap", "WSIntegracaoRavex", q(ns::ravex), "utf-8", "Autenticar", kRecusada, true, 27},
        {"SiviraFullWebServiceHttpGet", "WSIntegracaoRavex", q(ns::ravex), "utf-8", "Autenticar", "", false, 11},
        {"SiviraFullWebServiceHttpPost", "WSIntegracaoRavex", q(ns::ravex), "utf-8", "Autenticar", "", false, 11},
        {"LeitorCarnesWS", "WSIntegracaoSafeTrace", q(ns::safeTrace), "UTF-8", "xml", "", true, 1},
        {"VisiLog_Rotas_PRO_WSSoap", "U_RoterizacaoVisilogWS", tempuri, "utf-8", "getRotas", tempuri + "getRotas", true, 3},
        {"ISMP", "ApisulLog", tempuri, "utf-8", "InsereSMP", tempuri + "ISMP/InsereSMP", true, 12},
        {"ICargas", "WSCargas", tempuri, "utf-8", "ConfirmarIntegracaoCarga", tempuri + "ICargas/ConfirmarIntegracaoCarga",
         true, 101},
        {"INFe", "WSNFe", tempuri, "utf-8", "IntegrarNotasFiscais", tempuri + "INFe/IntegrarNotasFiscais", true, 34},
        {"ICTe", "WSCTe", tempuri, "utf-8", "BuscarCTes", tempuri + "ICTe/BuscarCTes", true, 42},
        {"IMDFe", "WSMDFe", tempuri, "utf-8", "BuscarMDFes", tempuri + "IMDFe/BuscarMDFes", true, 11},
        {"InvoiceCareServicesSoap", "InvoiceCareServices1", tempuri, "utf-8", "ObterDadosNFe", tempuri + "ObterDadosNFe",
         true, 2},
        {"IZUQ", "WS_MDE", "urn:U_ZUQ-IZUQ", "utf-8", "XmlArmazenado", "urn:U_ZUQ-IZUQ#XmlArmazenado", false, 9},
        {"WSTransacional", "WS_PamCard", q(ns::pamcard), "", "execute", "", true, 1},
    };
    // Fifteen interfaces, in the units' load order.
    ASSERT_EQ(interfaces().entries().size(), std::size(casos));
    // The index is safe to advance once per row because the size assertion above ends the test
    // when the two lists differ in length.
    size_t i = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.interface);
        const InterfaceEntry& e = interfaces().entries()[i++];
        EXPECT_EQ(e.decl->name, c.interface);
        EXPECT_EQ(e.unit, c.unidade);
        EXPECT_EQ(q(e.nameSpace), c.nameSpace);
        EXPECT_EQ(e.encoding, c.encoding);
        // An empty action is a valid expectation, as for LeitorCarnesWS, so a refusal needs its
        // own marker. The marker is tested first because asking for a refused action throws and
        // leaves no value to compare.
        if (c.acao == kRecusada) EXPECT_THROW((void)e.soapAction(c.operacao), ContractError);
        else EXPECT_EQ(e.soapAction(c.operacao), c.acao);
        EXPECT_EQ(e.document, c.documento);
        EXPECT_EQ(int(e.decl->operations.size()), c.operacoes);
        ASSERT_NE(e.operation(c.operacao), nullptr);
    }
}

// Looks at what is registered for single operations, beyond what the interface itself declares:
// result name, flags, namespaces and array item names.
TEST(RegistroInterfaces, PerOperationNamesAndNamespaces)
{
    const InterfaceEntry& mdfe = *interfaces().find("IMDFe");
    const MethodInfo& buscar = *mdfe.method("BuscarMDFes");
    EXPECT_EQ(buscar.flags, Optional | Nillable);
    EXPECT_EQ(buscar.returnName, "BuscarMDFesResult");
    // The result, then the arguments that are not numbers.
    ASSERT_EQ(buscar.params.size(), 2u);
    // The result sits at index 0, so registered arguments start at index 1. Because arguments that
    // are numbers are left out, an index here is not the argument's position in the operation's
    // declaration.
    EXPECT_EQ(buscar.params[0].name, "BuscarMDFesResult");
    EXPECT_EQ(buscar.params[0].flags, Nillable);
    EXPECT_EQ(q(buscar.params[0].nameSpace), q(ns::sgt));
    EXPECT_EQ(buscar.params[1].name, "tipoDocumentoRetorno");
    EXPECT_EQ(buscar.params[1].flags, 0u);
    EXPECT_EQ(q(buscar.params[1].nameSpace),
              QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Enumeradores"));
    const ParamInfo& arquivo = mdfe.method("EnviarArquivoXMLMDFe")->params[1];
    EXPECT_EQ(arquivo.name, "arquivo");
    EXPECT_EQ(arquivo.flags, 0u);
    EXPECT_EQ(arquivo.nameSpace, "http://schemas.microsoft.com/Message");

    // Array arguments carry their item names.
    const auto param = [&](const char* iface, const char* op, const char* name) -> const ParamInfo* {
        // Iterates by reference because the address of the match is returned: it points into the
        // registry's own list and outlives the loop. A copy would leave the caller with a dangling
        // pointer. A name that is not registered gives null, which the idSMP check below relies
        // on.
        for (const auto& p : interfaces().find(iface)->method(op)->params)
            if (p.name == name) return &p;
        return nullptr;
    };
    // Asserted rather than expected, since the next line dereferences the same lookup.
    ASSERT_NE(param("ISMP", "InserePontoSMP", "listPontoSMP"), nullptr);
    // The item name is the XML name, without the final 2 of the class SMPPontoModeloIntegracao2
    // that the array type holds.
    EXPECT_EQ(param("ISMP", "InserePontoSMP", "listPontoSMP")->itemName, "SMPPontoModeloIntegracao");
    EXPECT_EQ(param("ISMP", "InserePontoSMP", "idSMP"), nullptr); // 64-bit integer: not registered
    EXPECT_EQ(param("INFe", "IntegrarNotasFiscais", "TokensXMLNotasFiscais")->itemName, "TokenNF");
    const ParamInfo* chaves = param("ICTe", "VerificarSituacaoCTe", "chavesCTe");
    EXPECT_EQ(chaves->nameSpace, "http://schemas.microsoft.com/2003/10/Serialization/Arrays");
    EXPECT_EQ(chaves->itemName, "string");
    EXPECT_EQ(param("ISMP", "InsereSMP", "InsereSMPResult")->nameSpace, ns::apisulModelo);

    // Pamcard: return, unqualified, its items named fields.
    const InterfaceEntry& pamcard = *interfaces().find("WSTransacional");
    EXPECT_EQ(pamcard.method("execute")->returnName, "return");
    // Unlike BuscarMDFes above, which is Optional and Nillable, this operation carries Unqualified
    // and no Nillable. The comparison is exact, so an extra flag fails as well as a missing one.
    EXPECT_EQ(pamcard.method("execute")->flags, Optional | Unqualified);
    EXPECT_EQ(param("WSTransacional", "execute", "arg0")->flags, Unqualified);
    EXPECT_EQ(param("WSTransacional", "execute", "return")->itemName, "fields");

    // The other interfaces register nothing per operation.
    for (const char* iface : {"IZUQCep", "ATMWebSvrPortType", "SiviraFullWebServiceSoap", "LeitorCarnesWS",
                              "VisiLog_Rotas_PRO_WSSoap", "InvoiceCareServicesSoap", "IZUQ"})
        EXPECT_TRUE(interfaces().find(iface)->methods.empty()) << iface;
}

// Guards the spellings used on the wire. Correcting a name in the declarations, such as Obejto,
// Sinitro, Orgem or Containner, would make these lookups fail.
TEST(RegistroInterfaces, NamesTravelAsTheServicesWriteThem)
{
    EXPECT_NE(interfaces().find("ICargas")->operation("AtualizarPLPeObejtoPostalCorreios"), nullptr);
    EXPECT_NE(interfaces().find("ICargas")->operation("InformarSinitroAvariaCarga"), nullptr);
    // Compares whole names exactly, so a difference in case or a single letter counts as absent.
    const auto has = [](const OperationDecl& op, std::string_view arg) {
        for (const auto& a : op.arguments)
            if (a.name == arg) return true;
        return false;
    };
    EXPECT_TRUE(has(*interfaces().find("ICargas")->operation("AverbarCarga"), "numeroOrgemServico"));
    const OperationDecl& averba = *interfaces().find("ATMWebSvrPortType")->operation("averbaATM");
    // 3 arguments come before the 46, 49 in all. Index 3 is therefore the first of the 46 and
    // index 48 the last, and checking both ends shows that the run is neither shifted nor cut
    // short.
    EXPECT_EQ(averba.arguments.size(), 3u + 46u);
    EXPECT_TRUE(has(averba, "ValorContainner"));
    EXPECT_EQ(averba.arguments[3].name, "Serie");
    EXPECT_EQ(averba.arguments[48].name, "TipoDeViagem");
}

// Applies the naming rule to the whole registry first, then checks single names and namespaces
// that the rule alone would not prove.
TEST(RegistroTipos, XmlNamesFollowTheNamingRules)
{
    // A name with a digit added for a clash is registered under the name without it.
    for (const auto& e : tipos().entries()) {
        const std::string_view n = e.name();
        // The empty check comes first because back() on an empty view is undefined. Only the last
        // character is looked at, so one digit at most is dropped: Table1 is expected as Table,
        // while a name ending in 12 would be expected to keep its 1.
        const bool digito = !n.empty() && n.back() >= '0' && n.back() <= '9';
        EXPECT_EQ(e.decl->xml(), digito ? n.substr(0, n.size() - 1) : n) << e.unit << "." << n;
    }
    const QString mdfe = q(ns::mdfe);
    // Two types of one unit share this XML name, the class with the members and the element
    // derived from it, so the search by XML name gives a list. The class is expected first and the
    // element, whose base it is, second.
    const auto ambas = tipos().findXml(mdfe, QStringLiteral("MDFe"));
    ASSERT_EQ(ambas.size(), 2u);
    EXPECT_EQ(ambas[0]->name(), "MDFe2");
    EXPECT_EQ(ambas[1]->name(), "MDFe");
    EXPECT_EQ(ambas[1]->decl->base, "MDFe2");
    // These lookups take the unit and the declared name, digit included; the digit disappears only
    // in the XML name that comes back.
    EXPECT_EQ(tipos().find("WSIntegracaoRavex", "Table1")->xmlName(), QStringLiteral("Table"));
    EXPECT_EQ(tipos().find("WSCargas", "ArrayOfPedido2")->xmlName(), QStringLiteral("ArrayOfPedido"));
    EXPECT_EQ(tipos().find("WSCTe", "CTe3")->xmlName(), QStringLiteral("CTe"));
    EXPECT_EQ(tipos().find("WSMDFe", "Empresa4")->xmlName(), QStringLiteral("Empresa"));
    EXPECT_EQ(tipos().find("WS_CEP", "CepStruct")->nameSpace(), QStringLiteral("urn:ActionWebService"));
    EXPECT_EQ(tipos().find("WS_MDE", "NFeStructArray")->nameSpace(), QStringLiteral("urn:U_ZUQ"));
    EXPECT_EQ(tipos().find("InvoiceCareServices1", "ObterDadosNFeResult")->decl->category, Category::SimpleType);
}

// Pins member order, flags and item names for a few classes. Some members are read by position and
// others through indexOf, so reordering a declaration breaks the first kind of check and not the
// second.
TEST(RegistroTipos, MembersFlagsAndItemNamesOfTheTellingClasses)
{
    const ClassType& mdfe = tipos().classType("WSMDFe", "MDFe2");
    const struct {
        const char* nome;
        unsigned flags;
    } membros[] = {
        {"Chave", 5}, {"ChavesDeCTe", 5}, {"DataAutorizacao", 1}, {"DataEmissao", 5}, {"Numero", 1}, {"PDF", 5},
        {"Protocolo", 1}, {"ProtocoloAutorizacao", 5}, {"ProtocolosDeCTe", 5}, {"Serie", 1}, {"StatusMDFe", 1},
        {"TransportadoraEmitente", 5}, {"UFDestino", 5}, {"UFOrigem", 5}, {"XML", 5}, {"XMLAutorizacao", 5},
    };
    // Ends the test on a different count, since the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(mdfe.properties.size(), std::size(membros));
    for (size_t i = 0; i < std::size(membros); ++i) {
        EXPECT_EQ(mdfe.properties[i].decl->name, membros[i].nome);
        EXPECT_EQ(mdfe.properties[i].flags(), membros[i].flags) << membros[i].nome;
    }
    EXPECT_EQ(tipos().itemName("WSMDFe", "MDFe2", "ChavesDeCTe"), QStringLiteral("string"));
    EXPECT_EQ(tipos().itemName("WSMDFe", "MDFe2", "ProtocolosDeCTe"), QStringLiteral("int"));
    // Index 1 is ChavesDeCTe, the second row of the table above. Its items live in the
    // serialization arrays namespace, not in that of the class.
    EXPECT_EQ(mdfe.properties[1].itemNameSpace, QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays"));
    // The element class adds nothing.
    EXPECT_EQ(tipos().classType("WSMDFe", "MDFe").properties.size(), std::size(membros));

    for (const char* membro : {"cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"}) {
        const ClassType& cep = tipos().classType("WS_CEP", "CepStruct");
        EXPECT_EQ(cep.properties[size_t(cep.indexOf(membro))].flags(), 0u) << membro;
    }
    EXPECT_EQ(tipos().classType("WS_MDE", "NFeStruct").properties.size(), 14u);
    const ClassType& request = tipos().classType("WS_PamCard", "requestTO");
    EXPECT_EQ(request.properties[0].flags(), Optional | Unqualified);
    EXPECT_EQ(request.properties[1].flags(), Optional | Unbounded | Nillable | Unqualified);
    const ClassType& booking = tipos().classType("WSCargas", "Booking2");
    EXPECT_EQ(booking.properties[size_t(booking.indexOf("ModeOfTransport"))].flags(), 0u);
}

// Checks that names used across the declarations lead somewhere. Types refer to one another by
// text, so a misspelt base, member type or argument type is found only when it is resolved.
TEST(RegistroTipos, EveryRegisteredClassResolvesInItsUnit)
{
    // Counts what the loop visited, so that an empty registry cannot pass by having nothing to
    // check.
    size_t classes = 0;
    for (const auto& e : tipos().entries())
        if (e.decl->category == Category::Class) {
            EXPECT_NO_THROW(tipos().classType(e)) << e.unit << "." << e.name();
            ++classes;
        }
    EXPECT_GT(classes, 0u);
    // Every settled argument and result names a type its unit declares.
    for (const Unidade* u : unidades())
        for (const auto& r : u->interfaces)
            for (const auto& op : r.interface->operations) {
                // An empty type name belongs to an argument whose kind says everything, such as
                // token or idSMP in ISMP, and is passed over. The walk goes through the units'
                // declarations because the registry's parameter lists leave numeric arguments out.
                for (const auto& a : op.arguments)
                    if (!a.type.empty()) EXPECT_NE(tipoDeclarado(*u, a.type), nullptr) << op.name << "." << a.name;
                if (!op.result.type.empty()) EXPECT_NE(tipoDeclarado(*u, op.result.type), nullptr) << op.name;
            }
}

// Checks the enumerations shared between units: how many there are, which units declare them, and
// their members in order.
TEST(RegistroTipos, EnumerationsOfTheShipperPlatform)
{
    // The set drops repeated names. With both its size and the full list's size equal to the
    // stated count, no name can occur twice: one repeat would leave the set smaller than the list.
    std::set<std::string_view> nomes;
    for (const auto& e : enumeracoesPlataforma()) nomes.insert(e.tipo.name);
    EXPECT_EQ(int(nomes.size()), enumeracoesPlataformaNomes);
    EXPECT_EQ(int(enumeracoesPlataforma().size()), enumeracoesPlataformaNomes);

    const struct {
        const char* nome;
        std::vector<const char*> membros;
        std::vector<const char*> unidades;
    } casos[] = {
        {"TipoDocumentoRetorno", {"Nenhum", "PDF", "XML", "Todos"}, {"WSCTe", "WSMDFe"}},
        {"TipoModalMDFe", {"Todos", "Rodoviario", "Aquaviario"}, {"WSMDFe"}},
        {"TipoContaBanco", {"Nenhum", "Corrente", "Poupança", "Salario"}, {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"}},
        {"RetornoSolicitacaoCancelamento", {"Cancelada", "EmCancelamento", "CancelamentoRejeitado", "AguardandoAprovacao"},
         {"WSCargas", "WSNFe"}},
        {"StatusCCe", {"EmDigitacao", "Pendente", "Enviado", "Autorizado", "Rejeicao"}, {"WSCTe"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case is tried against all four units, including those it does not list, so an
        // enumeration registered in a unit that should not have it fails too.
        for (const char* unidade : {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"}) {
            const TypeEntry* e = tipos().find(unidade, c.nome);
            // Compared through a string_view because two const char pointers would compare
            // addresses, not text.
            const bool declara = std::find_if(c.unidades.begin(), c.unidades.end(), [&](const char* u) {
                                     return std::string_view(u) == unidade;
                                 }) != c.unidades.end();
            ASSERT_EQ(e != nullptr, declara) << unidade;
            // Reached with null only when absence was expected, since the assertion above has
            // already matched the two; there are no members to compare.
            if (!e) continue;
            ASSERT_EQ(e->decl->members.size(), c.membros.size());
            for (size_t i = 0; i < c.membros.size(); ++i) EXPECT_EQ(e->decl->members[i], c.membros[i]);
        }
    }
    EXPECT_EQ(tipos().find("WSMDFe", "TipoDocumentoRetorno")->nameSpace(),
              QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Enumeradores"));
}

// Tallies the registry by unit and compares the totals with the stated counts, then does the same
// for operations and parameters by interface.
TEST(RegistroTipos, CountsAgainstWhatTheServicesState)
{
    struct Registrado {
        int classes = 0, arranjos = 0, enumeracoes = 0, itens = 0;
    };
    std::map<std::string_view, Registrado> porUnidade;
    for (const auto& e : tipos().entries()) {
        // The first entry of a unit creates its tally with all four counts at zero.
        Registrado& r = porUnidade[e.unit];
        switch (e.decl->category) {
        case Category::Class: ++r.classes; break;
        case Category::Enumeration: ++r.enumeracoes; break;
        // Takes whatever is neither a class nor an enumeration, so a simple type such as
        // ObterDadosNFeResult counts here together with the arrays.
        default: ++r.arranjos; break;
        }
        r.itens += int(e.externalNames.size());
    }
    // Units whose contracts are known whole register exactly what they state; the others
    // register no more than that.
    const std::set<std::string_view> inteiras = {"WS_CEP", "U_AverbacaoSeguroATM", "WSIntegracaoSafeTrace",
                                                 "U_RoterizacaoVisilogWS", "InvoiceCareServices1", "WS_MDE",
                                                 "WS_PamCard"};
    // Equal sizes keep a unit from being left out of the stated counts, which the loop below would
    // not notice because it walks only those counts.
    ASSERT_EQ(contagensUnidades().size(), unidades().size());
    for (const auto& c : contagensUnidades()) {
        SCOPED_TRACE(std::string(c.unidade));
        // A unit that registered no type gets a fresh tally of zeros. That fails for a unit known
        // whole with any count above zero, and passes the upper bounds of the others.
        const Registrado r = porUnidade[c.unidade];
        if (inteiras.contains(c.unidade)) {
            EXPECT_EQ(r.classes, c.classes);
            EXPECT_EQ(r.arranjos, c.arranjos);
            EXPECT_EQ(r.enumeracoes, c.enumeracoes);
            EXPECT_EQ(r.itens, c.nomesDeItens);
        } else {
            EXPECT_LE(r.classes, c.classes);
            EXPECT_LE(r.arranjos, c.arranjos);
            EXPECT_LE(r.enumeracoes, c.enumeracoes);
            EXPECT_LE(r.itens, c.nomesDeItens);
        }
    }
    // Operations are known whole; argument entries wholly for ISMP, IMDFe and WSTransacional.
    const std::set<std::string_view> parametrosInteiros = {"ISMP", "IMDFe", "WSTransacional"};
    ASSERT_EQ(contagensInterfaces().size(), interfaces().entries().size());
    for (const auto& c : contagensInterfaces()) {
        SCOPED_TRACE(std::string(c.interface));
        const InterfaceEntry* e = interfaces().find(c.interface);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(int(e->decl->operations.size()), c.operacoes);
        // A negative count marks an interface that registers nothing per operation, so its
        // parameter count must be zero.
        if (c.parametros < 0) EXPECT_EQ(e->paramCount(), 0u);
        else if (parametrosInteiros.contains(c.interface)) EXPECT_EQ(int(e->paramCount()), c.parametros);
        else EXPECT_LE(int(e->paramCount()), c.parametros);
        // Where parameters are stated, every operation must have its own entry, even one with a
        // single argument: ISMP has 12 operations and so needs 12 entries.
        if (c.parametros >= 0) EXPECT_EQ(int(e->methods.size()), c.operacoes);
    }
}

// Registers the units by hand, one after another, and looks at what each one adds.
TEST(RegistroTipos, InterfacesOfAUnitComeBeforeItsTypesAndUnitsInLoadOrder)
{
    // Fresh registries, because the shared ones are already filled at load and would refuse the
    // same units a second time.
    TypeRegistry t;
    InterfaceRegistry i;
    std::vector<std::string_view> ordem;
    for (const Unidade* u : unidades()) {
        // The sizes before the call mark where this unit's entries begin. If 40 types were there
        // before and 52 after, entries 40 to 51 are the new ones and must all carry this unit's
        // name.
        const size_t interfacesAntes = i.entries().size(), tiposAntes = t.entries().size();
        registraUnidade(*u, t, i);
        EXPECT_EQ(i.entries().size() - interfacesAntes, u->interfaces.size());
        for (size_t k = tiposAntes; k < t.entries().size(); ++k) EXPECT_EQ(t.entries()[k].unit, u->nome);
        ordem.push_back(u->nome);
    }
    // The order in which unidades() lists the units. The interface table in the first test depends
    // on it, since its rows are matched by position.
    const std::vector<std::string_view> esperada = {
        "WS_CEP", "U_AverbacaoSeguroATM", "WSIntegracaoRavex", "WSIntegracaoSafeTrace", "U_RoterizacaoVisilogWS",
        "ApisulLog", "WSCargas", "WSNFe", "WSCTe", "WSMDFe", "InvoiceCareServices1", "WS_MDE", "WS_PamCard"};
    EXPECT_EQ(ordem, esperada);
    // A second registration of a unit is refused, not doubled.
    EXPECT_THROW(registraUnidade(*unidades()[0], t, i), ContractError);
}
