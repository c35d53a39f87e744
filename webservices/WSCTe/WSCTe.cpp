/*
 * Declares the CT-e interface and its data types as constants that the load-time registration
 * reads. Types are tabled first, argument lists and results then refer to them by name, and the
 * operation table, interface and registration row build on those up to the unit returned at the
 * end. These references are plain strings, so a misspelt type name still compiles; check each one
 * against the type table when changing it.
 */
#include "webservices/WSCTe/WSCTe.h"

#include "webservices/Enumeracoes.h"
#include "webservices/Namespaces.h"
#include "webservices/Plataforma.h"

namespace webservices {

namespace {

using namespace plataforma;

// ---- types -------------------------------------------------------------------------

constexpr auto mRetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2 = retornoPlataforma(Kind::Class, "PaginacaoOfCTepIzbOyUQ2");

// A class and its element share an XML name, so the class takes a trailing digit to keep the two
// entries apart. BuscarCTes shows the chain: its result names
// RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2, whose object is PaginacaoOfCTepIzbOyUQ2, and that page
// is declared with mPaginacaoSemItens, so its items are not described.
constexpr TypeDecl tipos[] = {
    classeSemMembros("Protocolos2", "Protocolos", ns::naoInformado),
    elemento("Protocolos", ns::naoInformado, "Protocolos2"),
    classeSemMembros("CTe3", "CTe", ns::naoInformado),
    classe("RetornoOfboolean2", "RetornoOfboolean", ns::sgt, mRetornoOfboolean2),
    elemento("RetornoOfboolean", ns::sgt, "RetornoOfboolean2"),
    classe("RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2", "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU", ns::sgt,
           mRetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2),
    elemento("RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU", ns::sgt, "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"),
    classeParcial("PaginacaoOfCTepIzbOyUQ2", "PaginacaoOfCTepIzbOyUQ", ns::sgt, mPaginacaoSemItens),
    elemento("PaginacaoOfCTepIzbOyUQ", ns::sgt, "PaginacaoOfCTepIzbOyUQ2"),
    classeParcial("RetornoOfArrayOfSituacaoCTepIzbOyUQ2", "RetornoOfArrayOfSituacaoCTepIzbOyUQ", ns::sgt, mRetornoSemObjeto),
    elemento("RetornoOfArrayOfSituacaoCTepIzbOyUQ", ns::sgt, "RetornoOfArrayOfSituacaoCTepIzbOyUQ2"),
    arranjo("ArrayOfstring", {}, ns::wcfArrays, Kind::String),
};

// The unit takes a list of blocks, so even a single table is wrapped in an array of spans; the
// span views tipos without copying it.
constexpr std::span<const TypeDecl> blocos[] = {tipos};

// ---- ICTe --------------------------------------------------------------------------

constexpr ArgumentDecl tipoRetorno{"tipoDocumentoRetorno", Kind::Enumeration, "TipoDocumentoRetorno"};
// Shared by both page queries, together with limite and tipoRetorno, so a change here alters both
// signatures.
constexpr ArgumentDecl inicio{"inicio", Kind::Int, {}};
constexpr ArgumentDecl limite{"limite", Kind::Int, {}};
constexpr auto paginas = resultado(Kind::Class, "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2");
// Not a bare boolean: the operation answers with a return class that wraps the value.
constexpr auto booleano = resultado(Kind::Class, "RetornoOfboolean2");

// Kind::None: an argument whose type is not known.
constexpr ArgumentDecl aBuscarCTes[] = {{"protocolo", Kind::Class, "Protocolos2"}, tipoRetorno, inicio, limite};
// The shared paging arguments sit in the middle here, after the two dates, whereas in aBuscarCTes
// they close the list; keep each list's own order.
constexpr ArgumentDecl aBuscarCTesPorPeriodoTk[] = {
    {"dataInicial", Kind::None, {}}, {"dataFinal", Kind::None, {}}, tipoRetorno, inicio, limite,
    {"codigoTipoOperacao", Kind::None, {}}, {"situacao", Kind::None, {}}, {"token", Kind::None, {}}};
// ArrayOfstring is the array declared above in the WCF arrays namespace, with String items, so
// several keys travel in one call.
constexpr ArgumentDecl aVerificarSituacaoCTe[] = {{"chavesCTe", Kind::Array, "ArrayOfstring"}};
constexpr ArgumentDecl aEnviarCTe[] = {{"cte", Kind::Class, "CTe3"}, {"protocoloCarga", Kind::None, {}}};
constexpr ArgumentDecl aQuitarTituloCTe[] = {
    {"codigoTitulo", Kind::None, {}}, {"dataPagamento", Kind::None, {}}, {"observacao", Kind::None, {}},
    {"valorAcrescimo", Kind::Decimal, {}}, {"valorDesconto", Kind::Decimal, {}}};

// Five rows carry arguments and a result; the soNome rows declare an operation by name alone. When
// a signature becomes known, replace the row where it stands so that the table's order is kept.
constexpr OperationDecl operacoes[] = {
    soNome("BuscarAverbacaoCTes"),
    {"BuscarCTes", aBuscarCTes, paginas},
    soNome("BuscarCTesTk"),
    soNome("BuscarCTesPorCarga"),
    soNome("BuscarCTesPorOcorrencia"),
    soNome("BuscarCTesPorBoleto"),
    soNome("BuscarCTesPorPeriodo"),
    {"BuscarCTesPorPeriodoTk", aBuscarCTesPorPeriodoTk, paginas},
    soNome("BuscarCTesComplementaresAguardandoIntegracao"),
    soNome("ConfirmarIntegracaoCTeComplementar"),
    soNome("GerarCCe"),
    soNome("EnviarCCe"),
    soNome("ConfirmarRecebimentoCancelamentoCTeComplementar"),
    soNome("BuscarCTePorProtocolo"),
    soNome("InformarPrevisaoPagamentoCTe"),
    soNome("ConfirmarPagamentoCTe"),
    soNome("BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta"),
    soNome("BuscarTitulosPorPeriodo"),
    soNome("BuscarCTeCanceladoPorProtocolo"),
    soNome("ConfirmarConsultaCTeCancelado"),
    soNome("BuscarOutrosDocsPorPeriodo"),
    soNome("BuscarFaturaCTes"),
    {"QuitarTituloCTe", aQuitarTituloCTe, booleano},
    soNome("BuscarFaturasCTePorProtocolo"),
    soNome("BuscarNotaFiscal"),
    soNome("BuscarCTesFaturadosPendenteDeIntegracao"),
    soNome("ConfirmarIntegracaoCTeFaturado"),
    {"VerificarSituacaoCTe", aVerificarSituacaoCTe, resultado(Kind::Class, "RetornoOfArrayOfSituacaoCTepIzbOyUQ2")},
    soNome("EnviarArquivoXMLCTe"),
    soNome("AnularCTe"),
    soNome("IntegrarDadosCTesAnteriores"),
    soNome("IntegrarCTesAnteriores"),
    soNome("ReemitirCTesRejeitados"),
    soNome("RetornarIntegracaoPagamento"),
    soNome("BuscarCTePorChave"),
    soNome("EnviarCTeAnterior"),
    soNome("EnviarDadosAverbacao"),
    soNome("BuscarDadosAverbacao"),
    soNome("SalvarDadosDoMercante"),
    soNome("IntegrarDadosCTeAnteriores"),
    soNome("RealizarAnulacaoGerencial"),
    {"EnviarCTe", aEnviarCTe, booleano},
};

constexpr InterfaceDecl ICTe{"ICTe", operacoes};

constexpr RegistroInterface interfaces[] = {
    {&ICTe, ns::servicoPadrao, "utf-8", Acao::NamespaceInterface, true, InfoOperacoes::Wcf, ns::sgt},
};

// TipoDocumentoRetorno, used by the page queries, is not in tipos: it belongs to the platform
// enumerations, which the unit declares through this Plataforma value. Units outside that platform
// pass 0 here.
constexpr Unidade unidadeDeclarada{"WSCTe", unsigned(Plataforma::CTe), interfaces, blocos};

} // namespace

const Unidade& unidadeWSCTe() { return unidadeDeclarada; }

} // namespace webservices
