#pragma once

// ATM's cargo-insurance registration (averbação) of CT-e and NF-e: ATMWebSvrPortType.

#include "webservices/Declaracao.h"

namespace webservices {

const Unidade& unidadeU_AverbacaoSeguroATM();

} // namespace webservices
