// The enumerations of the shipper platform's four units: every name the contracts
// declare, the members where they are known, and the units known to declare each one.
#include "webservices/Enumeracoes.h"

#include "webservices/Namespaces.h"

namespace webservices {

namespace {

// Each member list is an array at namespace scope because its row in tabela passes it to
// enumeracao as a span, which needs storage that outlives the call. The member count follows from
// the initialiser, four here. The row using this list is the only one with a namespace filled in,
// and its bits cte | mdfe give 4 + 8 = 12.
constexpr std::string_view mTipoDocumentoRetorno[] = {"Nenhum", "PDF", "XML", "Todos"};
// Its row carries mdfe alone (8). TipoModal is a separate row without members, so a change here
// does not reach it.
constexpr std::string_view mTipoModalMDFe[] = {"Todos", "Rodoviario", "Aquaviario"};
// The row's bits are cte | cargas, 4 + 1 = 5. For a unit with bit 2 the test 5 & 2 gives 0, so the
// enumeration is skipped there.
constexpr std::string_view mTipoAmbiente[] = {"Nenhum", "Producao", "Homologacao"};
// The row carries all four bits (15), so one edit here changes what each of the four platform
// units registers.
constexpr std::string_view mTipoPessoa[] = {"Fisica", "Juridica"};
// Also declared with all four bits. A unit whose plataforma is 0 never reaches the table, so it
// would need a TipoVeiculo in its own blocks.
constexpr std::string_view mTipoVeiculo[] = {"Tracao", "Reboque"};
constexpr std::string_view mTipoMotorista[] = {"Todos", "Proprio", "Terceiro"};
// These are the first three members of mModalidadePagamentoFrete. The lists stay separate because
// the rows differ in members and in units: cte | cargas | nfe gives 7 here, cargas | nfe gives 3
// there.
constexpr std::string_view mTipoPagamento[] = {"Pago", "A_Pagar", "Outros"};
// Adds NaoDefinido to the members of mTipoPagamento. The unit with bit 4 gets TipoPagamento from
// the table but not this enumeration, since 3 & 4 is 0.
constexpr std::string_view mModalidadePagamentoFrete[] = {"Pago", "A_Pagar", "Outros", "NaoDefinido"};
// The row is named TipoCTE, in capitals. tipoDeclarado compares names exactly, so an argument
// typed TipoCTe would not find it.
constexpr std::string_view mTipoCTE[] = {"Todos", "Normal", "Complemento", "Anulacao", "Substituto"};
// Its row carries cte alone (4). TipoCampoCCe, despite the similar name, has no unit bits and is
// not registered along with it.
constexpr std::string_view mStatusCCe[] = {"EmDigitacao", "Pendente", "Enviado", "Autorizado", "Rejeicao"};
// The bits mdfe | nfe give 8 + 2 = 10. For the units with bits 1 and 4, tipoDeclarado finds this
// name only if their own blocks declare it.
constexpr std::string_view mTipoCompraValePedagio[] = {"Nenhum", "Cartao", "Tag", "Cupom"};
// Both units of the row (cargas | nfe, 3) register from this one list, so their copies cannot
// drift apart.
constexpr std::string_view mRetornoSolicitacaoCancelamento[] = {"Cancelada", "EmCancelamento", "CancelamentoRejeitado", "AguardandoAprovacao"};
// The member NaoInformado is unrelated to ns::naoInformado, the empty namespace that the same row
// passes to enumeracao.
constexpr std::string_view mRegimeTributario[] = {"NaoInformado", "SimplesNacional", "LucroReal", "LucroPresumido"};
// Poupança is the one member here with a letter outside ASCII, so its bytes depend on the encoding
// used for the source and its literals. In UTF-8 its eight letters take nine bytes. Saving the
// file in another encoding can change the text that is registered.
constexpr std::string_view mTipoContaBanco[] = {"Nenhum", "Corrente", "Poupança", "Salario"};

// Plataforma is a scoped enumeration without an | operator, so its values are converted to
// unsigned here and the rows can combine them. A row may have a unit without having members:
// FormaAverbacaoCTE carries this bit and is registered with an empty member list.
constexpr unsigned cargas = unsigned(Plataforma::Cargas);
// Bit 2. Keep each of these a single bit, because lookup and registration test rows with & and a
// shared bit would give one unit another's enumerations.
constexpr unsigned nfe = unsigned(Plataforma::NFe);
// Bit 4. Adding it to a row makes the enumeration both resolvable by name and registered for that
// unit, as the two paths apply the same test.
constexpr unsigned cte = unsigned(Plataforma::CTe);
// Bit 8. The namespace constant ns::mdfe has the same name but lives in ns, so the two do not
// clash as long as ns is not opened with a using directive.
constexpr unsigned mdfe = unsigned(Plataforma::MDFe);

// In the order of the names; namespace empty where not known.
constexpr Enumeracao tabela[] = {
    {enumeracao("AcondicionamentoCarga", ns::naoInformado, {}), 0},
    {enumeracao("ClassificacaoNFe", ns::naoInformado, {}), 0},
    {enumeracao("DiaSemana", ns::naoInformado, {}), 0},
    {enumeracao("DirecaoViagemMultimodal", ns::naoInformado, {}), 0},
    {enumeracao("Escolaridade", ns::naoInformado, {}), 0},
    {enumeracao("EstadoCivil", ns::naoInformado, {}), 0},
    {enumeracao("FerroviaResponsavel", ns::naoInformado, {}), 0},
    {enumeracao("FormaAverbacaoCTE", ns::naoInformado, {}), cargas},
    {enumeracao("FretePrepaid", ns::naoInformado, {}), 0},
    {enumeracao("IndicadorIE", ns::naoInformado, {}), 0},
    {enumeracao("IndicativoColetaEntrega", ns::naoInformado, {}), 0},
    {enumeracao("InformacaoManuseio", ns::naoInformado, {}), 0},
    {enumeracao("IntegradoraAverbacao", ns::naoInformado, {}), 0},
    {enumeracao("ModalidadePagamentoFrete", ns::naoInformado, mModalidadePagamentoFrete), cargas | nfe},
    {enumeracao("ModalPropostaMultimodal", ns::naoInformado, {}), 0},
    {enumeracao("ModeloNotaFiscal", ns::naoInformado, {}), 0},
    {enumeracao("ModoCompraValePedagioTarget", ns::naoInformado, {}), 0},
    {enumeracao("OpcaoSimNao", ns::naoInformado, {}), 0},
    {enumeracao("OrgaoEmissorRG", ns::naoInformado, {}), 0},
    {enumeracao("PagamentoMaritimo", ns::naoInformado, {}), 0},
    {enumeracao("ParametroRateioFormula", ns::naoInformado, {}), 0},
    {enumeracao("RegimeTributario", ns::naoInformado, mRegimeTributario), cargas | nfe | cte | mdfe},
    {enumeracao("ResponsavelSeguro", ns::naoInformado, {}), 0},
    {enumeracao("RetornoSolicitacaoCancelamento", ns::naoInformado, mRetornoSolicitacaoCancelamento), cargas | nfe},
    {enumeracao("SeguradoraAverbacao", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoAlteracaoPedido", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoAverbacaoFechamento", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoCancelamentoCarga", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoCanhoto", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoCarga", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoCTeSefaz", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoDigitalizacaoCanhoto", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoDocumento", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoFatura", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoFilial", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoNFeSefaz", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoRetornoFreteRota", ns::naoInformado, {}), 0},
    {enumeracao("SituacaoTrackingDocumentacao", ns::naoInformado, {}), 0},
    {enumeracao("StatusAverbacaoCTe", ns::naoInformado, {}), 0},
    {enumeracao("StatusCCe", ns::naoInformado, mStatusCCe), cte},
    {enumeracao("StatusEXP", ns::naoInformado, {}), 0},
    {enumeracao("StatusMDFe", ns::naoInformado, {}), mdfe},
    {enumeracao("StatusNfe", ns::naoInformado, {}), 0},
    {enumeracao("StatusPedidoEmbarcador", ns::naoInformado, {}), 0},
    {enumeracao("StatusTitulo", ns::naoInformado, {}), 0},
    {enumeracao("TipoAmbiente", ns::naoInformado, mTipoAmbiente), cte | cargas},
    {enumeracao("TipoArea", ns::naoInformado, {}), 0},
    {enumeracao("TipoAverbacaoCTe", ns::naoInformado, {}), 0},
    {enumeracao("TipoCalculoCargaFracionada", ns::naoInformado, {}), 0},
    {enumeracao("TipoCampoCCe", ns::naoInformado, {}), 0},
    {enumeracao("TipoCancelamentoCarga", ns::naoInformado, {}), 0},
    {enumeracao("TipoCanhoto", ns::naoInformado, {}), 0},
    {enumeracao("TipoCarroceria", ns::naoInformado, {}), 0},
    {enumeracao("TipoCobrancaMultimodal", ns::naoInformado, {}), 0},
    {enumeracao("TipoComercial", ns::naoInformado, {}), 0},
    {enumeracao("TipoComponenteFrete", ns::naoInformado, {}), 0},
    {enumeracao("TipoCompraValePedagio", ns::naoInformado, mTipoCompraValePedagio), mdfe | nfe},
    {enumeracao("TipoContaBanco", ns::naoInformado, mTipoContaBanco), cargas | nfe | cte | mdfe},
    {enumeracao("TipoCTE", ns::naoInformado, mTipoCTE), cte | cargas},
    {enumeracao("TipoDocumentoAnulacao", ns::naoInformado, {}), 0},
    {enumeracao("TipoDocumentoAverbacao", ns::naoInformado, {}), 0},
    {enumeracao("TipoDocumentoCTe", ns::naoInformado, {}), 0},
    {enumeracao("TipoDocumentoRetorno", ns::enumeradoresEmbarcador, mTipoDocumentoRetorno), cte | mdfe},
    {enumeracao("TipoEmbarcacao", ns::naoInformado, {}), 0},
    {enumeracao("TipoEmissaoCTeDocumentos", ns::naoInformado, {}), 0},
    {enumeracao("TipoFavorecidoCIOT", ns::naoInformado, {}), 0},
    {enumeracao("TipoFilial", ns::naoInformado, {}), 0},
    {enumeracao("TipoIMO", ns::naoInformado, {}), 0},
    {enumeracao("TipoImpressao", ns::naoInformado, {}), 0},
    {enumeracao("TipoInclusaoPedagioBaseCalculoICMS", ns::naoInformado, {}), 0},
    {enumeracao("TipoIntegracao", ns::naoInformado, {}), 0},
    {enumeracao("TipoModal", ns::naoInformado, {}), 0},
    {enumeracao("TipoModalMDFe", ns::naoInformado, mTipoModalMDFe), mdfe},
    {enumeracao("TipoModeloVeicularCarga", ns::naoInformado, {}), 0},
    {enumeracao("TipoMotorista", ns::naoInformado, mTipoMotorista), cargas | nfe | cte | mdfe},
    {enumeracao("TipoNotaFiscalIntegrada", ns::naoInformado, {}), 0},
    {enumeracao("TipoOperacaoNotaFiscal", ns::naoInformado, {}), 0},
    {enumeracao("TipoOutroDocumento", ns::naoInformado, {}), 0},
    {enumeracao("TipoPagamento", ns::naoInformado, mTipoPagamento), cte | cargas | nfe},
    {enumeracao("TipoPagamentoCIOT", ns::naoInformado, {}), 0},
    {enumeracao("TipoParentesco", ns::naoInformado, {}), 0},
    {enumeracao("TipoPedido", ns::naoInformado, {}), 0},
    {enumeracao("TipoPessoa", ns::naoInformado, mTipoPessoa), cargas | nfe | cte | mdfe},
    {enumeracao("TipoProbe", ns::naoInformado, {}), 0},
    {enumeracao("TipoPropostaFeeder", ns::naoInformado, {}), 0},
    {enumeracao("TipoPropostaMultimodal", ns::naoInformado, {}), 0},
    {enumeracao("TipoPropriedadeContainer", ns::naoInformado, {}), 0},
    {enumeracao("TipoPropriedadeVeiculo", ns::naoInformado, {}), 0},
    {enumeracao("TipoProprietarioVeiculo", ns::naoInformado, {}), 0},
    {enumeracao("TipoRateioProdutos", ns::naoInformado, {}), 0},
    {enumeracao("TipoRodado", ns::naoInformado, {}), 0},
    {enumeracao("TipoSeguro", ns::naoInformado, {}), 0},
    {enumeracao("TipoServico", ns::naoInformado, {}), 0},
    {enumeracao("TipoServicoCarga", ns::naoInformado, {}), 0},
    {enumeracao("TipoServicoMultimodal", ns::naoInformado, {}), 0},
    {enumeracao("TipoTipoSubareaCliente", ns::naoInformado, {}), 0},
    {enumeracao("TipoTomador", ns::naoInformado, {}), 0},
    {enumeracao("TipoTrackingDocumentacao", ns::naoInformado, {}), 0},
    {enumeracao("TipoTrafego", ns::naoInformado, {}), 0},
    {enumeracao("TipoUltimoPontoRoteirizacao", ns::naoInformado, {}), 0},
    {enumeracao("TipoVeiculo", ns::naoInformado, mTipoVeiculo), cargas | nfe | cte | mdfe},
    {enumeracao("UnidadeDeMedidaCTeAereo", ns::naoInformado, {}), 0},
    {enumeracao("UnidadeMedida", ns::naoInformado, {}), 0},
    {enumeracao("UnidadeMedida2", ns::naoInformado, {}, "UnidadeMedida"), 0},
    {enumeracao("UsoMaterial", ns::naoInformado, {}), 0},
    {enumeracao("Vazio", ns::naoInformado, {}), 0},
};

} // namespace

// The span covers all 106 rows, including those with unit bits 0, so a caller has to test unidades
// itself. A row with 0 matches no unit, as 0 & anything is 0. The table has static storage, so
// pointers to its rows, such as those tipoDeclarado returns, stay valid. Names are unique but XML
// names need not be: UnidadeMedida2 is given the XML name UnidadeMedida.
std::span<const Enumeracao> enumeracoesPlataforma() { return tabela; }

} // namespace webservices
