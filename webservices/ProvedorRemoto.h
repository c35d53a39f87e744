#pragma once

// The remote data-module server's interfaces begin with the seven operations of a remote
// provider (provider name, packets and options as variants and wide strings; their
// arguments are not settled here), followed by their own.

#include "webservices/Declaracao.h"

#include <array>

namespace webservices {

constexpr std::array<OperationDecl, 9> operacoesProvedor(OperationDecl primeira, OperationDecl segunda)
{
    return {soNome("AS_ApplyUpdates"), soNome("AS_GetRecords"), soNome("AS_DataRequest"), soNome("AS_GetProviderNames"),
            soNome("AS_GetParams"),    soNome("AS_RowRequest"), soNome("AS_Execute"),     primeira,
            segunda};
}

} // namespace webservices
