// The functions the host resolves by name, with C linkage. No exception leaves them: a
// failure is shown to the user, kept for ComissaoUltimoErro, and the call returns to the
// host.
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

// Batch output: the commission report written to a PDF file without showing the window,
// its filters taken from the options of comissao-host --pdf (README.md). Returns 0 and the
// pages written in *paginas; 3 when there is nothing to print; 2 for options it cannot
// read (ComissaoUltimoErro says why) or a period the window refuses; 1 for any other
// failure (ComissaoUltimoErro). The window's messages go to the standard error.
COMISSAO_EXPORT int ComissaoGerarPdf(int quantidade, const char* const* opcoes, int* paginas)
{
    plugin::ResultadoLote r;
    protegido(
        [&] {
            r = Biblioteca::instancia().gerarPdf(std::vector<std::string>(opcoes, opcoes + quantidade));
            if (!r.erro.empty()) plugin::registraErro(r.erro);
        },
        plugin::Falha::Registrada); // no window in batch runs: the host prints the message
    if (paginas) *paginas = r.paginas;
    return r.status;
}
