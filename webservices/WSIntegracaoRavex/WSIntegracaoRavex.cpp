/*
 * Declares a tracking service offered over SOAP, HTTP GET and HTTP POST, and implements two of its
 * data classes. Constant tables describe types and operations; the SOAP table uses typed
 * arguments, while the two HTTP interfaces share one table of strings. Asking for the unit first
 * registers the factories that create the two classes, then returns the tables. The classes find
 * their own declarations by unit and type name, so the strings in the tables, the factories and
 * the constructors have to agree.
 */
#include "webservices/WSIntegracaoRavex/WSIntegracaoRavex.h"

#include "webservices/Namespaces.h"

namespace webservices {

namespace {

// Used both in the unit's declaration and in the constructors' type lookup, so the two cannot
// drift apart.
constexpr std::string_view unidade = "WSIntegracaoRavex";

// ---- types -------------------------------------------------------------------------

// The customer's bookings: the rows of the result's table.
constexpr PropertyDecl mSgrRetornaReservasCliente[] = {{"Table", Kind::Array, "Table1", 0, {}}};

// Names ending in 2 are classes or arrays whose undigited twin is a separate entry. Table1 differs
// from its XML name Table in the same way. Types with an empty second field have no separate XML
// name stated.
constexpr TypeDecl tipos[] = {
    classe("sgrRetornaReservasCliente", {}, ns::ravex, mSgrRetornaReservasCliente),
    classeSemMembros("Table1", "Table", ns::ravex),
    classeSemMembros("sgrRetornaReservasClienteResult2", "sgrRetornaReservasClienteResult", ns::ravex),
    elemento("sgrRetornaReservasClienteResult", ns::ravex, "sgrRetornaReservasClienteResult2"),
    classeSemMembros("sgrCancelaProgramacaoResult2", "sgrCancelaProgramacaoResult", ns::ravex),
    elemento("sgrCancelaProgramacaoResult", ns::ravex, "sgrCancelaProgramacaoResult2"),
    classeSemMembros("Retorno2", "Retorno", ns::ravex),
    elemento("Retorno", ns::ravex, "Retorno2"),
    classeSemMembros("StatusVeiculo2", "StatusVeiculo", ns::ravex),
    elemento("StatusVeiculo", ns::ravex, "StatusVeiculo2"),
    classeSemMembros("sgrAdicionarProgramacaoResult", {}, ns::ravex),
    classeSemMembros("programacao", {}, ns::ravex),
    // Item types not known.
    arranjo("ArrayOfRetornoDevolucao2", "ArrayOfRetornoDevolucao", ns::ravex, Kind::None),
    arranjo("ArrayOfRetornoDevolucao", {}, ns::ravex, Kind::None),
    arranjo("ArrayOfAnomalia", {}, ns::ravex, Kind::None),
    arranjo("ArrayOfNotaEntregue", {}, ns::ravex, Kind::None),
};

constexpr std::span<const TypeDecl> blocos[] = {tipos};

// ---- SiviraFullWebServiceSoap: every operation takes Login and Senha first ---------

constexpr ArgumentDecl login[] = {{"Login", Kind::String, {}}, {"Senha", Kind::String, {}}};
// The Class kind and the type name programacao refer to the class declared above, which happens to
// be spelled like the argument itself.
constexpr ArgumentDecl aSgrAdicionarProgramacao[] = {
    login[0], login[1], {"CNPJUnidade", Kind::String, {}}, {"IdUnidade", Kind::Int, {}},
    {"programacao", Kind::Class, "programacao"}};
constexpr ArgumentDecl aSgrRetornaReservasCliente[] = {
    login[0], login[1], {"CNPJUnidade", Kind::String, {}}, {"IdUnidade", Kind::Int, {}},
    {"dtInicial", Kind::DateTime, {}}, {"dtFinal", Kind::DateTime, {}}};
// Kind::None: an argument whose type is not known.
constexpr ArgumentDecl aGravarLog[] = {login[0], login[1], {"Texto", Kind::None, {}}, {"Arquivo", Kind::None, {}}};
constexpr ArgumentDecl aRetornarViagemDevolucao[] = {
    login[0], login[1], {"CNPJEmissor", Kind::None, {}}, {"viagemFechadas", Kind::Boolean, {}},
    {"viagensCanceladas", Kind::Boolean, {}}, {"periodoHoras", Kind::Int, {}}};

// Even the rows known by name alone pass login, so their two leading arguments are declared.
// Results here name the digited types, such as Retorno2, where the HTTP table names Retorno.
constexpr OperationDecl operacoesSoap[] = {
    soNome("sgrImportarProgramacao", login),
    {"sgrAdicionarProgramacao", aSgrAdicionarProgramacao, resultado(Kind::Class, "sgrAdicionarProgramacaoResult")},
    soNome("sgrCancelaProgramacao", login),
    soNome("sgrEditarProgramacao", login),
    {"sgrRetornaReservasCliente", aSgrRetornaReservasCliente,
     resultado(Kind::Class, "sgrRetornaReservasClienteResult2")},
    {"Autenticar", login, resultado(Kind::Class, "Retorno2")},
    soNome("ImportarViagem", login),
    soNome("ImportarVendedor", login),
    soNome("ImportarGerente", login),
    soNome("ImportarSupervisor", login),
    soNome("ImportarPromotor", login),
    soNome("ImportarMotorista", login),
    {"GravarLog", aGravarLog, resultado(Kind::None)},
    soNome("ImportarCliente", login),
    soNome("ImportarTransportadora", login),
    soNome("ImportarProduto", login),
    {"RetornarViagemDevolucao", aRetornarViagemDevolucao, resultado(Kind::Array, "ArrayOfRetornoDevolucao2")},
    soNome("CancelarViagem", login),
    soNome("ConsultaIndicadores", login),
    soNome("ImportarRoteiroViagem", login),
    soNome("RetornarAnomalias", login),
    soNome("RetornarNFsEntregues", login),
    soNome("RetornarStatusVeiculo", login),
    soNome("ConsultarPlacaDisponivel", login),
    soNome("ImportarViagemFaturada", login),
    soNome("ImportarViagemPlanejada", login),
    soNome("CancelarViagemPlanejada", login),
};

// ---- SiviraFullWebServiceHttpGet and HttpPost: every argument a string -------------

constexpr ArgumentDecl hLogin[] = {{"Login", Kind::String, {}}, {"Senha", Kind::String, {}}};

// An operation whose further arguments are not known but whose result is.
constexpr OperationDecl soNomeComResultado(std::string_view nome, ArgumentDecl r)
{
    // Starts from the ordinary name-only row, with hLogin already fixed as its arguments, so this
    // helper suits the HTTP table and not the SOAP one.
    OperationDecl op = soNome(nome, hLogin);
    // Replaces just the result; the name and the login arguments stay as soNome set them.
    op.result = r;
    return op;
}
// Same names and order as the SOAP list, but IdUnidade goes from Int to String and the two dates
// from DateTime to String. A change to one list needs its counterpart changed too.
constexpr ArgumentDecl hSgrRetornaReservasCliente[] = {
    hLogin[0], hLogin[1], {"CNPJUnidade", Kind::String, {}}, {"IdUnidade", Kind::String, {}},
    {"dtInicial", Kind::String, {}}, {"dtFinal", Kind::String, {}}};
constexpr ArgumentDecl hGravarLog[] = {hLogin[0], hLogin[1], {"Texto", Kind::String, {}}, {"Arquivo", Kind::String, {}}};
constexpr ArgumentDecl hRetornarViagemDevolucao[] = {
    hLogin[0], hLogin[1], {"CNPJEmissor", Kind::String, {}}, {"viagemFechadas", Kind::String, {}},
    {"viagensCanceladas", Kind::String, {}}, {"periodoHoras", Kind::String, {}}};

// Both HTTP interfaces point to this table, so a row added or altered here changes GET and POST
// together. It is shorter than the SOAP table, as several import operations exist there alone.
constexpr OperationDecl operacoesHttp[] = {
    soNomeComResultado("sgrCancelaProgramacao", resultado(Kind::Class, "sgrCancelaProgramacaoResult")),
    {"sgrRetornaReservasCliente", hSgrRetornaReservasCliente, resultado(Kind::Class, "sgrRetornaReservasClienteResult")},
    {"Autenticar", hLogin, resultado(Kind::Class, "Retorno")},
    {"GravarLog", hGravarLog, resultado(Kind::None)},
    {"RetornarViagemDevolucao", hRetornarViagemDevolucao, resultado(Kind::Array, "ArrayOfRetornoDevolucao")},
    soNome("CancelarViagem", hLogin),
    soNomeComResultado("RetornarAnomalias", resultado(Kind::Array, "ArrayOfAnomalia")),
    soNomeComResultado("RetornarNFsEntregues", resultado(Kind::Array, "ArrayOfNotaEntregue")),
    soNomeComResultado("RetornarStatusVeiculo", resultado(Kind::Class, "StatusVeiculo")),
    soNome("ConsultarPlacaDisponivel", hLogin),
    soNome("CancelarViagemPlanejada", hLogin),
};

constexpr InterfaceDecl SiviraFullWebServiceSoap{"SiviraFullWebServiceSoap", operacoesSoap};
constexpr InterfaceDecl SiviraFullWebServiceHttpGet{"SiviraFullWebServiceHttpGet", operacoesHttp};
constexpr InterfaceDecl SiviraFullWebServiceHttpPost{"SiviraFullWebServiceHttpPost", operacoesHttp};

// Only the SOAP row asks for an action, because the SOAPAction belongs to SOAP messages and plain
// GET and POST calls have none.
constexpr RegistroInterface interfaces[] = {
    {&SiviraFullWebServiceSoap, ns::ravex, "utf-8", Acao::NamespaceBarra, true},
    {&SiviraFullWebServiceHttpGet, ns::ravex, "utf-8", Acao::Nenhuma, false},
    {&SiviraFullWebServiceHttpPost, ns::ravex, "utf-8", Acao::Nenhuma, false},
};

constexpr Unidade unidadeDeclarada{unidade, 0, interfaces, blocos};

// Searches the table for an exact name and returns a reference into it, which stays valid for the
// program's life. An unknown name throws and never yields null, so a mistyped factory name fails
// at registration.
const TypeDecl& tipo(std::string_view nome)
{
    for (const auto& t : tipos)
        if (t.name == nome) return t;
    throw soap::ContractError(std::string(nome) + " is not declared in WSIntegracaoRavex");
}

} // namespace

// Has a side effect besides returning the unit: the first call registers the factories, so they
// are in place before any caller can use the unit.
const Unidade& unidadeWSIntegracaoRavex()
{
    // A local static runs its initialiser once, even with concurrent callers. If tipo throws, the
    // static stays uninitialised and the next call tries again.
    static const bool fabricas = [] {
        using namespace WSIntegracaoRavex;
        // The lambda only says how to build the object; none is created now, so the constructor's
        // registry lookup waits until the factory is used.
        soap::registerFactory(tipo("sgrRetornaReservasCliente"),
                              [] { return soap::Object(std::make_unique<sgrRetornaReservasCliente>()); });
        soap::registerFactory(tipo("Table1"), [] { return soap::Object(std::make_unique<Table1>()); });
        return true;
    }();
    (void)fabricas;
    return unidadeDeclarada;
}

namespace WSIntegracaoRavex {

// The name must be the declared Table1 and not the XML name Table, since the lookup goes by unit
// and declared name.
Table1::Table1() : Remotable(soap::remClassRegistry().classType(unidade, "Table1")) {}

sgrRetornaReservasCliente::sgrRetornaReservasCliente()
    : Remotable(soap::remClassRegistry().classType(unidade, "sgrRetornaReservasCliente"))
{
}

// Gives 0 both for a property that holds no array and for an empty array, so callers cannot tell
// the two apart from the count.
size_t sgrRetornaReservasCliente::TableCount() const
{
    // pTable is 0, matching Table as the first entry of mSgrRetornaReservasCliente; a property
    // added before it would require the enumeration to change as well.
    const auto* rows = get(pTable).as<soap::ValueArray>();
    return rows ? rows->size() : 0;
}

// Takes the rows by value, so the caller has to move the vector in and gives up ownership. The
// property is set as a whole, not appended to: passing three rows makes TableCount return 3,
// whatever it was before.
void sgrRetornaReservasCliente::setTable(std::vector<std::unique_ptr<Table1>> rows)
{
    soap::ValueArray items;
    // Each unique_ptr is moved into an Object because it cannot be copied; order and number of
    // rows are kept.
    for (auto& row : rows) items.emplace_back(soap::Object(std::move(row)));
    set(pTable, std::move(items));
}

} // namespace WSIntegracaoRavex
} // namespace webservices
