// The functions the host resolves by name, with C linkage. No exception leaves them: a
// failure is kept for ComissaoUltimoErro and the call returns to the host.
#include "plugin/Biblioteca.h"
#include "plugin/Carga.h"

#define COMISSAO_EXPORT extern "C" __attribute__((visibility("default")))

using plugin::Biblioteca;
using plugin::protegido;

COMISSAO_EXPORT void DBSync(void* /*ignorado1*/, PGconn* handle, void* /*ignorado3*/)
{
    protegido([&] { Biblioteca::instancia().DBSync(handle); });
}

COMISSAO_EXPORT void Ex_F_RFaturamentoLiquidoComissaoMotorista(void* /*ignorado*/, unsigned char Modal)
{
    protegido([&] { Biblioteca::instancia().abrirRelatorio(Modal != 0); });
}

COMISSAO_EXPORT void LibExit()
{
    protegido([] { Biblioteca::instancia().LibExit(); });
}

// The message of the last entry point call that failed, or an empty text when it ended
// well. Valid until the next call into the library.
COMISSAO_EXPORT const char* ComissaoUltimoErro()
{
    return plugin::ultimoErro();
}

// Runs the library's event loop until its last window closes: for hosts without an event
// loop of their own that opened the report modeless.
COMISSAO_EXPORT void ComissaoExecutarEventos()
{
    protegido([] { Biblioteca::instancia().executarEventos(); });
}
