#pragma once

#include "webservices/Declaracao.h"

#include <span>

namespace webservices {

// The four units of the shipper platform, as bits.
enum class Plataforma : unsigned { Cargas = 1, NFe = 2, CTe = 4, MDFe = 8 };

struct Enumeracao {
    TypeDecl tipo;
    unsigned unidades; // the Plataforma bits of the units known to declare it; 0: not known
};

// The shipper platform's enumerations, every name once (each unit that declares one
// registers its own copy, always with the same members).
std::span<const Enumeracao> enumeracoesPlataforma();

} // namespace webservices
