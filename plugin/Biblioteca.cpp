#include "plugin/Biblioteca.h"

#include "forms/UDeDadosParaJSON.h"

#include "data/U_Datamodule_Library.h"
#include "data/RotinasBanco.h"
#include "errors/Segredos.h"
#include "errors/U_Erro.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Watchdog.h"
#include "platform/format/FormatSettings.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "reports/commission/LoteComissao.h"
#include "reports/commission/PedidoLote.h"
#include "reports/commission/U_RFaturamentoLiquidoComissaoMotorista.h"
#include "reports/inconsistency/U_ProcessarContabilizacaoInconsistencia.h"

#include <QApplication>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace plugin {

namespace {

int g_argc = 1;
char g_arg0[] = "comissao";
char* g_argv[] = {g_arg0, nullptr};

// A company that does not exist would only give "no data": says what is wrong instead
// (status 2) and answers false.
bool empresaCadastrada(const comissao::PedidoLote& pedido, ResultadoLote& r)
{
    if (!pedido.empresa || *pedido.empresa <= 0) return true;
    if (!rotinas::RetornaValorCampo(QStringLiteral("KORVA_FIS.EMPRESA"), QStringLiteral("CODIGO_EMPRESA"),
                                    QStringLiteral("CODIGO_EMPRESA"), QString(), *pedido.empresa)
             .isNull())
        return true;
    r.status = 2;
    r.erro = QStringLiteral("Empresa %1 não cadastrada.").arg(*pedido.empresa).toStdString();
    return false;
}

void apagar(auto*& variavel)
{
    // The variable is cleared before the object goes, so nothing reaches a half-freed one.
    auto* objeto = variavel;
    variavel = nullptr;
    delete objeto;
}

} // namespace

void mostraFalhaAtual() noexcept
{
    if (ui::messagesReachSomeone()) ui::detail::reportCurrentException();
}

Biblioteca& Biblioteca::instancia()
{
    static Biblioteca b;
    return b;
}

void Biblioteca::iniciar()
{
    if (iniciado_) return;
    iniciado_ = true;
    // The boleto JSON mapping lists live from load to unload.
    criaListasCamposJSON();
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(g_argc, g_argv);
        app_->setQuitOnLastWindowClosed(false);
    }
    // The shared objects, in their order; the data module before any report window.
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2();
    F_PesquisaGlobal = new TF_PesquisaGlobal();
    F_Erro = new TF_Erro();
    F_Erro->setMostraInconsistencias(MostraInconsistencias);
    DataModule_Library = new TDataModule_Library();
    if (const auto erro = DataModule_Library->erroCriacao()) {
        // The translation file could not be read: reported, start-up goes on.
        try {
            std::rethrow_exception(erro);
        } catch (const std::exception& e) {
            ui::showErrorBox(e);
        }
    }
    display::FormatSettings::current().shortDateFormat =
        QStringLiteral("dd%1MM%1yyyy").arg(display::FormatSettings::current().dateSeparator);
}

