/*
 * Describes the INFe service in constant tables that end in one unit descriptor, with no C++ data
 * classes and no factories. Part of the service is declared in full, with arguments and result,
 * and the rest by operation name alone. Type entries, argument lists and results are tied together
 * by name, and some wrapper members come from the shared plataforma namespace. unidadeWSNFe only
 * returns the descriptor, so calling it has no side effects.
 */
#include "webservices/WSNFe/WSNFe.h"

#include "webservices/Enumeracoes.h"
#include "webservices/Namespaces.h"
#include "webservices/Plataforma.h"

namespace webservices {

namespace {

using namespace plataforma;

// ---- types -------------------------------------------------------------------------

constexpr auto mRetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU2 = retornoPlataforma(Kind::Class, "PaginacaoOfDadosNotaFiscalgj5B5PAD2");

// The member lists mRetornoOfboolean2, mRetornoOfstring2 and mPaginacaoSemItens are not defined
// here but come in through the plataforma namespace, so changing them may affect other units. The
// page type is declared with classeParcial because its items are left out:
// RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU2 leads to
// PaginacaoOfDadosNotaFiscalgj5B5PAD2, and the chain stops there, with no item array as in WSMDFe.
constexpr TypeDecl tipos[] = {
    classeSemMembros("Protocolos4", "Protocolos", ns::naoInformado),
    classeSemMembros("TokenNF2", "TokenNF", ns::naoInformado),
    elemento("TokenNF", ns::naoInformado, "TokenNF2"),
    arranjo("ArrayOfTokenNF", {}, ns::naoInformado, Kind::Class, "TokenNF2"),
    classe("RetornoOfboolean2", "RetornoOfboolean", ns::sgt, mRetornoOfboolean2),
    elemento("RetornoOfboolean", ns::sgt, "RetornoOfboolean2"),
    classe("RetornoOfstring2", "RetornoOfstring", ns::sgt, mRetornoOfstring2),
    elemento("RetornoOfstring", ns::sgt, "RetornoOfstring2"),
    classe("RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU2", "RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU",
           ns::sgt, mRetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU2),
    elemento("RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU", ns::sgt,
             "RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU2"),
    classeParcial("PaginacaoOfDadosNotaFiscalgj5B5PAD2", "PaginacaoOfDadosNotaFiscalgj5B5PAD", ns::sgt, mPaginacaoSemItens),
    elemento("PaginacaoOfDadosNotaFiscalgj5B5PAD", ns::sgt, "PaginacaoOfDadosNotaFiscalgj5B5PAD2"),
    arranjo("ArrayOfstring", {}, ns::wcfArrays, Kind::String),
    tipoSimples("StreamBody", ns::wcfMessage, Kind::StreamBody),
};

// A list of type tables, here with a single one; the span needs tipos to have static storage,
// which namespace scope gives it.
constexpr std::span<const TypeDecl> blocos[] = {tipos};

// ---- INFe --------------------------------------------------------------------------

constexpr auto booleano = resultado(Kind::Class, "RetornoOfboolean2");

// Kind::None: an argument whose type is not known.
constexpr ArgumentDecl aIntegrarNotasFiscais[] = {
    {"protocolo", Kind::Class, "Protocolos4"}, {"TokensXMLNotasFiscais", Kind::Array, "ArrayOfTokenNF"}};
// Of the ten arguments only dataEntregaNotaCliente has a settled kind. The others keep their name
// and position, so a kind can be filled in later without reordering the list.
constexpr ArgumentDecl aEnviarImagemCanhoto[] = {
    {"latitude", Kind::None, {}},  {"longitude", Kind::None, {}},  {"usuario", Kind::None, {}},
    {"canhoto", Kind::None, {}},   {"tokenImagem", Kind::None, {}}, {"dataEntregaNotaCliente", Kind::DateTime, {}},
    {"chaveNFe", Kind::None, {}},  {"numeroNota", Kind::None, {}}, {"serieNota", Kind::None, {}},
    {"cnpjCpfEmissor", Kind::None, {}}};
// The image travels as a stream body, the only argument of its operation, so no other data is
// declared beside it.
constexpr ArgumentDecl aEnviarStreamImagemCanhoto[] = {{"imagem", Kind::StreamBody, "StreamBody"}};
// Only numerosCarga is typed, as an array of strings; the five arguments after it are known by
// name alone.
constexpr ArgumentDecl aBuscarNotasPorNumeroCarga[] = {
    {"numerosCarga", Kind::Array, "ArrayOfstring"}, {"dataCriacaoCargaInicial", Kind::None, {}},
    {"dataCriacaoCargaFinal", Kind::None, {}},      {"codigoIntegracaoFilial", Kind::None, {}},
    {"destinatario", Kind::None, {}},               {"codigoTipoOperacao", Kind::None, {}}};

// Four operations carry arguments and a result: EnviarStreamImagemCanhoto, EnviarImagemCanhoto,
// IntegrarNotasFiscais and BuscarNotasPorNumeroCarga. The soNome entries state nothing but the
// name, so to make one usable with typed data, give it an argument list and a result and add the
// types it names to tipos.
constexpr OperationDecl operacoes[] = {
    soNome("BuscarNotasFiscaisVinculadas"),
    {"EnviarStreamImagemCanhoto", aEnviarStreamImagemCanhoto, resultado(Kind::Class, "RetornoOfstring2")},
    soNome("EnviarImagemCanhotoLeituraOCR"),
    {"EnviarImagemCanhoto", aEnviarImagemCanhoto, booleano},
    soNome("BuscarCargasAguardandoNotasFiscais"),
    soNome("ConfirmarRecebimentoCargaAguardandoNotasFiscais"),
    soNome("EnviarArquivoXMLNFe"),
    {"IntegrarNotasFiscais", aIntegrarNotasFiscais, booleano},
    soNome("IntegrarNotasFiscaisComAverbacaoeValePedagio"),
    soNome("IntegrarNotaFiscal"),
    soNome("InformarCancelamentoNotaFiscal"),
    soNome("IntegrarNotaFiscalPorPedido"),
    soNome("SolicitarNotasFiscais"),
    soNome("BuscarCanhotosAvulsos"),
    soNome("BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario"),
    soNome("ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario"),
    soNome("ExcluirNotaFiscalPorChave"),
    soNome("ExcluirNotaFiscal"),
    soNome("RemoverNotaFiscal"),
    soNome("InformarNotasFiscaisPorNumeroControle"),
    soNome("InformarDadosContabeisNotaFiscal"),
    soNome("IntegrarDadosNotasFiscais"),
    soNome("EnviarStreamImagemOcorrencia"),
    soNome("EnviarDigitalizacaoCanhoto"),
    soNome("EnviarImagemOcorrencia"),
    soNome("BuscarCanhotosNotasFiscaisDigitalizados"),
    soNome("ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais"),
    soNome("BuscarCanhoto"),
    soNome("BuscarCanhotoPorChaveNFe"),
    soNome("SolicitarCancelamentoDoPedido"),
    soNome("EnvioNFeColeta"),
    {"BuscarNotasPorNumeroCarga", aBuscarNotasPorNumeroCarga,
     resultado(Kind::Class, "RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU2")},
    soNome("EnviarXMLNotaFiscal"),
    soNome("VincularNotaFiscal"),
};

constexpr InterfaceDecl INFe{"INFe", operacoes};

// Uses the same service namespace as IMDFe, so the namespace alone does not tell the two
// interfaces apart; the interface name does.
constexpr RegistroInterface interfaces[] = {
    {&INFe, ns::servicoPadrao, "utf-8", Acao::NamespaceInterface, true, InfoOperacoes::Wcf, ns::sgt},
};

// The explicit cast turns the Plataforma value into a plain number.
constexpr Unidade unidadeDeclarada{"WSNFe", unsigned(Plataforma::NFe), interfaces, blocos};

} // namespace

const Unidade& unidadeWSNFe() { return unidadeDeclarada; }

} // namespace webservices
