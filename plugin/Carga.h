#pragma once

#include <functional>

namespace plugin {

// Runs one call of the host into the library: nothing escapes it; a failure is kept for
// ComissaoUltimoErro.
void protegido(const std::function<void()>& chamada);
// The message of the last call that failed, empty when it ended well.
const char* ultimoErro();

} // namespace plugin
