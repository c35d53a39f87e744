#include "forms/C_Print_Form5.h"
#include "forms/SpreadsheetOpener.h"
#include "forms/U_RelatorioExportar.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include "tests/forms/ExportFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/Widgets.h"
#include "tests/support/XlsxRead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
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

// Runs `act` inside the export dialog opened on the query and the report (modal, driven
// from its own event loop), then closes it; the dialog is released once closed.
void emDialogo(db::Query* q, report::Report* r, const std::function<void(TF_RelatorioExportar*)>& act)
{
    TF_Print_Form5 owner;
    bool ran = false;
    // The dialog's creation lets pending events run: wait until it is there and shown.
    std::function<void()> waitForDialog = [&] {
        auto* dialog = owner.findChild<TF_RelatorioExportar*>();
        if (!dialog || !dialog->isVisible()) {
            QTimer::singleShot(10, &owner, waitForDialog);
            return;
        }
        ran = true;
        const auto finish = qScopeGuard([dialog] {
            if (dialog->isVisible()) dialog->B_Sair->click();
        });
        act(dialog);
    };
    QTimer::singleShot(0, &owner, waitForDialog);
    owner.exportar_relatorio(q, r, 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(owner.findChild<TF_RelatorioExportar*>(), nullptr);
}

class ExportDialogTest : public ExportDbTest {
protected:
    ui::MessageRecorder messages_;
    forms::SpreadsheetOpenRecorder opener_;
};

// The whole dialog, driven as a user would: the defaults, the empty-path message, the
// file dialog cancelled and confirmed, each format's extension added where the name lacks it.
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

    emDialogo(q.get(), &r, [&](TF_RelatorioExportar* dialog) {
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

        // PDF: ".pdf" goes after a name without it, and only there.
        for (const QString& digitado : {base, base + QStringLiteral(".pdf")}) {
            SCOPED_TRACE(digitado.toStdString());
            QFile::remove(base + QStringLiteral(".pdf"));
            messages_.clear();
            dialog->cxComboFormaExportar->setCurrentIndex(1);
            dialog->caminho->setText(digitado);
            dialog->B_Localiza->click();
            ASSERT_EQ(messages_.messages().size(), 1u);
            EXPECT_EQ(messages_.messages()[0].text, QStringLiteral("Relatório exportado com sucesso"));
            EXPECT_TRUE(testsupport::pdfPages(base + QStringLiteral(".pdf")).join(QString())
                            .contains(QStringLiteral("Titulo do relatorio")));
            EXPECT_FALSE(QFile::exists(base + QStringLiteral(".pdf.pdf")));
        }

        // Excel: ".xlsx" after a name without it, and the offer to open it.
        messages_.clear();
        dialog->cxComboFormaExportar->setCurrentIndex(0);
        dialog->caminho->setText(base);
        dialog->B_Localiza->click();
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_EQ(messages_.messages()[0].kind, ui::MessageKind::Question);
        EXPECT_EQ(opener_.opened(), std::vector<QString>{base + QStringLiteral(".xlsx")});
        const auto sheets = testsupport::readXlsx(base + QStringLiteral(".xlsx"));
        ASSERT_FALSE(sheets.empty());
        EXPECT_EQ(sheets[0].at(1, 0)->text, QStringLiteral("Ana"));
        EXPECT_DOUBLE_EQ(sheets[0].at(1, 1)->number, 10.5);
    });
}

// A PDF export into a folder that is not there says why, and nothing else.
TEST_F(ExportDialogTest, APdfIntoAMissingFolderSaysWhy)
{
    report::Report r;
    r.title.define(10, {{report::Label(QStringLiteral("Titulo")), nullptr, report::Arial(12), report::Align::Left, 10, 0, 120}});
    const QString destino = work(QStringLiteral("pasta-que-nao-existe/relatorio"));
    emDialogo(nullptr, &r, [&](TF_RelatorioExportar* dialog) {
        dialog->cxComboFormaExportar->setCurrentIndex(1);
        dialog->caminho->setText(destino);
        dialog->B_Localiza->click();
        EXPECT_TRUE(dialog->isVisible());
    });
    ASSERT_EQ(messages_.messages().size(), 1u);
    const ui::Message& m = messages_.messages()[0];
    EXPECT_EQ(m.kind, ui::MessageKind::Warning);
    EXPECT_TRUE(m.text.contains(QStringLiteral("pasta inexistente"))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(destino + QStringLiteral(".pdf"))) << m.text.toStdString();
}

