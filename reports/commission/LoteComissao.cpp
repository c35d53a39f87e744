#include "reports/commission/LoteComissao.h"

#include "data/RotinasBanco.h"
#include "forms/CodeField.h"
#include "forms/ExportLogic.h"
#include "forms/NumEditLogic.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"
#include "platform/io/AtomicFile.h"
#include "platform/report/Devices.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/ui/Messages.h"
#include "reports/bonus/RelatorioBonus.h"
#include "reports/commission/ConferenciaFiltros.h"
#include "reports/commission/EstadoFiltros.h"
#include "reports/commission/PedidoLote.h"
#include "reports/commission/PesquisasComissao.h"
#include "reports/commission/RelatorioComissao.h"

#include <QScopeGuard>

#include <functional>
#include <optional>

namespace comissao {

namespace {

using forms::Gender;

// What a code field shows after its exit check: the description of an accepted code;
// "<Todos>"/"<Todas>" for 0 and for a rejected code, which is warned about.
QString confere(double codigo, Gender genero, const std::function<std::optional<QString>()>& descreve,
                const QString& recusa)
{
    if (codigo == 0) return forms::allText(genero);
    if (const std::optional<QString> descricao = descreve()) return *descricao;
    ui::warning(recusa);
    return forms::allText(genero);
}

// A code as its field writes it.
QString textoCodigo(double codigo)
{
    return numedit::valueToText(codigo, 0, display::FormatSettings::current().decimalSeparator);
}

// The company as the window's company list shows it; empty for a company the list does
// not hold (one the user may not see).
QString textoEmpresa(double codigo)
{
    db::Query empresas(rotinas::kDataBase);
    empresas.setSql(textoEmpresas());
    empresas.open();
    const auto fecha = qScopeGuard([&] { empresas.close(); });
    for (empresas.first(); !empresas.eof(); empresas.next())
        if (empresas.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() == codigo)
            return empresas.fieldByName(QStringLiteral("EMPRESA")).asString();
    return {};
}

QString textoData(const QDate& data) { return data.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

EscolhasComissao escolhasDoLote(const PedidoLote& pedido)
{
    EscolhasComissao e;
    FiltrosComissao& f = e.filtros;
    f.empresa = pedido.empresa ? static_cast<double>(*pedido.empresa) : rotinas::RetornaEmpresaAtual();
    f.dataInicio = pedido.inicio;
    f.dataFim = pedido.fim;

    // The bonus report leaves the document filters out and forces its basis and date.
    const EstadoBonus estado = estadoBonus(pedido.imprimirBonus);
    auto documento = [&](qint64 codigo) { return estado.documentos ? static_cast<double>(codigo) : 0.0; };
    f.cliente = documento(pedido.cliente);
    f.viagem = documento(pedido.viagem);
    f.cte = documento(pedido.cte);
    f.veiculo = documento(pedido.veiculo);
    e.apuracao = estado.apuracao ? static_cast<double>(pedido.apuracao) : 0.0;
    f.motorista = static_cast<double>(pedido.motorista);
    f.filtroDocumento = estado.filtroDocumento >= 0 ? estado.filtroDocumento : pedido.documentoBase;
    f.filtroData = estado.filtroData >= 0 ? estado.filtroData : pedido.filtroData;

    // The checks, in the order a user fills the fields.
    confere(f.cliente, Gender::Masculine, [&] { return descricaoCliente(f.cliente); }, kClienteInvalido);
    confere(f.viagem, Gender::Masculine, [&] { return descricaoViagem(f.viagem); }, kViagemInvalida);
    confere(f.cte, Gender::Masculine, [&] { return descricaoCTe(f.cte, f.empresa); }, kCTeInvalido);
    confere(e.apuracao, Gender::Feminine,
            [&] { return descricaoApuracao(e.apuracao, f.empresa, f.dataInicio, f.dataFim); }, kApuracaoInvalida);
    const QString motorista = confere(f.motorista, Gender::Masculine,
                                      [&] { return descricaoMotorista(f.motorista, e.apuracao); },
                                      mensagemMotoristaInvalido(e.apuracao));
    confere(f.veiculo, Gender::Masculine, [&] { return descricaoVeiculo(f.veiculo); }, kVeiculoInvalido);

    e.tipoRelatorio = pedido.modo;
    e.imprimirBonus = pedido.imprimirBonus;
    e.motoristaPorPagina = pedido.motoristaPorPagina && motoristaPorPaginaDisponivel(pedido.modo);
    // The header texts only the bonus report prints.
    if (e.imprimirBonus)
        e.textos = {textoEmpresa(f.empresa), textoData(f.dataInicio), textoData(f.dataFim),
                    textoCodigo(e.apuracao),  textoCodigo(f.motorista), motorista};
    return e;
}

FimLote geraLote(const PedidoLote& pedido, int& paginas)
{
    paginas = 0;
    const EscolhasComissao e = escolhasDoLote(pedido);
    if (const std::optional<QString> problema = problemaPeriodo(e.filtros.dataInicio, e.filtros.dataFim)) {
        ui::information(*problema);
        return FimLote::PeriodoRecusado;
    }
    const int modo = e.tipoRelatorio;
    RelatorioComissao relatorios(rotinas::kDataBase);
    const auto fecha = qScopeGuard([&] { relatorios.consulta(modo).close(); });
    if (!relatorios.abreConsulta(modo, e.filtros)) {
        ui::information(kSemDados);
        return FimLote::SemDados;
    }
    // The month's folders, now that there is something to put in them.
    for (const QString& pasta : pedido.pastasDoMes) io::makeFolder(pasta);
    std::unique_ptr<bonus::RelatorioBonus> gratificacao;
    const auto fechaGratificacao = qScopeGuard([&] {
        if (gratificacao) gratificacao->fecha();
    });
    if (e.imprimirBonus) {
        gratificacao = std::make_unique<bonus::RelatorioBonus>(rotinas::kDataBase);
        gratificacao->abreConsulta(
            modo, {e.filtros.empresa, e.filtros.dataInicio, e.filtros.dataFim, e.filtros.motorista, e.apuracao});
    }
    if (modo == Analitico) relatorios.preparaAnalitico(e.filtros, e.motoristaPorPagina);

    if (!pedido.arquivoPdf.isEmpty()) {
        report::Report& r = relatorios.relatorio(modo);
        r.deviceType = report::DeviceType::PDFFile;
        r.outputFile = pedido.arquivoPdf;
        if (!gratificacao || gratificacao->consulta(modo).isEmpty()) {
            // The commission report alone (the bonus report found nothing): written while
            // it is laid out.
            if (gratificacao) gratificacao->fecha();
            paginas = report::layoutToPdf(r, pedido.arquivoPdf, r.name).pageCount();
        } else {
            report::Document documento = r.generate();
            // The bonus report's pages follow, numbered on their own.
            const TextosCabecalho& t = e.textos;
            gratificacao->preencheCabecalho(
                modo, bonus::cabecalhoDaComissao({t.empresa, t.dataInicial, t.dataFinal, e.apuracao, t.apuracao,
                                                  e.filtros.motorista, t.motorista, t.descricaoMotorista}));
            gratificacao->ajustaGrupo(modo, e.motoristaPorPagina);
            documento.append(gratificacao->relatorio(modo).generate());
            // The rows are laid out: their memory goes before the PDF is written, unless the
            // spreadsheet still reads them.
            gratificacao->fecha();
            if (pedido.arquivoXlsx.isEmpty()) relatorios.fecha();
            report::writePdf(documento, pedido.arquivoPdf, r.name);
            paginas = documento.pageCount();
        }
    }
    if (!pedido.arquivoXlsx.isEmpty()) forms::writeSheetByColumnType(relatorios.consulta(modo), pedido.arquivoXlsx);
    return FimLote::Gravado;
}

} // namespace comissao
