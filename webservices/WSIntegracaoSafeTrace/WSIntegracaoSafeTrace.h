#pragma once

// SafeTrace's meat-reader service: LeitorCarnesWS.

#include "webservices/Declaracao.h"

namespace webservices {

const Unidade& unidadeWSIntegracaoSafeTrace();

} // namespace webservices
