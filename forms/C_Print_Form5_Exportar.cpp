// The export commands of the print-form base.
#include "forms/C_Print_Form5.h"

#include "forms/ExportLogic.h"
#include "forms/SpreadsheetOpener.h"
#include "forms/U_RelatorioExportar.h"
#include "platform/io/AtomicFile.h"
#include "platform/report/Report.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xlsx/Workbook.h"

#include <QFileInfo>

#include <memory>

namespace {

// Why an export failed, in words for the user.
QString motivo(const std::exception& e)
{
    if (const auto* w = dynamic_cast<const io::WriteError*>(&e)) return w->message();
    if (const auto* x = dynamic_cast<const xlsx::XlsxError*>(&e)) return x->message();
    return QString::fromUtf8(e.what());
}

} // namespace

void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho)
{
    try {
        ++planilhasAnexadas_;
        {
            ui::WaitCursor wait(ui::CursorShape::Hourglass);
            forms::writeSheetByColumnType(Q_Registro, caminho, planilhasAnexadas_);
        }
        if (ui::showMessage({ui::MessageKind::Question, tr(".:: Processo Concluído ::."),
                             tr("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                             ui::MessageButton::Yes | ui::MessageButton::No}) == ui::MessageButton::Yes)
            abrir_planilha(caminho);
    } catch (const std::exception& e) {
        // The ERP's text, then what actually went wrong, so that the user can act on it.
        ui::information(tr("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
                           "OpenOffice.") +
                        QStringLiteral("\r\n\r\n") + motivo(e));
    }
}

bool TF_Print_Form5::confirmaSobrescrever(const QString& caminho)
{
    if (!QFileInfo::exists(caminho)) return true;
    return ui::showMessage({ui::MessageKind::Warning, {},
                            tr("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
                            ui::MessageButton::Yes | ui::MessageButton::No}) == ui::MessageButton::Yes;
}

void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    if (!confirmaSobrescrever(caminho)) return;
    {
        ui::WaitCursor wait(ui::CursorShape::SqlWait);
        forms::writeSheetByText(Q_Registro, caminho, NumeroTotalColunas);
    }
    ui::information(tr("Relatório exportado com sucesso"));
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho)
{
    if (!confirmaSobrescrever(caminho)) return;
    ppRelatorio.deviceType = report::DeviceType::PDFFile;
    ppRelatorio.outputFile = caminho;
    ppRelatorio.showPrintDialog = false;
    try {
        // A folder that is not there or a target that cannot be replaced is told before
        // the pages are laid out, with the reason.
        io::checkTarget(caminho);
        // The progress window and "Cancelar" while the pages are laid out and written; a
        // cancelled export leaves the file as it was and says nothing.
        QWidget* janela = janelaDoUsuario();
        ppRelatorio.print(janela, ui::Progress::scope(janela, ui::Progress::layingOutText(1)));
    } catch (const io::WriteError& e) {
        ui::showMessage({ui::MessageKind::Warning, {}, e.message(), ui::MessageButton::Ok});
        return;
    } catch (const report::ReportError& e) {
        // The file could not be written (the writer says why) or the report not be made.
        ui::showMessage({ui::MessageKind::Warning, {}, e.message(), ui::MessageButton::Ok});
        return;
    }
    ui::information(tr("Relatório exportado com sucesso"));
}

QWidget* TF_Print_Form5::janelaDoUsuario()
{
    if (isVisible()) return this;
    QWidget* dono = parentWidget() ? parentWidget()->window() : nullptr;
    return dono && dono->isVisible() ? dono : this;
}

void TF_Print_Form5::exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas)
{
    const auto dialogo = std::make_unique<TF_RelatorioExportar>(this);
    dialogo->Q_Registro = Q_Registro;
    dialogo->ppRelatorio = ppRelatorio;
    dialogo->NumeroTotalColunas = NumeroTotalColunas;
    dialogo->exec();
}

void TF_Print_Form5::abrir_planilha(const QString& caminho)
{
    if (forms::openSpreadsheet(caminho)) return;
    ui::showMessage({ui::MessageKind::Warning, tr(".:: Advertência ::."),
                     tr("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes "
                        "softwares estão instalado!"),
                     ui::MessageButton::Ok});
}
