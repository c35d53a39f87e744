/*
 * Keeps two fixed tables of contract counts and hands them out as read-only spans. Nothing is
 * computed or compared here.
 */
#include "webservices/Contagens.h"

namespace webservices {

namespace {

// Figures are positional: WSCargas has 468 classes, 89 arrays, 91 enumerations and 117 item names.
// Rows follow the order of unidades().
constexpr ContagemUnidade unidades[] = {
    {"WS_CEP", 1, 1, 0, 0},
    {"U_AverbacaoSeguroATM", 0, 0, 0, 0},
    {"WSIntegracaoRavex", 35, 16, 0, 6},
    {"WSIntegracaoSafeTrace", 0, 0, 0, 0},
    {"U_RoterizacaoVisilogWS", 0, 0, 0, 0},
    {"ApisulLog", 88, 19, 0, 29},
    {"WSCargas", 468, 89, 91, 117},
    {"WSNFe", 174, 30, 50, 32},
    {"WSCTe", 238, 49, 62, 53},
    {"WSMDFe", 94, 17, 32, 21},
    {"InvoiceCareServices1", 0, 2, 0, 0},
    {"WS_MDE", 1, 1, 0, 0},
    {"WS_PamCard", 2, 1, 0, 1},
};

// A last figure of -1 is a marker, not a count, and must stay out of any sum or comparison.
constexpr ContagemInterface interfaces[] = {
    {"IZUQCep", 9, -1},
    {"ATMWebSvrPortType", 7, -1},
    {"SiviraFullWebServiceSoap", 27, -1},
    {"SiviraFullWebServiceHttpGet", 11, -1},
    {"SiviraFullWebServiceHttpPost", 11, -1},
    {"LeitorCarnesWS", 1, -1},
    {"VisiLog_Rotas_PRO_WSSoap", 3, -1},
    {"ISMP", 12, 23},
    {"ICargas", 101, 187},
    {"INFe", 34, 82},
    {"ICTe", 42, 110},
    {"IMDFe", 11, 28},
    {"InvoiceCareServicesSoap", 2, -1},
    {"IZUQ", 9, -1},
    {"WSTransacional", 1, 2},
};

} // namespace

std::span<const ContagemUnidade> contagensUnidades() { return unidades; }
std::span<const ContagemInterface> contagensInterfaces() { return interfaces; }

} // namespace webservices
