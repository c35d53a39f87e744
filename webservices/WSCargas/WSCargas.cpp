/*
 * Declares the loads interface as one constant unit: data types first, then the argument lists and
 * results that name them, then the operation table, the interface and its registration row. Links
 * between types, arguments and results are strings, so the compiler cannot catch a name that
 * matches no declaration. Classes and arrays are found in the type table here, while enumerations
 * come from the platform set that the unit selects. Most operations are entered by name alone.
 */
#include "webservices/WSCargas/WSCargas.h"

#include "webservices/Enumeracoes.h"
#include "webservices/Namespaces.h"
#include "webservices/Plataforma.h"

namespace webservices {

namespace {

using namespace plataforma;

// ---- types -------------------------------------------------------------------------

// A booking; of its members only the mode of transport is known, a member without flags.
constexpr PropertyDecl mBooking2[] = {{"ModeOfTransport", Kind::String, {}, 0, {}}};

// The object inside this return is an enumeration value and not a class, so the kind has to say
// so. Its type name has no trailing digit, unlike the classes in the table below.
constexpr auto mRetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2 =
    retornoPlataforma(Kind::Enumeration, "RetornoSolicitacaoCancelamento");
// Here the returned object is itself a class, the page. It is referred to by name only, so its
// declaration may come after the return's in the table.
constexpr auto mRetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2 = retornoPlataforma(Kind::Class, "PaginacaoOfProtocolosVQbIXuKl2");

// The trailing digit tells a class from the element with the same XML name. For AdicionarCarga,
// the result RetornoOfProtocolosVQbIXuKl2 names the class row, that row gives the XML name
// RetornoOfProtocolosVQbIXuKl, and the elemento row under that name points back to the class.
// Renaming one therefore means changing the class row, the elemento row and every argument or
// result that uses it. classeParcial marks a class of which some members are described, and
// classeSemMembros one with none.
constexpr TypeDecl tipos[] = {
    classeSemMembros("CargaIntegracao2", "CargaIntegracao", ns::naoInformado),
    elemento("CargaIntegracao", ns::naoInformado, "CargaIntegracao2"),
    classeSemMembros("Protocolos4", "Protocolos", ns::naoInformado),
    classeParcial("Booking2", "Booking", ns::naoInformado, mBooking2),
    elemento("Booking", ns::naoInformado, "Booking2"),
    arranjo("ArrayOfPedido2", "ArrayOfPedido", ns::naoInformado, Kind::None),
    classe("RetornoOfboolean2", "RetornoOfboolean", ns::sgt, mRetornoOfboolean2),
    elemento("RetornoOfboolean", ns::sgt, "RetornoOfboolean2"),
    classeParcial("RetornoOfProtocolosVQbIXuKl2", "RetornoOfProtocolosVQbIXuKl", ns::sgt, mRetornoSemObjeto),
    elemento("RetornoOfProtocolosVQbIXuKl", ns::sgt, "RetornoOfProtocolosVQbIXuKl2"),
    classe("RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2", "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU", ns::sgt,
           mRetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2),
    elemento("RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU", ns::sgt, "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2"),
    classeParcial("PaginacaoOfProtocolosVQbIXuKl2", "PaginacaoOfProtocolosVQbIXuKl", ns::sgt, mPaginacaoSemItens),
    elemento("PaginacaoOfProtocolosVQbIXuKl", ns::sgt, "PaginacaoOfProtocolosVQbIXuKl2"),
    classe("RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2", "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX", ns::sgt,
           mRetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2),
    elemento("RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX", ns::sgt, "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2"),
    classeParcial("RetornoOfArrayOfCargaVQbIXuKl2", "RetornoOfArrayOfCargaVQbIXuKl", ns::sgt, mRetornoSemObjeto),
    elemento("RetornoOfArrayOfCargaVQbIXuKl", ns::sgt, "RetornoOfArrayOfCargaVQbIXuKl2"),
};

// A single block covers the whole table. The span refers to tipos instead of copying it, so the
// table has to outlive the unit, which its place at namespace scope ensures.
constexpr std::span<const TypeDecl> blocos[] = {tipos};

// ---- ICargas -----------------------------------------------------------------------

constexpr auto booleano = resultado(Kind::Class, "RetornoOfboolean2");

// The argument names the class CargaIntegracao2, not the element CargaIntegracao. That class is
// declared without members, so the contract gives the argument's type but not its content.
constexpr ArgumentDecl aAdicionarCarga[] = {{"cargaIntegracao", Kind::Class, "CargaIntegracao2"}};
// Kind::None: an argument whose type is not known.
constexpr ArgumentDecl aBuscarCargasPendentesIntegracao[] = {
    {"inicio", Kind::Int, {}}, {"limite", Kind::Int, {}}, {"codigoIntegracaoTipoOperacao", Kind::None, {}},
    {"codigoIntegracaoFilial", Kind::None, {}}};
// Protocolos4 is this unit's class for the XML name Protocolos. The digit holds within the unit
// alone: WSCTe uses Protocolos2 for the same XML name, so argument lists cannot be copied between
// units unchanged.
constexpr ArgumentDecl aConfirmarIntegracaoCarga[] = {{"protocolo", Kind::Class, "Protocolos4"}};
// Of these seven arguments only forma needs a type name, since the Enumeration kind does not say
// which enumeration is meant; Int, Decimal and None leave that field empty.
constexpr ArgumentDecl aAverbarCarga[] = {
    {"protocoloIntegracaoCarga", Kind::Int, {}}, {"codigoBooking", Kind::Int, {}},
    {"numeroBooking", Kind::None, {}},           {"codigoOrdemServico", Kind::None, {}},
    {"numeroOrgemServico", Kind::None, {}},      {"forma", Kind::Enumeration, "FormaAverbacaoCTE"},
    {"novoValorMercadoria", Kind::Decimal, {}}};
// This list goes with a result whose object is the RetornoSolicitacaoCancelamento enumeration, so
// the caller receives an outcome value where ConfirmarIntegracaoCarga and AverbarCarga give a
// wrapped boolean.
constexpr ArgumentDecl aSolicitarCancelamentoDaCarga[] = {
    {"protocoloIntegracaoCarga", Kind::Int, {}}, {"motivoDoCancelamento", Kind::None, {}},
    {"usuarioERPSolicitouCancelamento", Kind::None, {}}};

// Six rows are written out and the others hold just a name. BuscarCargasPorTransportador has an
// empty argument list but is still written out, because soNome with a name alone leaves no room to
// state its result. To describe another operation, replace its soNome row in place, so that the
// order of the table does not shift.
constexpr OperationDecl operacoes[] = {
    soNome("GerarEncaixeRetira"),
    soNome("AtualizarPLPeObejtoPostalCorreios"),
    soNome("RecebimentoBooking"),
    soNome("SolicitarPreCalculoCarga"),
    soNome("InformarRotaCarga"),
    soNome("IntegrarValePedagioCarga"),
    soNome("InformarDadosTransporteCarga"),
    soNome("InformarEmbarqueContainer"),
    soNome("GerarCarregamento"),
    soNome("AjustarDatasPedido"),
    soNome("CallbackIntegracaoBooking"),
    soNome("SalvarDocumentoTransporte"),
    soNome("AdicionarCargaCompleta"),
    soNome("EnviarCancelamentoCarga"),
    soNome("EnviarCargaDocumentos"),
    soNome("ConfirmarFrete"),
    soNome("InformarSeparacaoMercadoria"),
    soNome("SalvarNavioViagemDirecao"),
    soNome("AlterarQuantidadeContainerBooking"),
    {"BuscarCargasPorTransportador", {}, resultado(Kind::Class, "RetornoOfArrayOfCargaVQbIXuKl2")},
    soNome("BuscarCargasPorTransportadorV2"),
    soNome("ConfirmarIntegracaoCargaTransportador"),
    soNome("EncerrarCarga"),
    soNome("BuscaTiposDeOperacao"),
    soNome("BuscarModelosVeiculares"),
    soNome("BuscarTiposDeCargaEmbarcador"),
    soNome("ConsultarCargaAtivaPorNumero"),
    soNome("AtualizarPedido"),
    {"AdicionarCarga", aAdicionarCarga, resultado(Kind::Class, "RetornoOfProtocolosVQbIXuKl2")},
    soNome("AdicionarAgrupamentoDeCargas"),
    soNome("AgruparCargas"),
    soNome("AtualizarCarga"),
    soNome("AtualizarValorFrete"),
    soNome("AtualizarStatusPreCarga"),
    soNome("AtualizarRolagemCarga"),
    soNome("BuscarCarga"),
    soNome("BuscarCargasAgrupadasAguardandoIntegracao"),
    soNome("ConfirmarIntegracaoCargasAgrupadas"),
    soNome("BuscarSituacaoCarga"),
    soNome("BuscarDocumentacao"),
    soNome("BuscarDocumentacoesPendentesIntegracao"),
    {"BuscarCargasPendentesIntegracao", aBuscarCargasPendentesIntegracao,
     resultado(Kind::Class, "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2")},
    soNome("BuscarCargasRedespachoPendenteIntegracao"),
    soNome("AdicionarPedido"),
    soNome("TransferirPedidoEntreCargas"),
    soNome("RemoverPedido"),
    {"ConfirmarIntegracaoCarga", aConfirmarIntegracaoCarga, booleano},
    soNome("FecharCarga"),
    {"AverbarCarga", aAverbarCarga, booleano},
    soNome("BloquearCancelamentoCarga"),
    soNome("InformarSinitroAvariaCarga"),
    soNome("BuscarCargasAguardandoConfirmacaoCancelamento"),
    soNome("ConfirmarRecebimentoCancelamentoCarga"),
    {"SolicitarCancelamentoDaCarga", aSolicitarCancelamentoDaCarga,
     resultado(Kind::Class, "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2")},
    soNome("SolicitarCancelamentoDosDocumentosDaCarga"),
    soNome("SolicitarCancelamentoDoPedido"),
    soNome("ConsultarDetalhesCancelamentoDaCarga"),
    soNome("ConsultarDetalhesCancelamentoDocumentosDaCarga"),
    soNome("ConsultarRateioFreteProdutos"),
    soNome("BuscarCargaPorCodigosIntegracao"),
    soNome("BuscarResumoCargaPorCodigosIntegracao"),
    soNome("BuscarCarregamentoEmMontagemPendenteIntegracao"),
    soNome("BuscarCarregamentosPendentesIntegracao"),
    soNome("BuscarPreCarga"),
    soNome("ConfirmarIntegracaoCarregamento"),
    soNome("ConfirmarIntegracaoCarregamentoEmMontagem"),
    soNome("VincularCargas"),
    soNome("BloquearCargaFilaCarregamento"),
    soNome("LiberarCargaFilaCarregamento"),
    soNome("LiberarEmissaoSemNFe"),
    soNome("SolicitarEnvioEmailDocumentosDaCarga"),
    soNome("ConfirmarImpressaoCarga"),
    soNome("ConfirmarIntegracaoCargaComCanhotosDigitalizados"),
    soNome("AlterarNumeroCarga"),
    soNome("RemoverOutrosNumerosCarga"),
    soNome("ConsultarCargaPedido"),
    soNome("InformarInicioViagemCarga"),
    soNome("BuscarCargasCanceladasPorTransportador"),
    soNome("ConfirmarIntegracaoCancelamentoTransportador"),
    soNome("BuscarDiarioBordo"),
    soNome("AlterarPedido"),
    soNome("AtualizarModeloVeicularCarga"),
    soNome("BuscarReciboValePedagio"),
    soNome("BuscarListaReciboValePedagio"),
    soNome("BuscarDocumentoCIOT"),
    soNome("ConsultarAlteracoesPedidosFinalizadas"),
    soNome("BuscarCargasComCanhotosDigitalizados"),
    soNome("CriarFaixaTemperatura"),
    soNome("AtualizarFaixaTemperatura"),
    soNome("BuscarEDINotfisCargas"),
    soNome("BuscarAgrupamentoCarga"),
    soNome("ConfirmarConsultaAlteracoesPedidosFinalizadas"),
    soNome("BuscarCargaPedidoDestinado"),
    soNome("BuscarDetalhesValePedagio"),
    soNome("ConfirmarIntegracaoCargaPedidoDestinado"),
    soNome("DisponibilizarCargaPedidosDestinadoParaSeparacao"),
    soNome("BuscarCargaPorTransportador"),
    soNome("SalvarProduto"),
    soNome("IniciarViagem"),
    soNome("FinalizarViagem"),
    soNome("AtualizarPrevisaoEntrega"),
};

// Has to remain a named object at namespace scope: the registration row below stores its address,
// and a constant expression can hold only the address of something with static storage.
constexpr InterfaceDecl ICargas{"ICargas", operacoes};

// Two namespaces are at work: the interface itself is registered under servicoPadrao, while the
// row ends with sgt, the one in which the return and page types above are declared.
constexpr RegistroInterface interfaces[] = {
    {&ICargas, ns::servicoPadrao, "utf-8", Acao::NamespaceInterface, true, InfoOperacoes::Wcf, ns::sgt},
};

// The Plataforma value has to cover the enumerations that the tables name, here FormaAverbacaoCTE
// and RetornoSolicitacaoCancelamento, because neither is declared in tipos.
constexpr Unidade unidadeDeclarada{"WSCargas", unsigned(Plataforma::Cargas), interfaces, blocos};

} // namespace

// The reference is to a constant with static lifetime, so callers may keep it, and each call
// yields the same object.
const Unidade& unidadeWSCargas() { return unidadeDeclarada; }

} // namespace webservices
