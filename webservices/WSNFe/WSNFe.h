#pragma once

// The shipper platform's NF-e service: INFe and its data contracts.

#include "webservices/Declaracao.h"

namespace webservices {

const Unidade& unidadeWSNFe();

} // namespace webservices
