#pragma once

// What the services' contracts count, unit by unit and interface by interface: the
// figures the registration is compared with. Where a unit registers fewer, the rest are
// contracts whose names or members are not known here (webservices/README.md).

#include <span>
#include <string_view>

namespace webservices {

struct ContagemUnidade {
    std::string_view unidade;
    int classes;
    int arranjos;      // arrays (and named simple types)
    int enumeracoes;
    int nomesDeItens;  // array properties registered with an item name
};

struct ContagemInterface {
    std::string_view interface;
    int operacoes;
    int parametros;    // per-operation argument and result entries; -1: none registered
};

std::span<const ContagemUnidade> contagensUnidades();
std::span<const ContagemInterface> contagensInterfaces();

// The shipper platform's enumeration names, and how many of them two or more of its
// units declare.
inline constexpr int enumeracoesPlataformaNomes = 106;
inline constexpr int enumeracoesPlataformaRepetidas = 69;

} // namespace webservices
