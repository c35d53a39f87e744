#pragma once

#include "forms/C_Form5.h"

namespace ui {
class DbGrid;
}

// A consultation window: besides "&Sair", the toolbar buttons "&Localizar",
// "&Detalhes", "&Imprime" and "&Gráfico" (hidden), and ordering of a grid's rows by a
// click on a column title (CliqueTitulo).
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QWidget* ToolButton1;
    QToolButton* B_Localiza;
    QToolButton* b_detalhe;
    QToolButton* b_imprime;
    QToolButton* b_grafico;

    // Takes the focus away from the focused control, so that its exit check runs
    // before the search; descendants call it first, then run their own action.
    virtual void B_LocalizaClick(QObject* sender);

    // Orders the grid's query by the clicked column: the statement's end from the
    // ORDER BY marker on is replaced (the markers are added when missing) and the
    // query is opened again with the same parameters. Database errors go on to the
    // caller; the statement keeps its new lines.
    void CliqueTitulo(ui::DbGrid* grid, int column);
    // Makes a click on a title of the grid run CliqueTitulo.
    void LigaCliqueTitulo(ui::DbGrid* grid);

protected:
    void retranslateUi() override;
};
