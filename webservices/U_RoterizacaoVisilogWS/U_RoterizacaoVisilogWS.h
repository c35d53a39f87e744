#pragma once

// VisiLog's routing service: VisiLog_Rotas_PRO_WSSoap.

#include "webservices/Declaracao.h"

namespace webservices {

const Unidade& unidadeU_RoterizacaoVisilogWS();

} // namespace webservices
