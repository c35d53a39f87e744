#pragma once

// Apisul's SMP service: ISMP and its data contracts.

#include "webservices/Declaracao.h"

namespace webservices {

const Unidade& unidadeApisulLog();

} // namespace webservices
