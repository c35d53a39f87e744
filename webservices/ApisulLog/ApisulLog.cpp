/*
 * Describes the SOAP interface ISMP and the types it exchanges as constant tables; nothing here
 * makes a call. The tables build on one another from top to bottom: member lists go into types,
 * argument lists into operations, operations into the interface, and the unit gathers interface
 * and types for the function at the end, the one way in from outside. Types are referred to by
 * their names as text, so a wrong name compiles and shows only when the name is looked up. The
 * tables hold views and pointers to each other, which stay valid because all of them are static
 * constants.
 */
#include "webservices/ApisulLog/ApisulLog.h"

#include "webservices/Namespaces.h"

namespace webservices {

namespace {

// ---- types -------------------------------------------------------------------------

// Every result derives from one of the two result models.
constexpr PropertyDecl mRetornoModelo2[] = {
    wcf("MensagensErro", Kind::Array, "ArrayOfRetornoMensagem", "RetornoMensagem"),
    wcf("TransacaoOk", Kind::Boolean)};
// Lists only what this model adds. MensagensErro and TransacaoOk come from its base,
// RetornoModelo2, named in the type table, and repeating them here would declare them twice.
constexpr PropertyDecl mRetornoMensagemModelo2[] = {
    wcf("MensagensAviso", Kind::Array, "ArrayOfRetornoMensagem", "RetornoMensagem"),
    wcf("MensagensSucesso", Kind::Array, "ArrayOfRetornoMensagem", "RetornoMensagem")};
// The item of all three message lists above, which reach it through ArrayOfRetornoMensagem.
constexpr PropertyDecl mRetornoMensagem2[] = {wcf("Codigo", Kind::Int), wcf("Mensagem", Kind::String)};
// Its own members, after those of its model.
constexpr PropertyDecl mRetornoInsereSMP2[] = {
    wcf("AnoSMP", Kind::Int), wcf("IdSMP", Kind::Long), wcf("NumeroSMP", Kind::Int)};

// The model every operation's result derives from. The service says each derives from
// RetornoModelo2 or from RetornoMensagemModelo2, which adds to it, but not which: the
// common one gives every result the error signal (MensagensErro, TransacaoOk); the
// further messages of the other, when a result carries them, are skipped when read.
constexpr std::string_view kModelo = "RetornoModelo2";

// Types come in pairs. The class ending in 2 holds the members and registers under the XML name
// without the digit; the element after it has the plain name and takes the class as its base,
// adding nothing. RetornoInsereSMP2 thus reads two members from kModelo and then its own three.
// The partial classes with an empty list have only what kModelo gives them. A new class needs both
// rows, with names that differ only in the final digit, while an array needs one row and names the
// class with the digit as its item.
constexpr TypeDecl tipos[] = {
    classe("RetornoModelo2", "RetornoModelo", ns::apisulModelo, mRetornoModelo2),
    elemento("RetornoModelo", ns::apisulModelo, "RetornoModelo2"),
    classe("RetornoMensagemModelo2", "RetornoMensagemModelo", ns::apisulModelo, mRetornoMensagemModelo2, "RetornoModelo2"),
    elemento("RetornoMensagemModelo", ns::apisulModelo, "RetornoMensagemModelo2"),
    classe("RetornoMensagem2", "RetornoMensagem", ns::apisulModelo, mRetornoMensagem2),
    elemento("RetornoMensagem", ns::apisulModelo, "RetornoMensagem2"),
    classeParcial("RetornoInsereSMP2", "RetornoInsereSMP", ns::apisulModelo, mRetornoInsereSMP2, kModelo),
    elemento("RetornoInsereSMP", ns::apisulModelo, "RetornoInsereSMP2"),
    classeSemMembros("SMPModeloIntegracao2", "SMPModeloIntegracao", ns::apisulModelo),
    elemento("SMPModeloIntegracao", ns::apisulModelo, "SMPModeloIntegracao2"),
    classeSemMembros("BuscaSMPModeloIntegracao2", "BuscaSMPModeloIntegracao", ns::apisulModelo),
    elemento("BuscaSMPModeloIntegracao", ns::apisulModelo, "BuscaSMPModeloIntegracao2"),
    classeSemMembros("CancelaSMPModeloIntegracao2", "CancelaSMPModeloIntegracao", ns::apisulModelo),
    elemento("CancelaSMPModeloIntegracao", ns::apisulModelo, "CancelaSMPModeloIntegracao2"),
    classeSemMembros("FinalizaSMPModeloIntegracao2", "FinalizaSMPModeloIntegracao", ns::apisulModelo),
    elemento("FinalizaSMPModeloIntegracao", ns::apisulModelo, "FinalizaSMPModeloIntegracao2"),
    classeSemMembros("BuscaTiposCargaModeloIntegracao2", "BuscaTiposCargaModeloIntegracao", ns::apisulModelo),
    elemento("BuscaTiposCargaModeloIntegracao", ns::apisulModelo, "BuscaTiposCargaModeloIntegracao2"),
    classeSemMembros("BuscaTipoCargaModeloIntegracao2", "BuscaTipoCargaModeloIntegracao", ns::apisulModelo),
    elemento("BuscaTipoCargaModeloIntegracao", ns::apisulModelo, "BuscaTipoCargaModeloIntegracao2"),
    classeSemMembros("BuscaSMPPlanoViagemModeloIntegracao2", "BuscaSMPPlanoViagemModeloIntegracao", ns::apisulModelo),
    elemento("BuscaSMPPlanoViagemModeloIntegracao", ns::apisulModelo, "BuscaSMPPlanoViagemModeloIntegracao2"),
    classeSemMembros("PreSMPCarregamentoModeloIntegracao2", "PreSMPCarregamentoModeloIntegracao", ns::apisulModelo),
    elemento("PreSMPCarregamentoModeloIntegracao", ns::apisulModelo, "PreSMPCarregamentoModeloIntegracao2"),
    classeSemMembros("ReprogramaSMPModeloIntegracao2", "ReprogramaSMPModeloIntegracao", ns::apisulModelo),
    elemento("ReprogramaSMPModeloIntegracao", ns::apisulModelo, "ReprogramaSMPModeloIntegracao2"),
    classeSemMembros("PreSMPModeloIntegracao2", "PreSMPModeloIntegracao", ns::apisulModelo),
    elemento("PreSMPModeloIntegracao", ns::apisulModelo, "PreSMPModeloIntegracao2"),
    classeSemMembros("SMPPontoModeloIntegracao2", "SMPPontoModeloIntegracao", ns::apisulModelo),
    elemento("SMPPontoModeloIntegracao", ns::apisulModelo, "SMPPontoModeloIntegracao2"),
    classeParcial("RetornoBuscaSMP2", "RetornoBuscaSMP", ns::apisulModelo, {}, kModelo),
    elemento("RetornoBuscaSMP", ns::apisulModelo, "RetornoBuscaSMP2"),
    classeParcial("RetornoBuscaListaSMP2", "RetornoBuscaListaSMP", ns::apisulModelo, {}, kModelo),
    elemento("RetornoBuscaListaSMP", ns::apisulModelo, "RetornoBuscaListaSMP2"),
    classeParcial("RetornoCancelaSMP2", "RetornoCancelaSMP", ns::apisulModelo, {}, kModelo),
    elemento("RetornoCancelaSMP", ns::apisulModelo, "RetornoCancelaSMP2"),
    classeParcial("RetornoInserePontoSMP2", "RetornoInserePontoSMP", ns::apisulModelo, {}, kModelo),
    elemento("RetornoInserePontoSMP", ns::apisulModelo, "RetornoInserePontoSMP2"),
    classeParcial("RetornoFinalizaSMP2", "RetornoFinalizaSMP", ns::apisulModelo, {}, kModelo),
    elemento("RetornoFinalizaSMP", ns::apisulModelo, "RetornoFinalizaSMP2"),
    classeParcial("RetornoBuscaTiposCarga2", "RetornoBuscaTiposCarga", ns::apisulModelo, {}, kModelo),
    elemento("RetornoBuscaTiposCarga", ns::apisulModelo, "RetornoBuscaTiposCarga2"),
    classeParcial("RetornoBuscaTipoCarga2", "RetornoBuscaTipoCarga", ns::apisulModelo, {}, kModelo),
    elemento("RetornoBuscaTipoCarga", ns::apisulModelo, "RetornoBuscaTipoCarga2"),
    classeParcial("RetornoBuscaSMPPlanoViagem2", "RetornoBuscaSMPPlanoViagem", ns::apisulModelo, {}, kModelo),
    elemento("RetornoBuscaSMPPlanoViagem", ns::apisulModelo, "RetornoBuscaSMPPlanoViagem2"),
    classeParcial("RetornoAtualizaPreSMPCarregamento2", "RetornoAtualizaPreSMPCarregamento", ns::apisulModelo, {}, kModelo),
    elemento("RetornoAtualizaPreSMPCarregamento", ns::apisulModelo, "RetornoAtualizaPreSMPCarregamento2"),
    classeParcial("RetornoReprogramaSMP2", "RetornoReprogramaSMP", ns::apisulModelo, {}, kModelo),
    elemento("RetornoReprogramaSMP", ns::apisulModelo, "RetornoReprogramaSMP2"),
    classeParcial("RetornoInserePreSMP2", "RetornoInserePreSMP", ns::apisulModelo, {}, kModelo),
    elemento("RetornoInserePreSMP", ns::apisulModelo, "RetornoInserePreSMP2"),
    arranjo("ArrayOfSMPPontoModeloIntegracao", {}, ns::apisulModelo, Kind::Class, "SMPPontoModeloIntegracao2"),
    arranjo("ArrayOfRetornoMensagem", {}, ns::apisulModelo, Kind::Class, "RetornoMensagem2"),
};

// The unit takes a list of type tables, so a further table joins by being added here. Each entry
// is a view of a table and not a copy.
constexpr std::span<const TypeDecl> blocos[] = {tipos};

// ---- ISMP: every operation takes token, an integer, first --------------------------

constexpr ArgumentDecl token[] = {{"token", Kind::Int, {}}};
// token[0] puts a copy of the shared constant at the head of the list, so a change to its name or
// kind reaches every operation at once. The second entry names the class with the final 2, the one
// that type lookups find with its members.
constexpr ArgumentDecl aInsereSMP[] = {token[0], {"smp", Kind::Class, "SMPModeloIntegracao2"}};
constexpr ArgumentDecl aBuscaSMP[] = {token[0], {"buscaSMPModeloIntegracao", Kind::Class, "BuscaSMPModeloIntegracao2"}};
constexpr ArgumentDecl aCancelaSMP[] = {token[0], {"cancelaSMPModeloIntegracao", Kind::Class, "CancelaSMPModeloIntegracao2"}};
// The one list with three arguments. The points travel as an array and so name the array type, not
// its item class; idSMP is a plain 64-bit integer and leaves the type name empty. It has the same
// kind as IdSMP in the result of InsereSMP.
constexpr ArgumentDecl aInserePontoSMP[] = {
    token[0], {"listPontoSMP", Kind::Array, "ArrayOfSMPPontoModeloIntegracao"}, {"idSMP", Kind::Long, {}}};
constexpr ArgumentDecl aFinalizaSMP[] = {token[0], {"finalizaSMPModeloIntegracao", Kind::Class, "FinalizaSMPModeloIntegracao2"}};
constexpr ArgumentDecl aBuscaTiposCarga[] = {token[0], {"buscaTiposCargaModeloIntegracao", Kind::Class, "BuscaTiposCargaModeloIntegracao2"}};
constexpr ArgumentDecl aBuscaTipoCarga[] = {token[0], {"buscaTipoCargaModeloIntegracao", Kind::Class, "BuscaTipoCargaModeloIntegracao2"}};
// The argument name is shorter than its type's name here. Argument names are written out by hand
// and cannot be derived from the type.
constexpr ArgumentDecl aBuscaSMPPlanoViagem[] = {token[0], {"buscaSMPPlanoViagem", Kind::Class, "BuscaSMPPlanoViagemModeloIntegracao2"}};
// Easily confused with InserePreSMP: this argument is called preSMPModeloIntegracao but has the
// type PreSMPCarregamentoModeloIntegracao2, while the type PreSMPModeloIntegracao2 belongs to the
// argument preSMP of the other operation.
constexpr ArgumentDecl aAtualizaPreSMPCarregamento[] = {token[0], {"preSMPModeloIntegracao", Kind::Class, "PreSMPCarregamentoModeloIntegracao2"}};
constexpr ArgumentDecl aReprogramaSMP[] = {token[0], {"reprogramacaoModeloIntegracao", Kind::Class, "ReprogramaSMPModeloIntegracao2"}};
constexpr ArgumentDecl aInserePreSMP[] = {token[0], {"preSMP", Kind::Class, "PreSMPModeloIntegracao2"}};

// Ties each operation to its arguments and result type. BuscaListaSMP has no argument of its own
// and passes the token list itself, a list of one. An operation added here also changes the count
// of 12 that the registration test expects.
constexpr OperationDecl operacoes[] = {
    {"InsereSMP", aInsereSMP, resultado(Kind::Class, "RetornoInsereSMP2")},
    {"BuscaSMP", aBuscaSMP, resultado(Kind::Class, "RetornoBuscaSMP2")},
    {"BuscaListaSMP", token, resultado(Kind::Class, "RetornoBuscaListaSMP2")},
    {"CancelaSMP", aCancelaSMP, resultado(Kind::Class, "RetornoCancelaSMP2")},
    {"InserePontoSMP", aInserePontoSMP, resultado(Kind::Class, "RetornoInserePontoSMP2")},
    {"FinalizaSMP", aFinalizaSMP, resultado(Kind::Class, "RetornoFinalizaSMP2")},
    {"BuscaTiposCarga", aBuscaTiposCarga, resultado(Kind::Class, "RetornoBuscaTiposCarga2")},
    {"BuscaTipoCarga", aBuscaTipoCarga, resultado(Kind::Class, "RetornoBuscaTipoCarga2")},
    {"BuscaSMPPlanoViagem", aBuscaSMPPlanoViagem, resultado(Kind::Class, "RetornoBuscaSMPPlanoViagem2")},
    {"AtualizaPreSMPCarregamento", aAtualizaPreSMPCarregamento, resultado(Kind::Class, "RetornoAtualizaPreSMPCarregamento2")},
    {"ReprogramaSMP", aReprogramaSMP, resultado(Kind::Class, "RetornoReprogramaSMP2")},
    {"InserePreSMP", aInserePreSMP, resultado(Kind::Class, "RetornoInserePreSMP2")},
};

// The name is more than a label: it becomes part of every SOAP action, so renaming the interface
// would change what is sent.
constexpr InterfaceDecl ISMP{"ISMP", operacoes};

constexpr RegistroInterface interfaces[] = {
    {&ISMP, ns::servicoPadrao, "utf-8", Acao::NamespaceInterface, true, InfoOperacoes::Wcf, ns::apisulModelo},
};

// The unit name is half of the key for finding a type, as in ApisulLog with RetornoModelo2, so the
// same type name can exist in another unit without a clash.
constexpr Unidade unidadeDeclarada{"ApisulLog", 0, interfaces, blocos};

} // namespace

// Returns a reference to the constant itself, so callers may keep its address for as long as the
// program runs. It stands outside the unnamed namespace because the tables above cannot be reached
// from other sources.
const Unidade& unidadeApisulLog() { return unidadeDeclarada; }

} // namespace webservices
