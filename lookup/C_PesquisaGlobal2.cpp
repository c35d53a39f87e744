/*
 * Runs a word-search lookup on a statement passed in as text and leaves the choice of row to the
 * user, even when a search finds just one. Open prepares the statement, shows or hides the search
 * controls according to Style, fills the choosers and enters the modal loop. The button and the
 * search override both lead to B_PesquisaClick, which leaves the work to the base class's
 * runSearch.
 */
#include "lookup/C_PesquisaGlobal2.h"

#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

// DefaultOperator counts positions in this list: 1 is kContendo and 4 is "=". Reordering the
// entries changes what the callers' numbers select.
TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : lookup::WordSearchWindow({lookup::kContendo, lookup::kIniciado, lookup::kFinalizado, QStringLiteral("="),
                                QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                                QStringLiteral("<>")},
                               parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    QFont bold = ComboBox2->font();
    bold.setBold(true);
    ComboBox2->setFont(bold);

    B_Pesquisa = new QPushButton(searchPanel);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    B_Pesquisa->setAutoDefault(false);
    panelLayout()->addWidget(B_Pesquisa, 1, 2, Qt::AlignLeft);
    ui::connect(B_Pesquisa, &QPushButton::clicked, this, [this] { B_PesquisaClick(B_Pesquisa); });

    // searchPanelMenu belongs to the whole search panel.
    searchPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    Word_Search->setContextMenuPolicy(Qt::NoContextMenu); // the panel's menu
    ui::connect(searchPanel, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& pos) { searchPanelMenu->popup(searchPanel->mapToGlobal(pos)); });

    resize(705, 440);
    retranslateUi();
}

QString TF_PesquisaGlobal2::Predicado(const QString& operador, const QString& valor)
{
    return lookup::Predicado(operador, valor);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    prepareStatement(SQL, QString());
    // With another style the panel is hidden, and DefaultField and DefaultOperator are ignored.
    const bool words = Style == pgWordSearch;
    B_Pesquisa->setVisible(words);
    searchPanel->setVisible(words);
    Pesquisar1->setEnabled(words);
    if (words) fillChoosers(DefaultField, DefaultOperator);
    // From the caller's 1-based position to a 0-based column: 1 becomes 0.
    return runModal(ResultField - 1);
}

void TF_PesquisaGlobal2::FormShow(QObject*)
{
    // The search field takes the focus where its panel shows; its text is not selected.
    if (searchPanel->isVisible()) Word_Search->setFocus();
}

void TF_PesquisaGlobal2::setVisible(bool visible)
{
    // Must run first: the selection removed below comes into being while the dialog is being
    // shown.
    WordSearchWindow::setVisible(visible);
    // Showing a dialog hands the focus to its field as a Tab would, which selects the
    // text; here the text stays unselected.
    if (visible && Word_Search->hasSelectedText()) Word_Search->deselect();
}

void TF_PesquisaGlobal2::search(QObject* sender) { B_PesquisaClick(sender); }

void TF_PesquisaGlobal2::B_PesquisaClick(QObject*) { runSearch(); }

void TF_PesquisaGlobal2::retranslateUi()
{
    // The base class's texts come first, so the captions set here are the ones that stay.
    WordSearchWindow::retranslateUi();
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    Localizar1->setText(tr("&Localizar"));
}
