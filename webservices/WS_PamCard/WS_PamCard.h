#pragma once

// Pamcard's transactional service: WSTransacional, requestTO, fieldTO and responseTO.

#include "webservices/Declaracao.h"

namespace webservices {

const Unidade& unidadeWS_PamCard();

} // namespace webservices
