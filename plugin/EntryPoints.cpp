// The functions the host resolves by name, with C linkage. No exception leaves them: a
// failure is kept for ComissaoUltimoErro and the call returns to the host.
#include "plugin/Biblioteca.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <string>

#define COMISSAO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string g_ultimoErro;

template <typename F>
void protegido(F&& f)
{
    g_ultimoErro.clear();
    try {
        f();
    } catch (const std::exception& e) {
        g_ultimoErro = e.what();
        if (g_ultimoErro.empty()) g_ultimoErro = "erro sem mensagem";
    } catch (...) {
        g_ultimoErro = "erro desconhecido";
    }
}

__attribute__((constructor)) void aoCarregar()
{
    protegido([] { plugin::Biblioteca::instancia().iniciar(); });
}

__attribute__((destructor)) void aoDescarregar()
{
    protegido([] { plugin::Biblioteca::instancia().descarregar(); });
}

} // namespace

COMISSAO_EXPORT void DBSync(void* /*ignorado1*/, PGconn* handle, void* /*ignorado3*/)
{
    protegido([&] { plugin::Biblioteca::instancia().DBSync(handle); });
}

COMISSAO_EXPORT void Ex_F_RFaturamentoLiquidoComissaoMotorista(void* /*ignorado*/, unsigned char Modal)
{
    protegido([&] { plugin::Biblioteca::instancia().abrirRelatorio(Modal != 0); });
}

COMISSAO_EXPORT void LibExit()
{
    protegido([] { plugin::Biblioteca::instancia().LibExit(); });
}

// The message of the last entry point call that failed, or an empty text when it ended
// well. Valid until the next call into the library.
COMISSAO_EXPORT const char* ComissaoUltimoErro()
{
    return g_ultimoErro.c_str();
}

// Runs the library's event loop until its last window closes: for hosts without an event
// loop of their own that opened the report modeless.
COMISSAO_EXPORT void ComissaoExecutarEventos()
{
    protegido([] { plugin::Biblioteca::instancia().executarEventos(); });
}
