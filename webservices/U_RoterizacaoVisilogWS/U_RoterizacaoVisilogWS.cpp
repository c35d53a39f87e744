/*
 * Declares a routing interface of three operations entirely as constants, from the argument lists
 * up to the unit that the accessor returns.
 */
#include "webservices/U_RoterizacaoVisilogWS/U_RoterizacaoVisilogWS.h"

#include "webservices/Namespaces.h"

namespace webservices {

namespace {

// Strings throughout; each operation returns a string.
constexpr ArgumentDecl s(std::string_view nome) { return {nome, Kind::String, {}}; }
constexpr auto texto = resultado(Kind::String);

constexpr ArgumentDecl aGetRotas[] = {s("SeacAut"), s("Lote"), s("status"), s("codRota"), s("date")};
constexpr ArgumentDecl aDeletePedidosLote[] = {s("SeacAut"), s("Lote"), s("Justificativa")};
// Takes a period, dateI to dateF, where getRotas takes a single date; both ends are declared as
// strings, so no date conversion is implied.
constexpr ArgumentDecl aGetRotasPer[] = {s("SeacAut"), s("Lote"), s("status"), s("codRota"), s("dateI"), s("dateF")};

constexpr OperationDecl operacoes[] = {
    {"getRotas", aGetRotas, texto},
    {"deletePedidosLote", aDeletePedidosLote, texto},
    {"getRotasPer", aGetRotasPer, texto},
};

constexpr InterfaceDecl VisiLog_Rotas_PRO_WSSoap{"VisiLog_Rotas_PRO_WSSoap", operacoes};

constexpr RegistroInterface interfaces[] = {
    {&VisiLog_Rotas_PRO_WSSoap, ns::servicoPadrao, "utf-8", Acao::Namespace, true},
};

// The block list is empty because plain strings need no declared class or array.
constexpr Unidade unidadeDeclarada{"U_RoterizacaoVisilogWS", 0, interfaces, {}};

} // namespace

const Unidade& unidadeU_RoterizacaoVisilogWS() { return unidadeDeclarada; }

} // namespace webservices
