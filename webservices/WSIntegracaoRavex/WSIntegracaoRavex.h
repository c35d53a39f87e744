#pragma once

// Ravex's service: its three interfaces (SOAP, HTTP GET, HTTP POST) and its data contracts.

#include "platform/soap/Remotable.h"
#include "webservices/Declaracao.h"

#include <memory>
#include <vector>

namespace webservices {

const Unidade& unidadeWSIntegracaoRavex();

namespace WSIntegracaoRavex {

// One row of the bookings table (XML name Table; its columns are not settled).
class Table1 : public soap::Remotable {
public:
    Table1();
};

// The customer's bookings; owns every row of its table.
class sgrRetornaReservasCliente : public soap::Remotable {
public:
    enum Propriedade { pTable };
    sgrRetornaReservasCliente();
    size_t TableCount() const;
    void setTable(std::vector<std::unique_ptr<Table1>> rows);
};

} // namespace WSIntegracaoRavex
} // namespace webservices