// Esc closes the open "Formato" list and leaves the dialog open; Alt+S is "Salvar", and
// "Sair" has a letter of its own.
TEST_F(ExportDialogTest, EscClosesTheOpenListAndAltSSaves)
{
    emDialogo(nullptr, nullptr, [&](TF_RelatorioExportar* dialog) {
        ASSERT_NO_FATAL_FAILURE(testsupport::showActive(*dialog));
        QComboBox* formato = dialog->cxComboFormaExportar;
        formato->setFocus();
        formato->showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(formato->view()->window()));
        QTest::keyClick(formato->view(), Qt::Key_Escape);
        EXPECT_FALSE(formato->view()->isVisible());
        EXPECT_TRUE(dialog->isVisible());

        EXPECT_EQ(dialog->B_Localiza->text(), QStringLiteral("&Salvar"));
        EXPECT_NE(ui::mnemonicOf(dialog->B_Sair->text()), QChar(u's')) << dialog->B_Sair->text().toStdString();
        EXPECT_EQ(dialog->B_Sair->text().remove(QLatin1Char('&')), QStringLiteral("Sair"));
        // With an empty path, "Salvar" answers with its message: Alt+S reached it.
        // A button's shortcut clicks it a moment later, as a click seen on the screen.
        QTest::keyClick(dialog, Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !messages_.messages().empty(); }, 2000));
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_EQ(messages_.messages()[0].text,
                  QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        EXPECT_TRUE(dialog->isVisible());
        // Sair's own letter closes the dialog.
        QTest::keyClick(dialog, ui::mnemonicOf(dialog->B_Sair->text()).toLatin1(), Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 2000));
    });
}

// While a PDF export runs, its progress window is modal over the dialog, and a second
// "Salvar" that still reaches the dialog starts nothing.
TEST_F(ExportDialogTest, TheProgressIsModalOverTheDialogAndASecondSaveIsRefused)
{
    report::MemoryPipeline data{{QStringLiteral("N")}, {}};
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 50000; ++i) rows.push_back({i});
    data.setRows(rows);
    report::Report r;
    r.pipeline = &data;
    r.detail.define(4, {{report::Field(QStringLiteral("N")), {}, report::Arial(7), report::Align::Left, 10, 0, 40}});
    const QString destino = work(QStringLiteral("longo-dialogo"));
    QFile::remove(destino + QStringLiteral(".pdf"));
    ui::Progress::setShowDelay(0);
    const auto restore = qScopeGuard([] { ui::Progress::setShowDelay(500); });

    emDialogo(nullptr, &r, [&](TF_RelatorioExportar* dialog) {
        bool visto = false;
        testsupport::ProgressCanceller canceller([&] {
            visto = true;
            QDialog* progresso = testsupport::progressWindow();
            EXPECT_EQ(progresso->parentWidget(), dialog);
            EXPECT_EQ(progresso->windowModality(), Qt::WindowModal);
            EXPECT_EQ(QApplication::activeModalWidget(), progresso);
            dialog->B_Localiza->click(); // a click that gets through all the same
        });
        canceller.start();
        dialog->cxComboFormaExportar->setCurrentIndex(1);
        dialog->caminho->setText(destino);
        dialog->B_Localiza->click();
        canceller.stop();
        EXPECT_TRUE(visto) << "no progress window";
        EXPECT_TRUE(dialog->isVisible());
    });
    // Cancelled: nothing written, nothing said, and no second export ran.
    EXPECT_TRUE(messages_.messages().empty());
    EXPECT_FALSE(QFile::exists(destino + QStringLiteral(".pdf")));
}

} // namespace
