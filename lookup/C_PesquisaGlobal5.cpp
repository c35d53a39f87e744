/*
 * Runs a word-search lookup that closes by itself when a search leaves exactly one row. Open
 * prepares the statement, adapts the controls to Style and records it in Tag for FormShow before
 * the modal loop begins. Searches from the button or the search override meet in B_LocalizaClick,
 * which runs the criterion, counts at most two rows and then confirms, stays open or aborts the
 * command. ROWID is kept out of sight both in the grid, after the query opens, and in the field
 * chooser.
 */
#include "lookup/C_PesquisaGlobal5.h"

#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

bool isRowid(const QString& name) { return lookup::asciiUpper(name) == QLatin1String("ROWID"); }

// Walks the result from its first row, stopping as soon as it has seen `limit` rows:
// the number of rows, up to limit.
int rowsUpTo(db::Query& query, int limit)
{
    // With limit 2, a result of five rows gives 2 after two steps and a single row gives 1 at eof.
    // The walk moves the query's current row, so the caller has to reposition it.
    if (query.isEmpty()) return 0;
    int steps = 0;
    query.first();
    while (!query.eof()) {
        query.next();
        if (++steps == limit) break;
    }
    return steps;
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : lookup::WordSearchWindow({lookup::kIniciado, lookup::kFinalizado, lookup::kContendo, QStringLiteral("="),
                                QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                                QStringLiteral("<>")},
                               parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"));
    B_Localiza->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The field starts empty, and Word_SearchChange keeps the button in step with it from here on.
    B_Localiza->setEnabled(false);
    ui::connect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
    ui::connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });

    // The search field has a menu of its own.
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(Word_Search, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& pos) { searchPanelMenu->popup(Word_Search->mapToGlobal(pos)); });

    resize(540, 438);
    retranslateUi();
}

QString TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor)
{
    return lookup::Predicado(operador, valor);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    prepareStatement(SQL, OrderField);
    const bool words = Style == pgWordSearch;
    setToolWidgetVisible(B_Localiza, words);
    searchPanel->setVisible(words);
    Pesquisar1->setEnabled(words);
    if (words) {
        fillChoosers(DefaultField, DefaultOperator);
        // The selection is made on the full list; then ROWID leaves it.
        int rowid = -1;
        // The loop just notes the index; removing an item inside it would shift the ones still to
        // be visited.
        for (int i = 0; i < ComboBox1->count(); ++i)
            if (isRowid(ComboBox1->itemText(i))) rowid = i;
        if (rowid >= 0) {
            const bool selected = ComboBox1->currentIndex() == rowid;
            ComboBox1->removeItem(rowid);
            // Qt moves the selection to a neighbouring item when the current one is removed.
            // Clearing it avoids searching a column the caller did not ask for.
            if (selected) ComboBox1->setCurrentIndex(-1);
        }
    }
    // FormShow reads this while the window is being shown, so it must be set before runModal.
    Tag = words ? 1 : 0;
    return runModal(ResultField - 1);
}

void TF_PesquisaGlobal5::queryCreated(db::Query& query)
{
    query.setAfterOpen([this](db::Query&) { QueryAfterOpen(); });
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    // Sets the flag both ways, because hiding goes by position: if one statement has ROWID in
    // column 0 and the next a name there, that column must reappear.
    for (int c = 0; c < DBGrid1->model()->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, isRowid(DBGrid1->fieldName(c)));
}

void TF_PesquisaGlobal5::FormShow(QObject*)
{
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::search(QObject* sender) { B_LocalizaClick(sender); }

void TF_PesquisaGlobal5::B_LocalizaClick(QObject*)
{
    runSearch();
    db::Query& q = Query();
    // Two rows are enough to tell none, one and several apart, without fetching a long result to
    // its end.
    const int rows = rowsUpTo(q, 2);
    if (rows >= 2) {
        // The count has moved past the first row. Going back comes before silentAbort, which ends
        // the command here and so skips what would follow the search.
        q.first();
        ui::silentAbort();
    }
    // A single match is confirmed as if OK had been clicked; with no rows the window stays open
    // for another try.
    if (rows == 1) B_OKClick(B_OK);
}

// Just an empty text disables the button; blanks count as text.
void TF_PesquisaGlobal5::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5::retranslateUi()
{
    WordSearchWindow::retranslateUi();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("Localizar"));
}
