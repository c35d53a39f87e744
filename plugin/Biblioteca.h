#pragma once

#include <memory>
#include <string>
#include <vector>

typedef struct pg_conn PGconn;
class QApplication;
class QWidget;

namespace plugin {

// How a batch run ended: the exit status (0 written, 1 failure, 2 bad options or a period
// the window refuses, 3 nothing to print), the pages written, why the options were
// refused, and what was written ("2 pages written to FILE", "rows written to FILE", one
// line each).
struct ResultadoLote {
    int status = 1;
    int paginas = 0;
    std::string erro;
    std::string resumo;
};

// Shows the failure being handled (inside a catch block) as the library shows errors:
// the error window once DBSync installed it, the default error box before. Nothing is
// shown where no screen shows windows (batch runs); never throws.
void mostraFalhaAtual() noexcept;

// The library's life inside the host's process: start-up at load, attachment to the
// host's connection, the report windows, LibExit and the unload.
class Biblioteca {
public:
    static Biblioteca& instancia();

    // Start-up, while the host loads the library.
    void iniciar();
    // Attaches the library to the host's open connection: the error window becomes the
    // error handler, the host's session parameters are read, the language is set.
    void DBSync(PGconn* handle);
    // Creates a new commission report window and shows it. Returns the warning the user
    // was shown when the window was refused (the server's clock), or an empty text.
    std::string abrirRelatorio(bool modal);
    // Frees the shared objects; a second call does nothing.
    void LibExit();
    // At unload: the report windows that are still alive, then the application object
    // when the library created it.
    void descarregar();

    // Runs the event loop of the library's application object until its last window
    // closes (for hosts without an event loop of their own, after a modeless call).
    void executarEventos();

    // Batch output: the commission report written to a PDF file (and its rows to a
    // spreadsheet) without any window, its filters taken from the batch options
    // (comissao-host --pdf ...; the library alone reads them). The messages a user would
    // see go to the standard error; no dialog waits for a user. The run's statements are
    // cancelled after --timeout seconds; the run then fails saying so.
    ResultadoLote gerarPdf(const std::vector<std::string>& opcoes);
    // Reads the batch options only (no statement runs): why they cannot be used, or an
    // empty text.
    std::string confereOpcoesLote(const std::vector<std::string>& opcoes) const;
    // The batch options described as a program's help lists them.
    std::string ajudaOpcoesLote() const;

    bool conectadoAoHost() const { return anexado_; }

private:
    std::unique_ptr<QApplication> app_; // only when the library had to create it
    std::vector<std::unique_ptr<QWidget>> janelas_;
    bool iniciado_ = false;
    bool liberado_ = false;
    bool anexado_ = false;
};

// A message as it may leave the library (ComissaoUltimoErro, the batch run's standard
// error): every password the library knows of, and every value written as one, removed.
// Never throws.
std::string semSegredos(const std::string& mensagem);

} // namespace plugin
