#pragma once

#include <QDialog>
#include <QString>

#include <exception>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The error window: every error that escapes a handler of the library's windows ends
// in Translate, which asks the database server for the text to show the user and shows
// it in this borderless window; the raw message is kept so that both can be copied
// ("Copiar informações técnicas"). An error of the online accounting ("CTB_ONLINE")
// opens the accounting-inconsistency window instead. One hidden instance, F_Erro, is
// reused for every error.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // Each control's objectName() is the ERP's name, given after it.
    QLabel* imagemFundo;                   // Image1: background picture
    QLabel* icone;                         // Image2
    QPlainTextEdit* textoMensagem;         // Memo1: the only control that takes the focus
    QToolButton* botaoOk;                  // SpeedButton1
    QMenu* menuMensagem;                   // PopupMenu1: the message's pop-up menu
    QAction* itemCopiarInformacoes;        // Copiarinformaestcnicas1
    QAction* itemFechar;                   // Fechar1: shortcut Enter

    // The raw message of the last error shown by the translation path, passwords
    // removed; empty until the first one.
    QString sMensagemTecnica;

    // Handles one error. Errors of its own statements leave it (no window is shown then).
    void Translate(QObject* sender, const std::exception& error);
    // Closes the window with the OK result.
    void SpeedButton1Click(QObject* sender);
    // Puts the displayed and the technical message on the clipboard as plain text.
    void Copiarinformaestcnicas1Click(QObject* sender);
    // What shows the session's recorded accounting inconsistencies (the inconsistency
    // report's window, handed over by the start-up: this window does not depend on it).
    void setMostraInconsistencias(std::function<void()> mostra);

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    // Records the inconsistencies of the failed posting, shows them when there are any,
    // and clears them again, also when showing them failed.
    void ProcessaInconsistencias();
    void centraNaTela();

    std::function<void()> mostraInconsistencias_;
};

// The one error window, from start-up to LibExit.
extern TF_Erro* F_Erro;

// Makes F_Erro->Translate the application's error handler (the step of DBSync). While
// F_Erro does not exist (after LibExit) errors go to the default error box.
void InstalaTranslate();

namespace erros {

// The text that "Copiar informações técnicas" puts on the clipboard: the two headings
// with the displayed message (its lines separated by CR LF) and the technical message,
// each entry followed by CR LF, an empty entry between them.
QString textoInformacoesTecnicas(const QString& exibida, const QString& tecnica);

// Whether an error message is one of the online accounting (exact letter case).
bool ehErroContabilizacao(const QString& mensagem);

// The window's statements, as they are sent.
namespace sql {
QString mensagemErro();        // :1, the technical message
QString gravaInconsistencia();
QString zeraInconsistencia();
} // namespace sql

} // namespace erros
