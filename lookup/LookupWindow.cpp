/*
 * Runs a modal lookup: a statement is opened in a query made on first use, the grid shows its
 * rows, and OK returns a value of the current row. For a word search, prepareStatement comes
 * first, then fillChoosers, which needs the field names of the open result, then runModal, which
 * shows the window and closes the query. Meanwhile the event filters and actions lead to the
 * virtual search(), to a title sort or to closing. runSearch and the title sort both edit the SQL
 * lines held by the query, so each keeps what the other set.
 */
#include "lookup/LookupWindow.h"

#include "data/RotinasBanco.h"
#include "forms/StatementMarkers.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WaitCursor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lookup {

namespace {

// The keypad's Enter carries KeypadModifier, so that flag is ignored; Enter with Shift, Ctrl or
// Alt does not count.
bool isEnter(const QKeyEvent& e)
{
    return (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter)
           && (e.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Qt treats the main Enter and the keypad's as two different keys, so a shortcut needs both.
const QList<QKeySequence> kEnter{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};

} // namespace

// --- LookupWindow ----------------------------------------------------------------

LookupWindow::LookupWindow(QWidget* parent) : TF_Global_Form5(parent)
{
    B_OK = addToolButton(QStringLiteral("B_OK"));
    B_OK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"));
    B_Cancela->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ui::connect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(B_OK); });
    ui::connect(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(B_Cancela); });

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    searchPanel = new QFrame(clientArea());
    searchPanel->setObjectName(QStringLiteral("Panel1"));
    searchPanel->setFrameShape(QFrame::StyledPanel);
    panelLayout_ = new QGridLayout(searchPanel);
    panelLayout_->setContentsMargins(6, 6, 6, 6);
    Word_Search = new QLineEdit(searchPanel);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    DBGrid1 = new ui::DbGrid(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(searchPanel);
    layout->addWidget(DBGrid1, 1);
    // The double click takes the same route as the button and OK1, so the current row is confirmed
    // in one way only.
    ui::connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OKClick(DBGrid1); });
    Word_Search->installEventFilter(this);

    gridMenu = new QMenu(this);
    gridMenu->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = addMenuItem(gridMenu, QStringLiteral("Pesquisar1"), {QKeySequence(Qt::Key_F3)});
    gridMenu->addSeparator();
    OK1 = addMenuItem(gridMenu, QStringLiteral("OK1"), kEnter);
    Cancela1 = addMenuItem(gridMenu, QStringLiteral("Cancela1"), {QKeySequence(Qt::Key_Escape)});
    ui::connect(Pesquisar1, &QAction::triggered, this, [this] { search(Pesquisar1); });
    ui::connect(OK1, &QAction::triggered, this, [this] { B_OKClick(OK1); });
    ui::connect(Cancela1, &QAction::triggered, this, [this] { B_CancelaClick(Cancela1); });
    searchPanelMenu = new QMenu(this);
    searchPanelMenu->setObjectName(QStringLiteral("PopupMenu2"));

    // The grid shows gridMenu wherever the window lets it act.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(DBGrid1, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& pos) { gridMenu->popup(DBGrid1->viewport()->mapToGlobal(pos)); });

    // The button must exist although it is hidden, because retranslateUi sets its text.
    B_Tabela = addToolButton(QStringLiteral("B_Tabela")); // never shown, no command
    setToolWidgetVisible(B_Tabela, false);
}

// query_ is destroyed right after this body, but the grid, a child widget, only later in the base
// destructors. Without the detach it would meanwhile point to a query that is gone.
LookupWindow::~LookupWindow()
{
    // The grid lets go of the query before it goes.
    DBGrid1->setQuery(nullptr);
}

QAction* LookupWindow::addMenuItem(QMenu* menu, const QString& name, const QList<QKeySequence>& keys)
{
    // The item starts without text; OK1 and Cancela1 get theirs in retranslateUi, so a language
    // change reaches them too.
    QAction* a = menu->addAction(QString());
    a->setObjectName(name);
    a->setShortcuts(keys);
    return a;
}

void LookupWindow::addWindowShortcut(QAction* action)
{
    action->setShortcutContext(Qt::WindowShortcut);
    // An action that sits only in a popup menu does not react to its keys while the menu is
    // closed. Adding it to the window as well makes them work there.
    addAction(action);
}

