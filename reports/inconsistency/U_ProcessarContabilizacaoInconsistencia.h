#pragma once

#include "forms/C_Form5.h"

#include <QString>

#include <memory>

class QToolButton;

namespace db {
class Query;
}
namespace report {
class QueryPipeline;
class Report;
}
namespace ui {
class DbGrid;
}

// "Inconsistências Contábeis": the accounting inconsistencies that the server recorded
// for the session's failed posting, in a grid with a count footer, and printed on the
// printer. The list is read when the window is created; the error window re-reads it
// and shows the window only when it is not empty.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    // Opens the list and fills the header texts; database errors leave the constructor.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    std::unique_ptr<db::Query> Q_Inconsistencia;
    ui::DbGrid* cxGrid1;
    QToolButton* B_Imprime;
    std::unique_ptr<report::QueryPipeline> Q_Relatorio;
    std::unique_ptr<report::Report> Relatorio;

    // The company and period lines of the printed header.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Prints the list on the printer device (no preview).
    void B_ImprimeClick(QObject* sender);
    // Report start: the header texts go into the report.
    void RelatorioBeforePrint();

protected:
    // The company and period lines: the session's current company and the server date.
    void FormCreate(QObject* sender);
    void retranslateUi() override;

private:
    void atualizaTotal();
};

// Shows the session's recorded inconsistencies in a new window when there are any, and
// frees it before returning. The start-up hands this to the error window.
void MostraInconsistencias();
