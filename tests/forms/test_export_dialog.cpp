#include "forms/C_Print_Form5.h"
#include "forms/SpreadsheetOpener.h"
#include "forms/U_RelatorioExportar.h"
#include "platform/report/Report.h"
#include "platform/ui/Messages.h"
#include "tests/forms/ExportFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/XlsxRead.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Runs `act` on the widget once it is visible (modal windows are driven from inside
// their own event loop).
void whenVisible(QWidget* widget, std::function<void()> act)
{
    QTimer::singleShot(10, widget, [widget, act] {
        if (widget->isVisible()) act();
        else whenVisible(widget, act);
    });
}

class ExportDialogTest : public ExportDbTest {
protected:
    ui::MessageRecorder messages_;
    forms::SpreadsheetOpenRecorder opener_;
};

// The whole dialog, driven as a user would: the defaults, the empty-path message, the
// file dialog cancelled and confirmed, PDF with ".pdf" appended, Excel as typed.
TEST_F(ExportDialogTest, SavesToTheChosenFormatAndPath)
{
    const auto q = open(QStringLiteral("select 'Ana'::text as nome, 10.5 as valor"));
    report::Report r;
    r.name = QStringLiteral("exportado");
    r.title.define(10, {{report::Label(QStringLiteral("Titulo do relatorio")), nullptr, report::Arial(12),
                         report::Align::Left, 10, 0, 120}});
    const QString base = work(QStringLiteral("relatorio"));
    QFile::remove(base + QStringLiteral(".pdf"));
    QFile::remove(base + QStringLiteral(".xlsx"));

    TF_Print_Form5 owner;
    bool ran = false;
    // The dialog's creation lets pending events run: wait until it is there and shown.
    std::function<void()> waitForDialog = [&] {
        auto* dialog = owner.findChild<TF_RelatorioExportar*>();
        if (!dialog || !dialog->isVisible()) {
            QTimer::singleShot(10, &owner, waitForDialog);
            return;
        }
        [&, dialog] {
            const auto finish = qScopeGuard([dialog] { dialog->B_Sair->click(); });
            ran = true;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Exportar"));
            EXPECT_EQ(dialog->B_Localiza->text(), QStringLiteral("&Salvar"));
            EXPECT_EQ(dialog->cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
            EXPECT_TRUE(dialog->caminho->text().isEmpty());
            EXPECT_EQ(dialog->SaveDialog1->defaultSuffix(), QStringLiteral("xlsx"));

            dialog->B_Localiza->click();
            ASSERT_EQ(messages_.messages().size(), 1u);
            EXPECT_EQ(messages_.messages()[0].text,
                      QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
            EXPECT_EQ(dialog->focusWidget(), dialog->caminho);

            // Cancelled: the path stays as it was.
            dialog->caminho->setText(QStringLiteral("anterior"));
            whenVisible(dialog->SaveDialog1, [dialog] { dialog->SaveDialog1->reject(); });
            dialog->b_arquivo->click();
            EXPECT_EQ(dialog->caminho->text(), QStringLiteral("anterior"));
            // Confirmed with a name typed without extension: the dialog adds "xlsx".
            whenVisible(dialog->SaveDialog1, [dialog, base] {
                // What a user does: types the name in the folder and presses Enter.
                dialog->SaveDialog1->setDirectory(QFileInfo(base).absolutePath());
                auto* nome = dialog->SaveDialog1->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!nome) {
                    ADD_FAILURE() << "the file dialog has no name field";
                    dialog->SaveDialog1->reject();
                    return;
                }
                nome->setText(QFileInfo(base).fileName());
                QTest::keyClick(nome, Qt::Key_Return);
            });
            dialog->b_arquivo->click();
            EXPECT_EQ(dialog->caminho->text(), base + QStringLiteral(".xlsx"));

            // PDF: ".pdf" goes after whatever the field holds.
            messages_.clear();
            dialog->cxComboFormaExportar->setCurrentIndex(1);
            dialog->caminho->setText(base);
            dialog->B_Localiza->click();
            ASSERT_EQ(messages_.messages().size(), 1u);
            EXPECT_EQ(messages_.messages()[0].text, QStringLiteral("Relatório exportado com sucesso"));
            EXPECT_TRUE(testsupport::pdfPages(base + QStringLiteral(".pdf")).join(QString())
                            .contains(QStringLiteral("Titulo do relatorio")));

            // Excel: the path as typed, and the offer to open it.
            messages_.clear();
            dialog->cxComboFormaExportar->setCurrentIndex(0);
            dialog->caminho->setText(base + QStringLiteral(".xlsx"));
            dialog->B_Localiza->click();
            ASSERT_EQ(messages_.messages().size(), 1u);
            EXPECT_EQ(messages_.messages()[0].kind, ui::MessageKind::Question);
            EXPECT_EQ(opener_.opened(), std::vector<QString>{base + QStringLiteral(".xlsx")});
            const auto sheets = testsupport::readXlsx(base + QStringLiteral(".xlsx"));
            ASSERT_FALSE(sheets.empty());
            EXPECT_EQ(sheets[0].at(1, 0)->text, QStringLiteral("Ana"));
            EXPECT_DOUBLE_EQ(sheets[0].at(1, 1)->number, 10.5);
        }();
    };
    QTimer::singleShot(0, &owner, waitForDialog);
    owner.exportar_relatorio(q.get(), &r, 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(owner.findChild<TF_RelatorioExportar*>(), nullptr); // released when closed
}

} // namespace
