#pragma once

// Member lists that the shipper platform's four units share (each unit declares its own
// copy of the types).

#include "webservices/Declaracao.h"

namespace webservices::plataforma {

inline constexpr auto mRetornoOfboolean2 = retornoPlataforma(Kind::Boolean);
inline constexpr auto mRetornoOfstring2 = retornoPlataforma(Kind::String);

// A result whose payload type is not known: its other members.
inline constexpr PropertyDecl mRetornoSemObjeto[] = {wcf("CodigoMensagem", Kind::Int), wcf("DataRetorno", Kind::String),
                                                     wcf("Mensagem", Kind::String), wcf("Status", Kind::Boolean)};
// A page whose item array is not known.
inline constexpr PropertyDecl mPaginacaoSemItens[] = {wcf("NumeroTotalDeRegistro", Kind::Int)};

} // namespace webservices::plataforma
