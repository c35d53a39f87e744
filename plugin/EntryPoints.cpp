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
    protegido([&] {
        // A refused window: the user read the warning, the host learns it too.
        const std::string recusa = Biblioteca::instancia().abrirRelatorio(Modal != 0);
        if (!recusa.empty()) plugin::registraErro(recusa);
    });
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

namespace {
std::string g_resumoLote;
}

// Batch output: the commission report written to a PDF file (or its rows to a
// spreadsheet) without any window, its filters taken from the batch options, which the
// library alone reads (comissao-host passes them on untouched; docs/batch.md lists them).
// Returns 0 and the pages written in *paginas; 3 when there is nothing to print; 2 for
// options it cannot read (ComissaoUltimoErro says why) or a period it refuses; 1 for any
// other failure (ComissaoUltimoErro), a run cancelled after --timeout included. The
// messages a user would see go to the standard error.
COMISSAO_EXPORT int ComissaoGerarPdf(int quantidade, const char* const* opcoes, int* paginas)
{
    plugin::ResultadoLote r;
    g_resumoLote.clear();
    protegido(
        [&] {
            r = Biblioteca::instancia().gerarPdf(std::vector<std::string>(opcoes, opcoes + quantidade));
            if (!r.erro.empty()) plugin::registraErro(r.erro);
        },
        plugin::Falha::Registrada); // no window in batch runs: the host prints the message
    g_resumoLote = r.resumo;
    if (paginas) *paginas = r.paginas;
    return r.status;
}

// Reads the batch options without running anything: 0 when ComissaoGerarPdf can use them,
// 2 when not (ComissaoUltimoErro says why). Lets a host refuse a mistyped option before
// it connects.
COMISSAO_EXPORT int ComissaoConfereLote(int quantidade, const char* const* opcoes)
{
    int status = 0;
    protegido(
        [&] {
            const std::string erro =
                Biblioteca::instancia().confereOpcoesLote(std::vector<std::string>(opcoes, opcoes + quantidade));
            if (!erro.empty()) {
                plugin::registraErro(erro);
                status = 2;
            }
        },
        plugin::Falha::Registrada);
    return status;
}

// The batch options ComissaoGerarPdf reads, described as a program's help lists them (UTF-8
// lines of at most 80 characters): the launcher's --help prints this text. Valid until the
// next call.
COMISSAO_EXPORT const char* ComissaoAjudaLote()
{
    static std::string texto;
    protegido([] { texto = Biblioteca::instancia().ajudaOpcoesLote(); }, plugin::Falha::Registrada);
    return texto.c_str();
}

// What the last ComissaoGerarPdf call wrote, one line per file ("3 pages written to
// FILE", "rows written to FILE"); empty when it wrote nothing. Valid until the next call.
COMISSAO_EXPORT const char* ComissaoResumoLote()
{
    return g_resumoLote.c_str();
}
