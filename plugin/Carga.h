#pragma once

#include <functional>
#include <string>

namespace plugin {

// What becomes of a failure of a call besides ComissaoUltimoErro.
enum class Falha {
    // Also shown to the user as the library shows errors: the error window once DBSync
    // installed it, the default error box before (when there is a screen to show it on).
    Mostrada,
    // Only kept (batch runs, load and unload).
    Registrada,
};

// Runs one call of the host into the library: nothing escapes it; a failure is kept for
// ComissaoUltimoErro.
void protegido(const std::function<void()>& chamada, Falha falha = Falha::Mostrada);
// The message of the last call that failed, empty when it ended well.
const char* ultimoErro();
// Keeps a message for ComissaoUltimoErro from inside a call that reports its failure
// through its result rather than an exception.
void registraErro(const std::string& mensagem);

} // namespace plugin
