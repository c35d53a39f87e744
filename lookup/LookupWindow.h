#pragma once

#include "forms/C_Global_Form5.h"
#include "lookup/LookupStatements.h"

#include <QVariant>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QGridLayout;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class DbGrid;
}

// How a word-search lookup runs: with the search panel, or the grid alone.
enum pgStyle { pgSingle, pgWordSearch };

namespace lookup {

// What the three lookup windows share: the query on Data_Base, the toolbar with "&OK",
// "&Cancela" and the hidden "&Tabela", the search panel with the search field above the
// read-only grid, and the two context menus (gridMenu with Pesquisar1 F3, OK1 Enter
// and Cancela1 Esc; searchPanelMenu for the search panel's item). Where the menus act is
// each window's own choice. A double click on the grid confirms; Down in the search field
// moves into the grid.
class LookupWindow : public TF_Global_Form5 {
    Q_OBJECT
public:
    ~LookupWindow() override;

    // The window's query. The windows are made before the database exists, so the
    // query is made on Data_Base at its first use.
    db::Query& Query();

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Tabela;
    QFrame* searchPanel;        // objectName() "Panel1", as in the ERP
    QLineEdit* Word_Search;
    ui::DbGrid* DBGrid1;

    QMenu* gridMenu;            // "PopupMenu1"
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* searchPanelMenu;     // "PopupMenu2"

    // Closes the window with OK (1) or Cancel (2).
    void B_OKClick(QObject* sender);
    void B_CancelaClick(QObject* sender);

protected:
    explicit LookupWindow(QWidget* parent = nullptr);

    // The search the window runs for Pesquisar1, Localizar1 and its search button.
    virtual void search(QObject* sender) = 0;
    // Hook run each time the window is shown.
    virtual void FormShow(QObject* sender);
    // Hook run once, when the query has been made.
    virtual void queryCreated(db::Query& query);

    // Shows the window modally and returns the value of the 0-based column of the
    // current row when it closed with OK; Null otherwise (also with no current row).
    // With OK, `row` (when given) receives every column's value of the current row.
    // The query is closed afterwards, also when reading the values fails.
    QVariant runModal(int resultColumn, std::vector<QVariant>* row = nullptr);
    // The value of a column at the current row; Null when the query has no row.
    QVariant currentValue(int column);

    // Makes a window-wide shortcut of one of the actions.
    void addWindowShortcut(QAction* action);
    // Adds a menu item with its shortcut keys.
    static QAction* addMenuItem(QMenu* menu, const QString& name, const QList<QKeySequence>& keys);

    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The grid layout inside searchPanel, where the windows place their search controls.
    QGridLayout* panelLayout() const { return panelLayout_; }

private:
    std::unique_ptr<db::Query> query_;
    QGridLayout* panelLayout_;
};

// What the word-search windows share: the caller's statement wrapped as a sub-select,
// the column and comparison choosers, the letter-case radio buttons, one criterion
// line replaced by every search, and the sort by a column title (always ascending).
// gridMenu belongs to the window and the grid; Enter in the search field runs the
// search and leaves the focus there.
class WordSearchWindow : public LookupWindow {
    Q_OBJECT
public:
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    // searchPanelMenu's item: the search, then the focus goes to the grid.
    QAction* Localizar1;

    // The letter-case mode of the selected radio button.
    LetterCase letterCase() const;

    // Orders the rows by the clicked column: the lines from the ORDER BY anchor on
    // become the anchor and "ORDER BY" with the column's quoted name.
    void DBGrid1TitleClick(int column);

protected:
    // comparisons: the items of ComboBox2, in order.
    WordSearchWindow(const QStringList& comparisons, QWidget* parent = nullptr);

    // Closes the query, wraps the caller's statement (with the initial order, if any)
    // and opens it. The search field starts empty: the list shows every row, as the field
    // says (a text left by another lookup would not be what filters this list).
    void prepareStatement(const QString& sql, const QString& orderField);
    // Fills the column chooser with the result's field names and selects the default
    // column and comparison (1-based; out of range leaves no selection).
    void fillChoosers(int defaultField, int defaultOperator);
    // The search up to reopening the query: the criterion of the choosers, the typed
    // text and the letter-case mode replaces the previous one. The SQL-wait cursor shows
    // meanwhile.
    void runSearch();
    // Enter in the search field.
    virtual void Word_SearchKeyDown(QObject* sender);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslateUi() override;
};

} // namespace lookup
