/*
 * Runs a modal lookup over a statement the caller has loaded and hands back one column of the
 * confirmed row, with an optional text search whose pattern travels as a query parameter. Open
 * goes through prepareShow, which sets up the panel, fills the parameter and reopens the query
 * before the modal loop starts; the button and the search override both end in B_PesquisaClick,
 * which refills the parameter and reopens the same query. A title click takes another path: it
 * rewrites the statement text and leaves the parameters alone. The statement, ResultField and
 * WordSearch must be set before Open.
 */
#include "lookup/C_PesquisaGlobal.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

const QString kParametro = QStringLiteral("WordSearch");

} // namespace

void OrdenarPorTitulo(ui::DbGrid* grid, int column)
{
    ui::WaitCursor wait(ui::CursorShape::SqlWait);
    db::Query* query = grid ? grid->query() : nullptr;
    if (!query) return;
    // The parameters keep their values when the statement changes.
    const QStringList before = query->sql();
    // The statement goes back as a single line, so the next click reads the order clause this one
    // wrote and can toggle it. The list in before keeps the original line breaks for the way back.
    query->setSql(QStringList{lookup::toggledOrderStatement(lookup::joinedWithLineBreaks(before),
                                                            grid->fieldName(column))});
    try {
        query->close();
        query->open();
    } catch (const db::DbError&) {
        ui::error(QObject::tr("Erro no filtro!"));
        // These calls sit outside the try block: if the old statement fails to open too, its
        // DbError leaves the function and silentAbort is not reached.
        query->setSql(before);
        query->close();
        query->open();
        ui::silentAbort();
    }
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : lookup::LookupWindow(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    Label1 = new QLabel(searchPanel);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioButton1 = new QRadioButton(searchPanel);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(searchPanel);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(searchPanel);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton1->setChecked(true);
    // Holds just until the first Open, since prepareShow clears the field.
    Word_Search->setText(QStringLiteral("%"));
    B_Pesquisa = new QPushButton(searchPanel);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    B_Pesquisa->setAutoDefault(false);
    panelLayout()->addWidget(Label1, 0, 0);
    panelLayout()->addWidget(RadioButton1, 0, 1);
    panelLayout()->addWidget(RadioButton2, 0, 2);
    panelLayout()->addWidget(RadioButton3, 0, 3);
    panelLayout()->addWidget(Word_Search, 1, 0, 1, 3);
    panelLayout()->addWidget(B_Pesquisa, 1, 3);
    ui::connect(B_Pesquisa, &QPushButton::clicked, this, [this] { B_PesquisaClick(B_Pesquisa); });

    // gridMenu acts in the grid only, searchPanelMenu on the search panel only.
    for (QAction* a : {Pesquisar1, OK1, Cancela1}) {
        // A widget shortcut fires while the grid itself has the focus, and the grid must own the
        // action for that. With the default window-wide context, Enter in the search field would
        // clash with OK1.
        a->setShortcutContext(Qt::WidgetShortcut);
        DBGrid1->addAction(a);
    }
    Pesquisar2 = addMenuItem(searchPanelMenu, QStringLiteral("Pesquisar2"), {QKeySequence(Qt::Key_Return),
                                                                         QKeySequence(Qt::Key_Enter)});
    // The focus is in a child of the panel, such as Word_Search, and not in the panel itself, so
    // the children have to be included.
    Pesquisar2->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    searchPanel->addAction(Pesquisar2);
    ui::connect(Pesquisar2, &QAction::triggered, this, [this] {
        search(Pesquisar2);
        // Reached when the search returns normally; an exception from it leaves the focus in the
        // panel.
        DBGrid1->setFocus();
    });
    searchPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    Word_Search->setContextMenuPolicy(Qt::NoContextMenu); // the panel's menu
    ui::connect(searchPanel, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& pos) { searchPanelMenu->popup(searchPanel->mapToGlobal(pos)); });

    ui::connect(DBGrid1, &ui::DbGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });

    resize(426, 336);
    retranslateUi();
}

lookup::MatchMode TF_PesquisaGlobal::matchMode() const
{
    // RadioButton1 needs no test: it is the fallback, which also covers the case of no button
    // being checked.
    if (RadioButton2->isChecked()) return lookup::MatchMode::IniciadoPor;
    if (RadioButton3->isChecked()) return lookup::MatchMode::FinalizadoPor;
    return lookup::MatchMode::Conteudo;
}

void TF_PesquisaGlobal::setPattern()
{
    db::Query& q = Query();
    bool found = false;
    // The name is checked first so that a statement without the parameter ends in a message naming
    // it, before any value is set. Case is ignored in this comparison.
    for (const QString& name : q.paramNames()) found = found || name.compare(kParametro, Qt::CaseInsensitive) == 0;
    if (!found) throw db::DbError(QStringLiteral("O comando da pesquisa não tem o parâmetro %1.").arg(kParametro));
    q.param(kParametro).setString(lookup::searchPattern(Word_Search->text(), matchMode()));
}

void TF_PesquisaGlobal::prepareShow()
{
    Pesquisar1->setEnabled(WordSearch);
    // Cleared before setPattern reads it, so text left from an earlier run cannot filter the new
    // one. The radio buttons are not reset here: the match mode carries over between runs.
    Word_Search->clear();
    searchPanel->setVisible(WordSearch);
    if (WordSearch) setPattern();
    db::Query& q = Query();
    q.close();
    q.open();
}

QVariant TF_PesquisaGlobal::Open()
{
    prepareShow();
    // ResultField is 1-based and runModal takes a 0-based column, so 3 is passed as 2. An
    // exception from prepareShow skips this line, and Results keeps the values of the earlier run.
    return runModal(ResultField - 1, &Results);
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // With four values stored, index 4 reads element 3, while 0 and 5 give a null QVariant. The
    // test for index < 1 must come before the cast to size_t in the next line, which would wrap a
    // negative index.
    if (index < 1 || index > static_cast<int>(Results.size())) return {};
    return Results[static_cast<size_t>(index - 1)];
}

void TF_PesquisaGlobal::FormShow(QObject*)
{
    if (WordSearch) Word_Search->setFocus();
}

void TF_PesquisaGlobal::search(QObject* sender) { B_PesquisaClick(sender); }

void TF_PesquisaGlobal::B_PesquisaClick(QObject*)
{
    // Comes before the close, so a missing parameter throws while the current rows are still open.
    setPattern();
    db::Query& q = Query();
    q.close();
    q.open();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column) { OrdenarPorTitulo(DBGrid1, column); }

void TF_PesquisaGlobal::keyPressEvent(QKeyEvent* event)
{
    // Esc cancels only in the grid (its menu); elsewhere the dialog does not close.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler rejects the dialog on Escape, so the key must not reach the base
        // class.
        event->ignore();
        return;
    }
    LookupWindow::keyPressEvent(event);
}

void TF_PesquisaGlobal::retranslateUi()
{
    // The base class goes first so that the texts set below prevail over its own.
    LookupWindow::retranslateUi();
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioButton1->setText(tr("Conteúdo"));
    RadioButton1->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2->setText(tr("Iniciado por"));
    RadioButton2->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioButton3->setText(tr("Finalizado por"));
    RadioButton3->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    Pesquisar2->setText(tr("&Localizar"));
}