db::Query& LookupWindow::Query()
{
    // query_ is set and the grid attached before the hook runs, so an override of queryCreated may
    // call Query() and gets this same object. Calling the hook from the constructor would not
    // reach a derived class's override.
    if (!query_) {
        query_ = std::make_unique<db::Query>(rotinas::kDataBase);
        DBGrid1->setQuery(query_.get());
        queryCreated(*query_);
    }
    return *query_;
}

void LookupWindow::queryCreated(db::Query&) {}

void LookupWindow::FormShow(QObject*) {}

void LookupWindow::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not run FormShow again in the middle of a lookup.
    if (!event->spontaneous()) ui::guard([this] { FormShow(this); });
}

bool LookupWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Some platforms set KeypadModifier for the arrow keys, so it is masked out. Down with
        // Shift, Ctrl or Alt still goes to the field.
        if (key->key() == Qt::Key_Down && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            DBGrid1->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

// runModal compares the closing code with 1; Cancel's 2, like any other code, gives a Null result.
void LookupWindow::B_OKClick(QObject*) { done(1); }

void LookupWindow::B_CancelaClick(QObject*) { done(2); }

QVariant LookupWindow::currentValue(int column)
{
    db::Query& q = Query();
    // This test comes before the range check, so a query without rows gives Null even for a column
    // that does not exist. With rows, a wrong column throws, and the message counts from 1: column
    // 5 is reported as 6.
    if (!q.isActive() || q.isEmpty()) return {};
    if (column < 0 || column >= q.fieldCount())
        throw db::DbError(QStringLiteral("A consulta da pesquisa não tem a coluna %1.").arg(column + 1));
    return q.field(column).asVariant();
}

QVariant LookupWindow::runModal(int resultColumn, std::vector<QVariant>* row)
{
    // The destructor closes the query on every way out: Cancel, OK or an exception. The values are
    // copied into QVariants before that, since currentValue gives Null once the query is closed.
    struct Closing {
        db::Query& query;
        ~Closing() { query.close(); }
    } closing{Query()};
    // The query must already be open here, as nothing in this method opens it. On Cancel, row
    // keeps its old contents.
    if (exec() != 1) return {};
    // The result is read before row is cleared, so a bad resultColumn throws with row still
    // untouched.
    const QVariant result = currentValue(resultColumn);
    if (row) {
        row->clear();
        for (int c = 0; c < closing.query.fieldCount(); ++c) row->push_back(currentValue(c));
    }
    return result;
}

void LookupWindow::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Tabela->setText(tr("&Tabela"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
}

// --- WordSearchWindow ------------------------------------------------------------

WordSearchWindow::WordSearchWindow(const QStringList& comparisons, QWidget* parent) : LookupWindow(parent)
{
    ComboBox1 = new QComboBox(searchPanel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(searchPanel);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The order matters: fillChoosers selects the default comparison by its position in this list.
    ComboBox2->addItems(comparisons);
    RadioMaiuscula = new QRadioButton(searchPanel);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(searchPanel);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(searchPanel);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    // The three buttons share one parent, so Qt lets just one be checked at a time. This one gives
    // letterCase() a definite choice from the start.
    RadioMaiuscula->setChecked(true);

    auto* radios = new QHBoxLayout;
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    radios->addStretch();
    panelLayout()->addWidget(ComboBox1, 0, 0);
    panelLayout()->addWidget(ComboBox2, 0, 1);
    panelLayout()->addWidget(Word_Search, 0, 2);
    panelLayout()->addLayout(radios, 1, 0, 1, 2);
    // Spare width is shared 2:1:3, so of 600 extra pixels the search field gets about 300.
    panelLayout()->setColumnStretch(0, 2);
    panelLayout()->setColumnStretch(1, 1);
    panelLayout()->setColumnStretch(2, 3);

    // gridMenu belongs to the window and to the grid; while a drop-down list is open,
    // Enter and Esc belong to the list (filtered before the list's own handling).
    for (QAction* a : {Pesquisar1, OK1, Cancela1}) addWindowShortcut(a);
    // The filter goes on the list views, not on the combo boxes, because an open list receives the
    // keys; eventFilter compares with the same view() pointers.
    ComboBox1->view()->installEventFilter(this);
    ComboBox2->view()->installEventFilter(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& pos) { gridMenu->popup(mapToGlobal(pos)); });

    // Enter in the search field searches (and nothing else does with that key there).
    Localizar1 = addMenuItem(searchPanelMenu, QStringLiteral("Localizar1"), kEnter);
    // Localizar1 is not made a window shortcut: OK1 already has the same keys, and Qt triggers
    // neither of two actions that compete for a key. The focus moves only if search() returns; an
    // exception skips that step.
    ui::connect(Localizar1, &QAction::triggered, this, [this] {
        search(Localizar1);
        DBGrid1->setFocus();
    });
    // The base constructor has installed this filter already. Qt does not add it twice but moves
    // it to the front, so each key is still handled once.
    Word_Search->installEventFilter(this);

    ui::connect(DBGrid1, &ui::DbGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
}

// Maiusculas is the fallback, so the method has an answer even if no button is checked.
LetterCase WordSearchWindow::letterCase() const
{
    if (RadioMinuscula->isChecked()) return LetterCase::Minusculas;
    if (RadioIdentico->isChecked()) return LetterCase::Identico;
    return LetterCase::Maiusculas;
}

bool WordSearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride before it looks for a matching shortcut; accepting it makes the
    // key arrive as an ordinary key press instead. Returning false lets the list go on and handle
    // the key.
    if ((watched == ComboBox1->view() || watched == ComboBox2->view()) && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The open list takes Enter (choose the item) and Esc (close the list) for
        // itself: claimed here, so that the window's OK and Cancel shortcuts do not
        // confirm or cancel the lookup with them.
        if (isEnter(*key) || (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)) event->accept();
        return false;
    }
    // Enter passes here twice. Accepting the ShortcutOverride keeps OK1 from confirming the
    // window, and returning true for the KeyPress keeps the key from the field and the dialog. The
    // cast is valid because both event types are QKeyEvents.
    if (watched == Word_Search && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && isEnter(*static_cast<QKeyEvent*>(event))) {
        // The key belongs to the field: the window's Enter (OK1) does not see it.
        event->accept();
        // Only the KeyPress searches; reacting to both events would run the query twice for one
        // keystroke.
        if (event->type() == QEvent::KeyPress) ui::guard([this] { Word_SearchKeyDown(Word_Search); });
        return true;
    }
    return LookupWindow::eventFilter(watched, event);
}

// Being virtual, this lets a derived window give Enter in the field another meaning than the plain
// search.
void WordSearchWindow::Word_SearchKeyDown(QObject* sender) { search(sender); }

void WordSearchWindow::prepareStatement(const QString& sql, const QString& orderField)
{
    db::Query& q = Query();
    q.close();
    Word_Search->clear();
    // This puts the two anchors into the query's SQL; runSearch and DBGrid1TitleClick edit around
    // them, so it must run before either.
    q.setSql(wrappedStatement(sql, orderField));
    q.open();
}

void WordSearchWindow::fillChoosers(int defaultField, int defaultOperator)
{
    // The names of the previous lookup must go first, since addItems appends.
    ComboBox1->clear();
    ComboBox1->addItems(Query().fieldNames());
    // With five columns, a default of 2 selects index 1, while 0 or 6 gives -1, which is no
    // selection.
    ComboBox1->setCurrentIndex(defaultField >= 1 && defaultField <= ComboBox1->count() ? defaultField - 1 : -1);
    ComboBox2->setCurrentIndex(defaultOperator >= 1 && defaultOperator <= ComboBox2->count() ? defaultOperator - 1
                                                                                               : -1);
}

void WordSearchWindow::runSearch()
{
    ui::WaitCursor wait(ui::CursorShape::SqlWait);
    db::Query& q = Query();
    // Starting from the query's current lines keeps a sort chosen earlier. Column "nome",
    // "Iniciado" and "an" under Maiusculas give WHERE Upper("nome") LIKE 'AN%'.
    QStringList lines = q.sql();
    replaceCriterion(lines, criterionLine(ComboBox1->currentText(), ComboBox2->currentText(), Word_Search->text(),
                                          letterCase()));
    q.setSql(lines);
    q.open();
}

void WordSearchWindow::DBGrid1TitleClick(int column)
{
    ui::WaitCursor wait(ui::CursorShape::SqlWait);
    db::Query& q = Query();
    // The current lines include the criterion of the last search, so sorting does not bring back
    // rows that it filtered out.
    QStringList lines = q.sql();
    forms::orderByColumn(lines, DBGrid1->fieldName(column));
    q.setSql(lines);
    q.open();
}

void WordSearchWindow::retranslateUi()
{
    // The items of ComboBox2 are deliberately not translated here: Predicado compares their text
    // with "Contendo", "Iniciado" and "Finalizado", and a translated word would end up in the SQL
    // as an operator.
    LookupWindow::retranslateUi();
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
}

} // namespace lookup
