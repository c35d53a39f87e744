#pragma once

#include "lookup/LookupWindow.h"

#include <vector>

class QLabel;
class QPushButton;

namespace ui {
class DbGrid;
}

// The simple lookup. The caller loads a SELECT statement (and its other parameters)
// into Query; with WordSearch set, the statement holds a text parameter named
// WordSearch, which the window fills with a LIKE pattern made from the typed text (in
// upper case) and the match mode: the pattern always travels as a parameter value.
// Open returns column ResultField of the confirmed row and keeps every column of it
// for GetResults. A title click sorts by that column, ascending and descending in turn.
//
// Enter, Esc and F3 act only where their menus are: gridMenu on the grid (Pesquisar1
// F3, OK1 Enter, Cancela1 Esc), searchPanelMenu on the search panel (Pesquisar2 Enter: the
// search, then the focus goes to the grid).
class TF_PesquisaGlobal : public lookup::LookupWindow {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // 1-based position of the column whose value Open returns.
    int ResultField = 1;
    // Shows the search panel and makes the window fill the parameter WordSearch.
    bool WordSearch = false;

    // Shows the window modally; the query opens as it shows (with WordSearch, on an
    // empty search text, which matches every row whose searched value is not null).
    // Returns the value of column ResultField of the current row when the window
    // closes with OK, otherwise Null. A database error, or a statement without the
    // parameter WordSearch when one is needed, ends it before the window shows.
    QVariant Open();
    // Column index (1-based) of the row chosen in the last run that ended with OK;
    // Null before any such run or for a column the row does not have.
    QVariant GetResults(int index) const;

    QLabel* Label1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QPushButton* B_Pesquisa;
    QAction* Pesquisar2;

    // The parameter from the current text and mode, then the query runs again.
    void B_PesquisaClick(QObject* sender);
    void DBGrid1TitleClick(int column);
    // The match mode of the selected radio button.
    lookup::MatchMode matchMode() const;

protected:
    void search(QObject* sender) override;
    void FormShow(QObject* sender) override;
    void keyPressEvent(QKeyEvent* event) override;
    void retranslateUi() override;

private:
    // What happens each time the window shows, up to opening the query.
    void prepareShow();
    void setPattern();

    std::vector<QVariant> Results;
};

// Sorts the rows of a grid over a query by the clicked column, ascending on the first
// click and descending on the next click on the same column: the statement becomes
// one line made of its head, its own criterion, and the new order clause. When the
// rewritten statement fails, the message "Erro no filtro!" shows, the statement and
// rows in force before the click come back, and the command ends silently.
void OrdenarPorTitulo(ui::DbGrid* grid, int column);

extern TF_PesquisaGlobal* F_PesquisaGlobal;
