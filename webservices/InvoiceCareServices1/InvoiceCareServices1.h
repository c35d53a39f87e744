#pragma once

// InvoiceCare's NF-e data service: InvoiceCareServicesSoap and its two named string types.

#include "webservices/Declaracao.h"

namespace webservices {

const Unidade& unidadeInvoiceCareServices1();

} // namespace webservices
