#pragma once

#include "lookup/LookupWindow.h"

// The word-search lookup through which the report windows fill their filter fields.
// The caller hands it any SELECT statement; the window shows its rows, narrows them by
// one criterion, re-sorts them by a title click and returns one column of the row the
// user confirms. A search that finds exactly one row confirms it at once. A column
// named ROWID is neither shown nor offered as a search column, but counts in the
// column positions.
//
// One instance serves every lookup; from one run to the next it keeps the letter-case
// mode. The search field starts empty (so B_Localiza starts disabled): the list shows
// every row, as the empty field says.
class TF_PesquisaGlobal5 : public lookup::WordSearchWindow {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Runs one lookup. ResultField, DefaultField and DefaultOperator are 1-based
    // positions (DefaultOperator 3 is "Contendo"); OrderField is a column for an initial
    // order, or empty. Returns the value of column ResultField of the current row,
    // with its database type, when the window closes with OK; Null otherwise.
    // A statement the database rejects ends it before the window shows.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);

    // The comparison part of a criterion (see lookup::Predicado).
    static QString Predicado(const QString& operador, const QString& valor);

    QToolButton* B_Localiza;
    // 1 during a word-search run, 0 during a single run.
    int Tag = 0;

    // The search: the criterion replaces the previous one and the query runs again.
    // Exactly one row confirms the window; two or more leave the first row current and
    // end the command (and the command that called it) silently.
    void B_LocalizaClick(QObject* sender);
    // B_Localiza is enabled exactly when the search text is not empty.
    void Word_SearchChange();

protected:
    void search(QObject* sender) override;
    void FormShow(QObject* sender) override;
    void queryCreated(db::Query& query) override;
    void retranslateUi() override;

private:
    // Hides the grid's ROWID columns after every open.
    void QueryAfterOpen();
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
