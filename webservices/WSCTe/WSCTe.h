#pragma once

// The shipper platform's CT-e service: ICTe and its data contracts.

#include "webservices/Declaracao.h"

namespace webservices {

const Unidade& unidadeWSCTe();

} // namespace webservices
