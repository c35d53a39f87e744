#pragma once

#include "forms/C_Consult_Form5.h"

#include <memory>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class TF_Print_Form5;

namespace db {
class Query;
}
namespace report {
class Report;
}

// "Exportar": the user picks the format ("Excel" or "PDF") and the file, then presses
// "&Salvar" (Alt+S; "Sair" takes another letter). Excel writes the query's rows, PDF
// renders the report, each to the path with the format's extension added when the name
// lacks it. The exports run on a hidden print form the dialog owns, so a second "Salvar"
// in the same dialog goes through the same spreadsheet writer; while an export runs its
// progress window is modal over the dialog and the dialog takes no second "Salvar". The
// dialog stays open until "Sair".
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    // Set by the opener before the dialog is shown; not owned.
    db::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0; // handed over; the dialog does not use it

    QLabel* Label1;
    QComboBox* cxComboFormaExportar;
    QLabel* Label11;
    QLineEdit* caminho;
    QToolButton* b_arquivo;
    QFileDialog* SaveDialog1;

    // The file-save dialog; a confirmed name becomes the path.
    void b_arquivoClick(QObject* sender);
    // "Salvar".
    void B_LocalizaClick(QObject* sender) override;

    // The hidden print form that runs the exports.
    TF_Print_Form5* printForm() const { return F_Print_Form5_.get(); }

protected:
    void FormShow(QObject* sender) override;
    void retranslateUi() override;

private:
    std::unique_ptr<TF_Print_Form5> F_Print_Form5_;
    bool salvando_ = false; // an export is under way
};