void Biblioteca::DBSync(PGconn* handle)
{
    if (!DataModule_Library) throw std::runtime_error("A biblioteca não foi iniciada ou já foi liberada.");
    // Without the host's connection the library would quietly open one of its own,
    // perhaps on another database: refused before anything changes.
    if (!handle)
        throw db::DbError(QStringLiteral("O sistema não informou a conexão com o banco de dados (DBSync recebeu "
                                         "uma conexão nula)."));
    db::Database& db = DataModule_Library->Database1();
    // From here on every unhandled error goes to the error window.
    InstalaTranslate();
    // Whatever the library had open ends, its own connection included.
    db.closeDataSets();
    db.close();
    // The host's session parameters are read once, over the host's connection...
    db.setHandle(handle);
    const QString parametros = rotinas::RetornaParametrosSessao();
    // ...and become the connection's parameter list, which only changes while no handle
    // is attached; then the host's connection is attached for good.
    db.setHandle(nullptr);
    db.setParams(parametros.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    db.setHandle(handle);
    // The language the host asked for; Portuguese (1) when it is missing or not a number.
    bool ok = false;
    const int idioma = db.param(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    DataModule_Library->setIdioma(ok ? idioma : 1);
    anexado_ = true;
}

std::string Biblioteca::abrirRelatorio(bool modal)
{
    auto janela = std::make_unique<TF_RFaturamentoLiquidoComissaoMotorista>();
    auto* raw = janela.get();
    F_RFaturamentoLiquidoComissaoMotorista = raw;
    janelas_.push_back(std::move(janela));
    const std::optional<QString> recusa = raw->ExibeRelatorio(modal);
    if (modal) {
        auto it = std::find_if(janelas_.begin(), janelas_.end(), [&](const auto& w) { return w.get() == raw; });
        if (it != janelas_.end()) janelas_.erase(it);
    }
    return recusa ? recusa->toStdString() : std::string();
}

void Biblioteca::LibExit()
{
    if (liberado_) return;
    liberado_ = true;
    apagar(F_PesquisaGlobal5);
    apagar(F_PesquisaGlobal2);
    apagar(F_PesquisaGlobal);
    apagar(F_Erro);
    apagar(DataModule_Library);
}

void Biblioteca::descarregar()
{
    janelas_.clear();
    if (!liberado_) LibExit();
    liberaListasCamposJSON();
    app_.reset();
}

void Biblioteca::executarEventos()
{
    const bool anyVisible = std::any_of(janelas_.begin(), janelas_.end(), [](const auto& w) { return w->isVisible(); });
    if (!anyVisible) return;
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(false);
}

namespace {

std::optional<comissao::PedidoLote> lePedido(const std::vector<std::string>& opcoes, QString& erro)
{
    QStringList lista;
    for (const std::string& o : opcoes) lista << QString::fromLocal8Bit(o.c_str());
    return comissao::lePedidoLote(lista, erro);
}

} // namespace

std::string Biblioteca::confereOpcoesLote(const std::vector<std::string>& opcoes) const
{
    QString erro;
    return lePedido(opcoes, erro) ? std::string() : erro.toStdString();
}

std::string Biblioteca::ajudaOpcoesLote() const { return comissao::ajudaPedidoLote().toStdString(); }

ResultadoLote Biblioteca::gerarPdf(const std::vector<std::string>& opcoes)
{
    ResultadoLote r;
    QString erro;
    const std::optional<comissao::PedidoLote> pedido = lePedido(opcoes, erro);
    if (!pedido) {
        r.status = 2;
        r.erro = erro.toStdString();
        return r;
    }
    // Messages to the standard error, answered with their first button.
    const ui::MessagePresenter mensagens = ui::setMessagePresenter([](const ui::Message& m) {
        std::fprintf(stderr, "%s\n", erros::semSegredos(m.text).toUtf8().constData());
        std::fflush(stderr);
        return ui::MessageButton::Ok;
    });
    const auto restaura = qScopeGuard([&] { ui::setMessagePresenter(mensagens); });

    // Every statement of the run, the company check included, is cancelled once the
    // run's time is up.
    std::optional<comissao::FimLote> fim;
    std::exception_ptr erroExecucao;
    bool esgotado = false;
    {
        const db::Watchdog vigia(DataModule_Library->Database1().handle(), std::chrono::seconds(pedido->tempoLimite));
        try {
            if (empresaCadastrada(*pedido, r)) fim = comissao::geraLote(*pedido, r.paginas);
        } catch (...) {
            erroExecucao = std::current_exception();
        }
        esgotado = vigia.fired();
    }
    if (erroExecucao && esgotado) {
        const QString escrito = r.paginas > 0 ? QStringLiteral("the PDF file was written, the spreadsheet was not")
                                              : QStringLiteral("no file was written");
        throw std::runtime_error(QStringLiteral("the run took longer than --timeout %1 seconds and was cancelled; %2")
                                     .arg(pedido->tempoLimite)
                                     .arg(escrito)
                                     .toStdString());
    }
    if (erroExecucao) std::rethrow_exception(erroExecucao);
    if (!fim) return r; // the company check said why
    switch (*fim) {
    case comissao::FimLote::Gravado: r.status = 0; break;
    case comissao::FimLote::SemDados: r.status = 3; break;
    case comissao::FimLote::PeriodoRecusado: r.status = 2; break;
    }
    if (r.status == 0) {
        if (!pedido->arquivoPdf.isEmpty())
            r.resumo += QStringLiteral("%1 %2 written to %3\n")
                            .arg(r.paginas)
                            .arg(r.paginas == 1 ? QStringLiteral("page") : QStringLiteral("pages"), pedido->arquivoPdf)
                            .toStdString();
        if (!pedido->arquivoXlsx.isEmpty())
            r.resumo += QStringLiteral("rows written to %1\n").arg(pedido->arquivoXlsx).toStdString();
    }
    return r;
}

std::string semSegredos(const std::string& mensagem)
{
    try {
        return erros::semSegredos(QString::fromUtf8(mensagem.c_str())).toStdString();
    } catch (...) {
        return "erro (mensagem omitida: não foi possível remover dela as senhas)";
    }
}

} // namespace plugin
