/*
 * Adds four buttons to the base window's toolbar and re-sorts a grid when one of its column titles
 * is clicked. LigaCliqueTitulo has to be called for a grid first; from then on a title click
 * reaches CliqueTitulo, which rewrites the SQL lines of the grid's query and opens it again. Of
 * the new buttons, only B_Localiza is connected to a handler here.
 */
#include "forms/C_Consult_Form5.h"

#include "forms/FormKeys.h"
#include "forms/StatementMarkers.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WaitCursor.h"

#include <QToolBar>
#include <QToolButton>

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    ToolButton1 = new QWidget(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setFixedSize(8, 26);
    ToolBar1->addWidget(ToolButton1);
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"));
    b_detalhe = addToolButton(QStringLiteral("b_detalhe"));
    b_imprime = addToolButton(QStringLiteral("b_imprime"));
    b_grafico = addToolButton(QStringLiteral("b_grafico"));
    setToolWidgetVisible(b_grafico, false);

    ui::connect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
    // Virtual calls made in the base constructor do not reach this class, so the texts of the
    // buttons made above are set by this call.
    retranslateUi();
}

void TF_Consult_Form5::retranslateUi()
{
    // The inherited texts come first, because the title and the tooltip of B_Sair are replaced
    // below.
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("F_Consult_Form5"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    b_detalhe->setText(tr("&Detalhes"));
    b_detalhe->setToolTip(tr("Exibir detalhes do item selecionado"));
    b_imprime->setText(tr("&Imprime"));
    b_imprime->setToolTip(tr("Imprimir os dados da consulta"));
    b_grafico->setText(tr("&Gráfico"));
    b_grafico->setToolTip(tr("Exibir o gráfico da consulta"));
}

void TF_Consult_Form5::B_LocalizaClick(QObject*) { forms::takeFocusAway(this); }

void TF_Consult_Form5::CliqueTitulo(ui::DbGrid* grid, int column)
{
    ui::WaitCursor wait(ui::CursorShape::Hourglass);
    db::Query* query = grid ? grid->query() : nullptr;
    // Without a grid or a query the click does nothing.
    if (!query) return;
    QStringList lines = query->sql();
    forms::orderByColumn(lines, grid->fieldName(column));
    query->setSql(lines); // closes the query; the parameters keep their values
    query->open();
}

void TF_Consult_Form5::LigaCliqueTitulo(ui::DbGrid* grid)
{
    ui::connect(grid, &ui::DbGrid::titleClicked, this, [this, grid](int column) { CliqueTitulo(grid, column); });
}
