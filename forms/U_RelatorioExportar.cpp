/*
 * Asks for a format and a path, then runs the matching export on a hidden print form. The path is
 * typed or comes from the save dialog, and both ways end in the same edit field, which
 * B_LocalizaClick reads. The query and the report are borrowed from the opener and are needed only
 * when their format is saved. The flag salvando_ spans each export and keeps a second one from
 * starting inside it.
 */
#include "forms/U_RelatorioExportar.h"

#include "forms/C_Print_Form5.h"
#include "forms/ExportLogic.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>

// The base form's B_Localiza serves as the save button: it gets a new icon here, its caption in
// retranslateUi and its action in the overridden B_LocalizaClick.
TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setToolWidgetVisible(b_detalhe, false);
    setToolWidgetVisible(b_imprime, false);
    B_Localiza->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));

    Label1 = new QLabel(clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxComboFormaExportar = new QComboBox(clientArea());
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->setFixedWidth(219);
    // The order matters: B_LocalizaClick goes by the index, taking 0 as Excel and anything else as
    // PDF, so a new or moved entry needs a change there too.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    // Esc closes the open list, not the dialog.
    ui::keepListKeys(cxComboFormaExportar);
    Label11 = new QLabel(clientArea());
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caminho = new QLineEdit(clientArea());
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setFixedWidth(331);
    b_arquivo = new QToolButton(clientArea());
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setFixedSize(20, 22);
    b_arquivo->setAutoRaise(true);
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b_arquivo->setFocusPolicy(Qt::NoFocus);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix(QStringLiteral("xlsx"));
    // The platform's own dialog cannot be driven from the program (nor from tests).
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog, true);

    auto* grid = new QGridLayout(clientArea());
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cxComboFormaExportar, 0, 1, Qt::AlignLeft);
    grid->addWidget(Label11, 1, 0);
    auto* linha = new QHBoxLayout;
    linha->setSpacing(2);
    linha->addWidget(caminho);
    linha->addWidget(b_arquivo);
    linha->addStretch();
    grid->addLayout(linha, 1, 1);
    grid->setRowStretch(2, 1);
    setTabOrder(cxComboFormaExportar, caminho);

    ui::connect(b_arquivo, &QToolButton::clicked, this, [this] { b_arquivoClick(b_arquivo); });

    resize(489, 168 + 37);
    // Called here because a base constructor cannot reach this class's override. It must come
    // after the labels are created, as it sets their texts.
    retranslateUi();
    // The print form that runs the exports: never shown. Its child, so that what the
    // exports show (the progress window) stands over this dialog.
    F_Print_Form5_ = std::make_unique<TF_Print_Form5>(this);
}

// Defined here, where TF_Print_Form5 is a complete type, as unique_ptr needs to delete it. The
// print form is also a Qt child, but the member is destroyed before the QWidget base deletes its
// children, so it is freed just once.
TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::retranslateUi()
{
    TF_Consult_Form5::retranslateUi();
    setWindowTitle(tr("Exportar"));
    B_Localiza->setText(tr("&Salvar"));
    B_Localiza->setToolTip(tr("Salvar"));
    Label1->setText(tr("Formato"));
    Label11->setText(tr("Caminho"));
    // "&Salvar" keeps Alt+S; "Sair" takes another letter where the two would share one.
    B_Sair->setText(ui::withFreeMnemonic(B_Sair->text(), {B_Localiza->text()}));
}

// The base form runs first, then the format goes back to Excel, whatever was chosen before.
void TF_RelatorioExportar::FormShow(QObject* sender)
{
    TF_Consult_Form5::FormShow(sender);
    cxComboFormaExportar->setCurrentIndex(0);
}

// Cancelling the dialog leaves the path as it was. Nothing is written here; the name is only used
// on "Salvar".
void TF_RelatorioExportar::b_arquivoClick(QObject*)
{
    if (SaveDialog1->exec() != QDialog::Accepted) return;
    const QStringList escolhidos = SaveDialog1->selectedFiles();
    if (!escolhidos.isEmpty()) caminho->setText(escolhidos.first());
}

// The path is checked before salvando_ is set, so the early return cannot leave the flag on.
void TF_RelatorioExportar::B_LocalizaClick(QObject* sender)
{
    TF_Consult_Form5::B_LocalizaClick(sender);
    if (caminho->text().isEmpty()) {
        ui::information(tr("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        caminho->setFocus();
        return;
    }
    // One export at a time: a second "Salvar" that reaches the dialog while one runs is
    // ignored.
    if (salvando_) ui::silentAbort();
    salvando_ = true;
    // The guard clears the flag on every way out, including an exception from the export or from
    // the checks below; otherwise one failed export would block all later ones.
    const auto fim = qScopeGuard([this] { salvando_ = false; });
    // Each branch checks just the pointer it uses, so a PDF can be saved without a query and a
    // spreadsheet without a report.
    if (cxComboFormaExportar->currentIndex() != 0) {
        if (!ppRelatorio) throw std::logic_error("export dialog opened without a report");
        F_Print_Form5_->exportar_pdf(*ppRelatorio, forms::exportFileName(caminho->text(), forms::ExportFormat::Pdf));
    } else {
        if (!Q_Registro) throw std::logic_error("export dialog opened without a query");
        F_Print_Form5_->exportar_excel2(*Q_Registro, forms::exportFileName(caminho->text(), forms::ExportFormat::Excel));
    }
}
