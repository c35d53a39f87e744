#pragma once

#include "lookup/LookupWindow.h"

class QPushButton;

// A second word-search lookup of the same family: the caller's statement, one
// criterion, a sort by title and one column of the confirmed row. It never confirms by
// itself (whatever a search finds, the window stays open on the first row), it shows
// and offers every column (ROWID included), its comparison list starts with
// "Contendo", and its search button sits on the search panel.
//
// One instance serves every lookup; the letter-case mode carries over from one run to
// the next, the search field starts empty.
class TF_PesquisaGlobal2 : public lookup::WordSearchWindow {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // Runs one lookup: as TF_PesquisaGlobal5::Open, without an initial order;
    // DefaultOperator counts in this window's list, where 1 is "Contendo".
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    static QString Predicado(const QString& operador, const QString& valor);

    QPushButton* B_Pesquisa;

    void setVisible(bool visible) override;

    // The search: the criterion replaces the previous one and the query runs again.
    void B_PesquisaClick(QObject* sender);

protected:
    void search(QObject* sender) override;
    void FormShow(QObject* sender) override;
    void retranslateUi() override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
