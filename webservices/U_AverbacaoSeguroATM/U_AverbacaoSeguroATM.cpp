/*
 * Describes an insurance SOAP interface as constant tables: argument lists feed the operations,
 * the operations feed the interface, and a registration row ties it to its namespace, encoding and
 * action form. The accessor at the end hands out the finished unit. As everything is constexpr,
 * the tables are ready before any load-time initialisation runs, whatever the order of the
 * library's sources.
 */
#include "webservices/U_AverbacaoSeguroATM/U_AverbacaoSeguroATM.h"

#include "webservices/Namespaces.h"

namespace webservices {

namespace {

// All arguments and results are wide strings.
constexpr ArgumentDecl w(std::string_view nome) { return {nome, Kind::WideString, {}}; }
constexpr auto texto = resultado(Kind::WideString);

// Every operation takes usuario, senha and codatm first.
constexpr ArgumentDecl acesso[] = {w("usuario"), w("senha"), w("codatm")};
// The access entries are copied one by one because an array cannot be spliced into another's
// initialiser, so each list has to keep their order and leading position by hand.
constexpr ArgumentDecl aCTe[] = {acesso[0], acesso[1], acesso[2], w("xmlCTe")};
constexpr ArgumentDecl aNFe[] = {acesso[0], acesso[1], acesso[2], w("xmlNFe")};
constexpr ArgumentDecl aAverbaATM[] = {
    acesso[0], acesso[1], acesso[2],
    w("Serie"),
    w("Numero"),
    w("UFOrigem"),
    w("UFDestino"),
    w("Urbano"),
    w("TipoMercadoria"),
    w("ValorMercadoria"),
    w("Placa"),
    w("CodigoLiberacao"),
    w("CPFMotorista"),
    w("CNPJEmissor"),
    w("OCD"),
    w("IC"),
    w("RI"),
    w("TranspProprio"),
    w("DataEmissao"),
    w("TipoDocto"),
    w("TipoTransporte"),
    w("TipoMovimento"),
    w("TaxaRCFDC"),
    w("PercursoComplementar"),
    w("PercursoComplementarTransporte"),
    w("PercursoComplementarUFOrigem"),
    w("PercursoComplementarUFDestino"),
    w("RGMotorista"),
    w("Ramo"),
    w("Filial"),
    w("Rastreado"),
    w("Escolta"),
    w("Observacoes"),
    w("ValorContainner"),
    w("ValorAcessorios"),
    w("MeiosProprios"),
    w("DataEmbarque"),
    w("ValorFrete"),
    w("ValorDespesas"),
    w("ValorImpostos"),
    w("ValorLucrosEsperados"),
    w("ValorAvarias"),
    w("CodigoDaMercadoria"),
    w("HoraEmbarque"),
    w("CEPOrigem"),
    w("CEPDestino"),
    w("CNPJDDR"),
    w("MercadoriaNova"),
    w("TipoDeViagem")};
constexpr ArgumentDecl aAddBackMail[] = {
    acesso[0], acesso[1], acesso[2], w("aplicacao"), w("assunto"), w("remetentes"),
    w("destinatarios"), w("corpo"), w("chave"), w("chaveresp")};

// Paired operations share a list: editing aCTe changes both averbaCTe and averbaCTe20. listaErros
// uses acesso itself, so it takes just the three access strings.
constexpr OperationDecl operacoes[] = {
    {"averbaCTe", aCTe, texto},         {"averbaCTe20", aCTe, texto}, {"averbaNFe", aNFe, texto},
    {"averbaNFe20", aNFe, texto},       {"averbaATM", aAverbaATM, texto}, {"listaErros", acesso, texto},
    {"AddBackMail", aAddBackMail, texto},
};

constexpr InterfaceDecl ATMWebSvrPortType{"ATMWebSvrPortType", operacoes};

constexpr RegistroInterface interfaces[] = {
    {&ATMWebSvrPortType, ns::atm, "ISO-8859-1", Acao::NamespaceCerquilha, false},
};

// No type blocks, since every argument and result is a wide string and no class is needed.
constexpr Unidade unidadeDeclarada{"U_AverbacaoSeguroATM", 0, interfaces, {}};

} // namespace

const Unidade& unidadeU_AverbacaoSeguroATM() { return unidadeDeclarada; }

} // namespace webservices
