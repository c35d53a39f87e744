#pragma once

// The shipper platform's loads service: ICargas and its data contracts.

#include "webservices/Declaracao.h"

namespace webservices {

const Unidade& unidadeWSCargas();

} // namespace webservices
