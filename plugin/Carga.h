#pragma once

#include <functional>
#include <string>

namespace plugin {

// Runs one call of the host into the library: nothing escapes it; a failure is kept for
// ComissaoUltimoErro.
void protegido(const std::function<void()>& chamada);
// The message of the last call that failed, empty when it ended well.
const char* ultimoErro();
// Keeps a message for ComissaoUltimoErro from inside a call that reports its failure
// through its result rather than an exception.
void registraErro(const std::string& mensagem);

} // namespace plugin
