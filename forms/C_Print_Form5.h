#pragma once

#include "forms/C_Global_Form5.h"

#include <functional>

class QToolButton;
class QWidget;

namespace forms {
class KeyPreview;
}

namespace db {
class Query;
}
namespace report {
class Report;
}

// The base of every printable report window: the toolbar with "&Visualiza",
// "&Imprime" and "&Sair" (and the hidden "E&xportar" and "&Envia"), Enter moving to the
// next field, the printer set-up command and the generic preview.
//
// A report window derives from it and overrides B_ImprimeClick, the one handler of both
// the preview and the print button: it tells preview from print by its sender
// (B_Visualiza means preview). Each click runs guarded: the focus is taken away from
// the focused field first, so that its exit check runs before the report is built
// (a rejection there does not stop the click); a click while another one is being
// handled is ignored silently; an error in the handler goes on to the application's
// error handling and leaves the buttons usable.
//
// The window's texts follow the language dispatcher (Portuguese, Spanish, English).
class TF_Print_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Exportar;
    QToolButton* B_Envia;
    QToolButton* B_Sair;
    QWidget* ToolButton1;

    // The report handler of both buttons; the base's does nothing. Derived windows
    // call it first from their own.
    virtual void B_ImprimeClick(QObject* sender);
    // Closes the window.
    virtual void B_SairClick(QObject* sender);
    // Runs the printer dialog; its result is not used.
    void B_ConfiguraClick(QObject* sender);
    // Opens the preview window on the report and releases it afterwards, also when
    // the preview fails.
    void Preview(QObject* sender, report::Report* report);

    // Export (forms/ExportLogic.h has the cell rules). exportar_excel2: the query's rows
    // as the worksheet "Relatório" typed by column, replacing the file, then the offer to
    // open it; any failure is shown as a message with its reason, never raised, and the
    // old file stays. exportar_excel: the first NumeroTotalColunas fields (0: all) typed
    // by their text, columns widened, after the overwrite question. exportar_pdf: the
    // report through the PDF device, after the overwrite question; a file that cannot be
    // written, or a report that cannot be made, is a warning that says why (statement
    // errors go on to the error window). exportar_relatorio:
    // the export dialog on the query and the report, modal.
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    void exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas);

    // True while a preview or print handler runs.
    bool botaoClicado() const { return BotaoClicado; }

protected:
    // Sends the report to the printer: the print dialog first, with the normal cursor,
    // then the layout with the wait cursor, the progress window and "Cancelar".
    void imprimeNaImpressora(report::Report& report);
    using ClickHandler = std::function<void(QObject* sender)>;

    // Runs when the base is built: lets pending window events be processed, captures
    // the buttons' handlers and installs the guarded ones.
    void FormCreate(QObject* sender);
    // Hook run each time the window is shown; descendants call the inherited one first.
    virtual void FormShow(QObject* sender);
    // The Enter rule; every other key passes unchanged. Setting key to a null
    // character consumes it.
    virtual void FormKeyPress(QObject* sender, QChar& key);

    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Asked to close while its report runs (the command is below on the stack, in the
    // report's event processing), the window cancels the report and stays open.
    void closeEvent(QCloseEvent* event) override;

private:
    // What a click on the preview or print button runs.
    void guardedClick(QObject* sender, const ClickHandler& handler);

    // The file in a spreadsheet application, or the warning that none could open it.
    void abrir_planilha(const QString& caminho);
    // Overwrite question of exportar_pdf and exportar_excel; false when declined.
    bool confirmaSobrescrever(const QString& caminho);
    // The window the user works in: this one, or, for a hidden instance (the export
    // dialog runs its exports on one), the shown window that owns it.
    QWidget* janelaDoUsuario();

    bool BotaoClicado = false;
    // Each spreadsheet export through this window appends one more empty worksheet.
    int planilhasAnexadas_ = 0;
    // The buttons' handlers as the window binds them: both run B_ImprimeClick.
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;
    forms::KeyPreview* keyPreview_;
};
