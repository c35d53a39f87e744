// The statements of the commission report. They stay in the ERP's Oracle dialect and are
// translated when they run on PostgreSQL.
//
// The three filter statements share one source of CT-e lines: two branches (CT-e dates, trip
// dates) with the same tables, joins and filters. Each piece of that source is written once
// below, by name, and the statements are put together from the pieces they need.
#include "reports/commission/ConsultasComissao.h"

#include "platform/db/Query.h"
#include "reports/common/ModoRelatorio.h"

#include <QDateTime>
#include <QTime>

#include <stdexcept>
#include <vector>

namespace comissao {

namespace {

QString linha(const char16_t* texto)
{
    return QString::fromUtf16(texto);
}

QStringList bloco(std::initializer_list<const char16_t*> texto)
{
    QStringList out;
    for (const char16_t* l : texto) out << linha(l);
    return out;
}

// ---------------------------------------------------------------------------------------
// The columns of a CT-e line.

// A trip-order line (KORVA_FIS.CTE_VIAGEM_PEDIDO) is one line of the report. The CT-e's own
// money (commission, base, deduction, and the receivables' sum used when a trip-order line
// has no value) belongs to the CT-e, not to its lines: it enters on the CT-e's first listed
// line, the one with the lowest trip-order line id, and the CT-e's other lines carry 0.
// The window runs over the branch's rows after its filters, so the first line is one the
// report lists.
const QString kPrimeiraLinhaDoCte = QStringLiteral("MIN(VIP.ID_CTE_VIAGEM_PEDIDO) OVER(PARTITION BY CTE.ID_CTE)");
// The first of the CT-e's lines that have no value of their own.
const QString kPrimeiraLinhaSemValor = QStringLiteral(
    "MIN(DECODE(VIP.VALOR_CTE_UTILIZADO, NULL, VIP.ID_CTE_VIAGEM_PEDIDO)) OVER(PARTITION BY CTE.ID_CTE)");

QStringList umaVezPorCte(const QString& valor)
{
    return {QStringLiteral("DECODE(VIP.ID_CTE_VIAGEM_PEDIDO, %1, %2, 0)").arg(kPrimeiraLinhaDoCte, valor)};
}

// The freight: the trip-order line's value; a line without one falls back to the sum of the
// CT-e's receivables, which enters once, on the first such line of the CT-e.
QStringList valorFrete()
{
    return {
        QStringLiteral("nvl(VIP.VALOR_CTE_UTILIZADO ,DECODE(VIP.ID_CTE_VIAGEM_PEDIDO, %1,").arg(kPrimeiraLinhaSemValor),
        QStringLiteral("                                                    (SELECT SUM(TR.VALOR)"),
        QStringLiteral("                                                      FROM KORVA_FIN.TITULO_RECEBER TR,"),
        QStringLiteral("                                                           KORVA_FIS.CTE_TITULO_RECEBER CTR2"),
        QStringLiteral("                                                     WHERE TR.SEQUENCIAL_TITULO_RECEBER = CTR2.SEQUENCIAL_TITULO_RECEBER"),
        QStringLiteral("                                                       AND CTR2.ID_CTE = CTE.ID_CTE      ), 0) )"),
    };
}

// One column as the branches select it: the expression's lines (the first without its
// indentation; the alias follows the last) and, where the trip-date branch reads the value
// elsewhere, that expression.
struct Coluna {
    const char* nome;
    QStringList texto;
    QStringList textoViagem = {};
};

const std::vector<Coluna>& colunasDaLinha()
{
    static const std::vector<Coluna> colunas = {
        {"CODIGO_EMPRESA", {QStringLiteral("EMP.CODIGO_EMPRESA")}},
        {"RAZAO_EMPRESA", {QStringLiteral("EMP.RAZAO_SOCIAL")}},
        // The client: the party the CT-e's payer role names (ENT_CLI, below).
        {"CLIENTE_CODIGO", {QStringLiteral("NVL(ENT_CLI.CODIGO_ENTIDADE,0)")}},
        {"CLIENTE_NOME", {QStringLiteral("ENT_CLI.NOME")}},
        // The CT-e's first driver (PMOT, below).
        {"CODIGO_MOTORISTA", {QStringLiteral("PMOT.CODIGO_MOTORISTA")}},
        {"EMISSAO_VIAGEM", {QStringLiteral("TO_DATE(VIA.DATA_EMISSAO,'DD/MM/YYYY')")}},
        {"CHEGADA_VIAGEM", {QStringLiteral("TO_DATE(VIA.DATA_RETORNO,'DD/MM/YYYY')")}},
        {"DATA_EMISSAO", {QStringLiteral("CTE.DATA_EMISSAO")}},
        {"DATA_SAIDA", {QStringLiteral("CTE.DATA_SAIDA")}},
        {"ID_CTE_VIAGEM", {QStringLiteral("VIA.ID_CTE_VIAGEM")}},
        {"NUMERO_DOCUMENTO", {QStringLiteral("CTE.NUMERO_DOCUMENTO")}},
        {"PRODUTO", {QStringLiteral("CTE.PRODUTO_PREDOMINANTE")}},
        {"CODIGO_VEICULO", {QStringLiteral("VIA.CODIGO_VEICULO")}},
        {"ID_CTE", {QStringLiteral("CTE.ID_CTE")}},
        {"EXPEDIDOR", {QStringLiteral("NVL(CTE.EXPEDIDOR_RAZAO_SOCIAL, CTE.REMETENTE_RAZAO_SOCIAL)")}},
        {"RECEBEDOR", {QStringLiteral("NVL(CTE.RECEBEDOR_RAZAO_SOCIAL, CTE.DESTINATARIO_RAZAO_SOCIAL)")}},
        {"NUMERO_PLACA", {QStringLiteral("EQP.NUMERO_PLACA")}},
        // The equipment's description is the joined equipment row's own (the server function
        // KORVA_FRO.DESCRICAO_EQUIPAMENTO reads the same column, one call and one statement per
        // line).
        {"DESCRICAO_VEICULO", {QStringLiteral("EQP.CODIGO_EQUIPAMENTO||' - '||EQP.DESCRICAO")}},
        {"VALOR_FRETE", valorFrete()},
        {"COMISSAO_MOTORISTA", {QStringLiteral("NVL(CTE.PERCENTUAL_COMISSAO_MOTORISTA,0)")}}, // a rate: on every line
        {"VALOR_COMISSAO_MOTORISTA", umaVezPorCte(QStringLiteral("NVL(CTE.VALOR_COMISSAO_MOTORISTA, 0)"))},
        {"BS_CALCULO_COMISSAO_MOTORISTA", umaVezPorCte(QStringLiteral("NVL(CTE.BS_CALCULO_COMISSAO_MOTORISTA, 0)"))},
        {"VALOR_DEDUCAO_MOTORISTA", umaVezPorCte(QStringLiteral("NVL(CTE.VALOR_DEDUCAO_MOTORISTA, 0)"))},
        {"PESO_BRUTO", {QStringLiteral("NVL(VIP.QUANTIDADE_CARGA,0)")}},
        {"PESO_LIQUIDO", {QStringLiteral("NVL(VIP.PESO_CHEGADA,VIP.QUANTIDADE_CARGA)")}},
        // The cities of the service, outer-joined by their key (a CT-e without one has none).
        {"ORIGEM", {QStringLiteral("CASE WHEN CID_INI.ID_CIDADE IS NOT NULL THEN SUBSTR(CID_INI.DESCRICAO, 1, 20) ||'/'||CID_INI.UF END")}},
        {"DESTINO", {QStringLiteral("CASE WHEN CID_FIM.ID_CIDADE IS NOT NULL THEN SUBSTR(CID_FIM.DESCRICAO, 1, 20) ||'/'||CID_FIM.UF END")}},
        {"DATA_PRESTACAO_SERVICO", {QStringLiteral("CTE.DATA_PRESTACAO_SERVICO")},
         {QStringLiteral("VIP.DATA_PRESTACAO_SERVICO")}},
        // The trip-order line itself, which names the line. Not an output column.
        {"ID_CTE_VIAGEM_PEDIDO", {QStringLiteral("VIP.ID_CTE_VIAGEM_PEDIDO")}},
        // The trip's figures (synthetic statement and bonus total).
        {"PERCENTUAL_GRATIFICACAO_MEDIA", {QStringLiteral("NVL(VIA.PERCENTUAL_GRATIFICACAO_MEDIA,0)")}},
        {"FATURAMENTO_LIQUIDO", {QStringLiteral("NVL(VIA.VALOR_FATURAMENTO_LIQUIDO,0)")}},
        {"GRATIFICACAO_MEDIA", {QStringLiteral("NVL(VIA.VALOR_GRATIFICACAO_MEDIA,0)")}},
        {"VALOR_GRATIFICACAO_MEDIA", {QStringLiteral("NVL(VIA.VALOR_GRATIFICACAO_MEDIA,0)")}},
    };
    return colunas;
}

const Coluna& coluna(const QString& nome)
{
    for (const Coluna& c : colunasDaLinha())
        if (nome == QLatin1String(c.nome)) return c;
    throw std::logic_error("commission statements: no column " + nome.toStdString());
}

// The columns of a line, in the analytic statement's order (the ERP's), then the trip-order
// line's id.
const QStringList kColunasAnalitico = {
    QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_EMPRESA"), QStringLiteral("CLIENTE_CODIGO"),
    QStringLiteral("CLIENTE_NOME"), QStringLiteral("CODIGO_MOTORISTA"), QStringLiteral("EMISSAO_VIAGEM"),
    QStringLiteral("CHEGADA_VIAGEM"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_SAIDA"),
    QStringLiteral("ID_CTE_VIAGEM"), QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("PRODUTO"),
    QStringLiteral("CODIGO_VEICULO"), QStringLiteral("ID_CTE"), QStringLiteral("EXPEDIDOR"), QStringLiteral("RECEBEDOR"),
    QStringLiteral("NUMERO_PLACA"), QStringLiteral("DESCRICAO_VEICULO"), QStringLiteral("VALOR_FRETE"),
    QStringLiteral("COMISSAO_MOTORISTA"), QStringLiteral("VALOR_COMISSAO_MOTORISTA"),
    QStringLiteral("BS_CALCULO_COMISSAO_MOTORISTA"), QStringLiteral("VALOR_DEDUCAO_MOTORISTA"),
    QStringLiteral("PESO_BRUTO"), QStringLiteral("PESO_LIQUIDO"), QStringLiteral("ORIGEM"), QStringLiteral("DESTINO"),
    QStringLiteral("DATA_PRESTACAO_SERVICO"), QStringLiteral("ID_CTE_VIAGEM_PEDIDO"),
};

const QStringList kColunasSintetico = {
    QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_EMPRESA"), QStringLiteral("CLIENTE_CODIGO"),
    QStringLiteral("CLIENTE_NOME"), QStringLiteral("CODIGO_MOTORISTA"), QStringLiteral("DATA_EMISSAO"),
    QStringLiteral("DATA_SAIDA"), QStringLiteral("ID_CTE_VIAGEM"), QStringLiteral("NUMERO_DOCUMENTO"),
    QStringLiteral("CODIGO_VEICULO"), QStringLiteral("ID_CTE"), QStringLiteral("NUMERO_PLACA"),
    QStringLiteral("DESCRICAO_VEICULO"), QStringLiteral("VALOR_FRETE"), QStringLiteral("COMISSAO_MOTORISTA"),
    QStringLiteral("VALOR_COMISSAO_MOTORISTA"), QStringLiteral("BS_CALCULO_COMISSAO_MOTORISTA"),
    QStringLiteral("VALOR_DEDUCAO_MOTORISTA"), QStringLiteral("PESO_BRUTO"), QStringLiteral("PESO_LIQUIDO"),
    QStringLiteral("ORIGEM"), QStringLiteral("DESTINO"), QStringLiteral("PRODUTO"),
    QStringLiteral("PERCENTUAL_GRATIFICACAO_MEDIA"), QStringLiteral("FATURAMENTO_LIQUIDO"),
    QStringLiteral("GRATIFICACAO_MEDIA"), QStringLiteral("ID_CTE_VIAGEM_PEDIDO"),
};

const QStringList kColunasTotalGratificacao = {
    QStringLiteral("CLIENTE_CODIGO"), QStringLiteral("CODIGO_MOTORISTA"), QStringLiteral("ID_CTE_VIAGEM"),
    QStringLiteral("CODIGO_VEICULO"), QStringLiteral("VALOR_GRATIFICACAO_MEDIA"),
};

const QString kChaveDaLinha = QStringLiteral("ID_CTE_VIAGEM_PEDIDO");

// A column's text in a branch, with its alias unless the expression already ends in its name.
QStringList textoDaColuna(const QString& nome, int ramo)
{
    const Coluna& c = coluna(nome);
    QStringList texto = ramo == kRamoViagem && !c.textoViagem.isEmpty() ? c.textoViagem : c.texto;
    if (!texto.last().endsWith(QLatin1Char('.') + nome)) texto.last() += QLatin1Char(' ') + nome;
    return texto;
}

// The SELECT list of a branch.
QStringList selecao(int ramo, const QStringList& nomes)
{
    QStringList out;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        QStringList texto = textoDaColuna(nomes[i], ramo);
        texto.first().prepend(i == 0 ? QStringLiteral("                 SELECT ") : QStringLiteral("                       "));
        if (i + 1 < nomes.size()) texto.last() += QLatin1Char(',');
        out << texto;
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// FROM and WHERE of a branch.

// PMOT: each CT-e's first driver, the driver line with the lowest id of the CT-e (one per
// CT-e, as the id is the key), outer-joined by the CT-e: the driver is a column the planner
// can join and estimate, not a subquery run per line (and once more per CT-e where the driver
// join's null test reaches the CT-e scan).
const QStringList kTabelas = bloco({
    u"                  FROM KORVA_FIS.CTE                  CTE,",
    u"                       KORVA_FIS.CTE_VIAGEM           VIA,",
    u"                       KORVA_FIS.CTE_VIAGEM_PEDIDO    VIP,",
    u"                       KORVA_FIS.CTE_PEDIDO           PED,",
    u"                       KORVA_FIS.EMPRESA              EMP,",
    u"                       KORVA_FIS.CTE_VEICULO          VEI,",
    u"                       KORVA_FRO.EQUIPAMENTO          EQP,",
    u"                       KORVA_VEN.ENTIDADE             ENT_EMI,",
    u"                       KORVA_VEN.ENTIDADE             ENT_CLI,",
    u"                       KORVA_FIN.CIDADE               CID_INI,",
    u"                       KORVA_FIN.CIDADE               CID_FIM,",
    u"                       (SELECT M.ID_CTE, M.CODIGO_MOTORISTA",
    u"                          FROM KORVA_FIS.CTE_MOTORISTA M",
    u"                         WHERE NOT EXISTS (SELECT 1",
    u"                                             FROM KORVA_FIS.CTE_MOTORISTA M2",
    u"                                            WHERE M2.ID_CTE = M.ID_CTE",
    u"                                              AND M2.ID_CTE_MOTORISTA < M.ID_CTE_MOTORISTA)) PMOT",
});

// The trip-order lines and their trip, the CT-e's chosen vehicle (rolling type '03' first)
// with the vehicle filter, the company, the client, the cities and the first driver. The
// client is the one party the payer role names (sender 0, dispatcher 1, receiver 2, addressee
// 3, else the payer), joined by that party's key: one lookup per line instead of the five
// parties joined to choose among them afterwards. Every
// table but the trip-order lines is joined by its key or keeps one row per CT-e, so a branch
// gives each trip-order line once. (The CT-e's receivables are not joined: they added nothing
// but a copy of each line per receivable, which a grouping then had to merge again; the
// freight reads their sum by the CT-e.)
//
// The CT-e's vehicle is the first of its vehicle lines: a tractor (rolling type '03') before
// any other, and among lines of the same kind the one entered first (lowest id). It is
// written as "no line of the CT-e comes before this one", which the server runs as an
// anti-join over the CT-e's own lines (an index probe per CT-e) instead of a subquery run per
// CT-e against every vehicle line of the table.
const QStringList kJuncoes = bloco({
    u"                 WHERE CTE.ID_CTE                     = VIP.ID_CTE(+)",
    u"                   AND VIA.ID_CTE_VIAGEM(+)           = VIP.ID_CTE_VIAGEM",
    u"                   AND VIP.ID_CTE_PEDIDO              = PED.ID_CTE_PEDIDO(+)",
    u"                   AND VEI.ID_CTE                     = CTE.ID_CTE",
    u"                   AND NOT EXISTS (SELECT 1",
    u"                                     FROM KORVA_FIS.CTE_VEICULO V2,",
    u"                                          KORVA_FRO.EQUIPAMENTO E2",
    u"                                    WHERE V2.ID_CTE             = VEI.ID_CTE",
    u"                                      AND V2.CODIGO_EQUIPAMENTO = E2.CODIGO_EQUIPAMENTO",
    u"                                      AND (DECODE(E2.TIPO_RODADO, '03', 0, 1) < DECODE(EQP.TIPO_RODADO, '03', 0, 1)",
    u"                                           OR (DECODE(E2.TIPO_RODADO, '03', 0, 1) = DECODE(EQP.TIPO_RODADO, '03', 0, 1)",
    u"                                               AND V2.ID_CTE_VEICULO < VEI.ID_CTE_VEICULO)))",
    u"                   AND VEI.CODIGO_EQUIPAMENTO         = EQP.CODIGO_EQUIPAMENTO",
    u"                   AND EQP.CODIGO_EQUIPAMENTO         = DECODE(:CODIGO_VEICULO, 0, EQP.CODIGO_EQUIPAMENTO, :CODIGO_VEICULO)",
    u"                   AND CTE.CODIGO_EMPRESA             = EMP.CODIGO_EMPRESA(+)",
    u"                   AND ENT_CLI.ID_ENTIDADE(+)         = DECODE(CTE.TOMADOR_PAPEL, 0, CTE.REMETENTE_ID_ENTIDADE, 1, CTE.EXPEDIDOR_ID_ENTIDADE, 2, CTE.RECEBEDOR_ID_ENTIDADE, 3, CTE.DESTINATARIO_ID_ENTIDADE, CTE.TOMADOR_ID_ENTIDADE)",
    u"                   AND CTE.EMITENTE_ID_ENTIDADE       = ENT_EMI.ID_ENTIDADE(+)",
    u"                   AND CTE.ID_CIDADE_INICIO_PRESTACAO = CID_INI.ID_CIDADE(+)",
    u"                   AND CTE.ID_CIDADE_FIM_PRESTACAO    = CID_FIM.ID_CIDADE(+)",
    u"                   AND CTE.ID_CTE                     = PMOT.ID_CTE(+)",
    u"                   AND NOT EXISTS (SELECT 1",
    u"                                     FROM KORVA_FIS.CTE CTSUB",
    u"                                    WHERE CTE.ID_CTE = CTSUB.ID_CTE_SUBSTITUIDO",
    u"                                      AND CTE.ID_CTE_VIAGEM = CTSUB.ID_CTE_VIAGEM)",
});

const QString kViagemComComissao = QStringLiteral("                   AND VIA.COMISSAO_MOTORISTA > 0");
const QString kViagemComGratificacao = QStringLiteral("                   AND VIA.VALOR_GRATIFICACAO_MEDIA > 0");

// Not cancelled, a closed trip, and the company, trip and CT-e chosen in the window.
const QStringList kFiltrosDaJanela = bloco({
    u"                   AND CTE.SITUACAO <> 'C'",
    u"                   AND VIA.SITUACAO = 'F'",
    u"                   AND CTE.CODIGO_EMPRESA         = DECODE(:CODIGO_EMPRESA, 0, CTE.CODIGO_EMPRESA, :CODIGO_EMPRESA)",
    u"                   AND NVL(VIA.ID_CTE_VIAGEM,0)   = DECODE(:ID_CTE_VIAGEM, 0, NVL(VIA.ID_CTE_VIAGEM,0), :ID_CTE_VIAGEM)",
    u"                   AND NVL(CTE.ID_CTE, 0)         = DECODE(:ID_CTE, 0, NVL(CTE.ID_CTE,0), :ID_CTE)",
});

const QStringList kFiltroData[] = {
    bloco({
        u"                   AND ((:FILTRO_DATA_CTE = 0 AND :FILTRO_DATA_EMISSAO = 0 AND CTE.DATA_EMISSAO             BETWEEN :DATA_INICIO AND :DATA_FIM )OR",
        u"                        (:FILTRO_DATA_CTE = 0 AND :FILTRO_DATA_EMISSAO = 1 AND CTE.DATA_SAIDA               BETWEEN :DATA_INICIO AND :DATA_FIM )OR",
        u"                        (:FILTRO_DATA_CTE = 0 AND :FILTRO_DATA_EMISSAO = 2 AND CTE.DATA_PRESTACAO_SERVICO   BETWEEN :DATA_INICIO AND :DATA_FIM )OR",
        u"                        (:FILTRO_DATA_CTE = 0 AND :FILTRO_DATA_EMISSAO = 3 AND VIA.DATA_RETORNO             BETWEEN :DATA_INICIO AND :DATA_FIM ))",
    }),
    bloco({
        u"                   AND ((:FILTRO_DATA_CTE = 1 AND :FILTRO_DATA_EMISSAO = 0 AND VIA.DATA_EMISSAO             BETWEEN :DATA_INICIO AND :DATA_FIM )OR",
        u"                        (:FILTRO_DATA_CTE = 1 AND :FILTRO_DATA_EMISSAO = 1 AND VIA.DATA_SAIDA               BETWEEN :DATA_INICIO AND :DATA_FIM )OR",
        u"                        (:FILTRO_DATA_CTE = 1 AND :FILTRO_DATA_EMISSAO = 2 AND VIP.DATA_PRESTACAO_SERVICO   BETWEEN :DATA_INICIO AND :DATA_FIM )OR",
        u"                        (:FILTRO_DATA_CTE = 1 AND :FILTRO_DATA_EMISSAO = 3 AND VIA.DATA_RETORNO             BETWEEN :DATA_INICIO AND :DATA_FIM ))",
    }),
};

const QString kUniao = QStringLiteral("          UNION ALL");

QStringList fromWhere(int ramo, FiltroViagem viagem)
{
    return QStringList() << kTabelas << kJuncoes
                         << (viagem == FiltroViagem::Gratificacao ? kViagemComGratificacao : kViagemComComissao)
                         << kFiltrosDaJanela << kFiltroData[ramo];
}

// Both branches with the given columns, joined by UNION ALL.
QStringList ramos(const QStringList& colunas, FiltroViagem viagem)
{
    return QStringList() << selecao(kRamoCte, colunas) << fromWhere(kRamoCte, viagem) << kUniao
                         << selecao(kRamoViagem, colunas) << fromWhere(kRamoViagem, viagem);
}

// ---------------------------------------------------------------------------------------
// The driver level: the lines joined to the driver (by its key). The branches give each
// trip-order line once, so there are no copies to merge: no grouping, which would sort every
// wide line on all its columns.

const QStringList kMotorista = bloco({
    u"                   T.CODIGO_MOTORISTA || ' - ' || FUN.NOME NOME_MOTORISTA,",
    u"                   FUN.CNH,",
    u"                   FUN.DATA_VALIDADE_CNH",
});

const QStringList kJuncaoMotorista = bloco({
    u"                   ) T,",
    u"                     KORVA_RH.FUNCIONARIO           FUN",
    u"               WHERE T.CODIGO_MOTORISTA = FUN.CODIGO_FUNCIONARIO",
});

QStringList nivelMotorista(const QStringList& colunas)
{
    QStringList out;
    bool primeira = true;
    for (const QString& c : colunas) {
        if (c == kChaveDaLinha) continue;
        out << (primeira ? QStringLiteral("            SELECT T.") : QStringLiteral("                   T.")) + c + QLatin1Char(',');
        primeira = false;
    }
    out << kMotorista << QStringLiteral("              FROM(") << ramos(colunas, FiltroViagem::Comissao) << kJuncaoMotorista;
    return out;
}

// ---------------------------------------------------------------------------------------
// The description level: the filter descriptions of the report's header and the client and
// driver filters.

const QStringList kDescricaoPeriodoAteVeiculo = bloco({
    u"             CASE",
    u"               WHEN :FILTRO_DATA_EMISSAO = 0 THEN",
    u"                 TO_CHAR(:DATA_INICIO, 'DD/MM/YYYY')||' à '||TO_CHAR(:DATA_FIM, 'DD/MM/YYYY') || ' - Por Emissão'",
    u"               WHEN :FILTRO_DATA_EMISSAO = 1 THEN",
    u"                 TO_CHAR(:DATA_INICIO, 'DD/MM/YYYY')||' à '||TO_CHAR(:DATA_FIM, 'DD/MM/YYYY') || ' - Por Saída'",
    u"               WHEN :FILTRO_DATA_EMISSAO = 2 THEN",
    u"                 TO_CHAR(:DATA_INICIO, 'DD/MM/YYYY')||' à '||TO_CHAR(:DATA_FIM, 'DD/MM/YYYY') || ' - Por Prestação Serviço'",
    u"               ELSE",
    u"                 TO_CHAR(:DATA_INICIO, 'DD/MM/YYYY')||' à '||TO_CHAR(:DATA_FIM, 'DD/MM/YYYY') || ' - Por Retorno'",
    u"               END  DESC_PERIODO,",
    u"               DECODE(:CODIGO_EMPRESA,   0, '0 - Todas', TRIM(TO_CHAR(TMP.CODIGO_EMPRESA,'09'))||' - '||TMP.RAZAO_EMPRESA) DESC_EMPRESA,",
    u"               DECODE(:CODIGO_CLIENTE,   0, '0 - Todos', TMP.CLIENTE_CODIGO||' - '||TMP.CLIENTE_NOME)                      DESC_CLIENTE,",
    u"               DECODE(:CODIGO_MOTORISTA, 0, '0 - Todos', TMP.CODIGO_MOTORISTA||' - '||TMP.NOME_MOTORISTA)                  DESC_MOTORISTA,",
    u"               DECODE(:CODIGO_VEICULO, 0, '0 - Todos', TMP.DESCRICAO_VEICULO) DESC_VEICULO,",
});

// The analytic statement writes "TODOS" in capitals here, the synthetic one does not.
const QStringList kDescricaoCteViagem[] = {
    bloco({
        u"               DECODE(:ID_CTE, 0, '0 - TODOS', TMP.ID_CTE) DESC_CTE,",
        u"               DECODE(:ID_CTE_VIAGEM, 0, '0 - TODOS', TMP.ID_CTE_VIAGEM || ' - ' || TMP.NOME_MOTORISTA) DESC_CTE_VIAGEM,",
    }),
    bloco({
        u"               DECODE(:ID_CTE, 0, '0 - Todos', TMP.ID_CTE) DESC_CTE,",
        u"               DECODE(:ID_CTE_VIAGEM, 0, '0 - Todos', TMP.ID_CTE_VIAGEM || ' - ' || TMP.NOME_MOTORISTA) DESC_CTE_VIAGEM,",
    }),
};

const QString kUsuario = QStringLiteral("               TRIM(USER) USUARIO");

const QStringList kFiltrosClienteMotorista = bloco({
    u"         WHERE TMP.CLIENTE_CODIGO          = DECODE(:CODIGO_CLIENTE, 0, TMP.CLIENTE_CODIGO, :CODIGO_CLIENTE)",
    u"           AND TMP.CODIGO_MOTORISTA        = DECODE(:CODIGO_MOTORISTA, 0, TMP.CODIGO_MOTORISTA, :CODIGO_MOTORISTA)",
});

const QString kFiltroCteDescricoes = QStringLiteral(
    "           AND TMP.ID_CTE                  = DECODE(:ID_CTE, 0, TMP.ID_CTE, :ID_CTE)");

// SELECT TMP.* with the descriptions, over the driver level, with the client and driver
// filters (and in the analytic statement the CT-e filter again).
QStringList nivelDescricoes(ModoRelatorio modo, const QStringList& colunas)
{
    QStringList out;
    out << kDescricaoPeriodoAteVeiculo << kDescricaoCteViagem[modo] << kUsuario << QStringLiteral("          FROM(")
        << nivelMotorista(colunas) << QStringLiteral("             )TMP") << kFiltrosClienteMotorista;
    if (modo == Analitico) out << kFiltroCteDescricoes;
    return out;
}

// ---------------------------------------------------------------------------------------
// The analytic statement's top: the driver's totals and percentage over the lines listed.

const QStringList kTotaisMotorista = bloco({
    u"             ROUND(SUM(TMP.VALOR_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) TOTAL_COMISSAO_MOTORISTA,",
    u"             ROUND(SUM(TMP.BS_CALCULO_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) TOTAL_BS_COMIS_MOTORISTA,",
    u"             ROUND(SUM(TMP.VALOR_DEDUCAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) TOTAL_DEDUCAO_MOTORISTA,",
    u"             CASE WHEN ROUND(SUM(TMP.BS_CALCULO_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) > 0 THEN",
    u"                       ROUND(((ROUND(SUM(TMP.VALOR_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) / ROUND(SUM(TMP.BS_CALCULO_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2)) * 100), 2)",
    u"                  ELSE 0 END PERCENTUAL_COMISSAO_MOTORISTA,",
});

// Lines of one CT-e with the same date come with the one carrying the CT-e's money first.
const QStringList kOrdemAnalitico = bloco({
    u"          ORDER BY TMP2.NOME_MOTORISTA,",
    u"                   TMP2.CODIGO_MOTORISTA,",
    u"                   TMP2.ID_CTE_VIAGEM,",
    u"                   TMP2.DATA_PRESTACAO_SERVICO,",
    u"                   TMP2.NUMERO_DOCUMENTO,",
    u"                   TMP2.VALOR_COMISSAO_MOTORISTA DESC",
});

// ---------------------------------------------------------------------------------------
// The synthetic statement's two sum levels.

const QString kDescricoesAgrupadas = QStringLiteral(
    "TMP2.DESC_PERIODO, TMP2.DESC_EMPRESA, TMP2.DESC_CLIENTE, TMP2.DESC_MOTORISTA, "
    "TMP2.DESC_CTE, TMP2.DESC_CTE_VIAGEM, TMP2.DESC_VEICULO");

} // namespace

QStringList textoRelatorioFaturamento()
{
    QStringList s;
    s << QStringLiteral("SELECT TMP2.*") << QStringLiteral("  FROM(") << QStringLiteral("        SELECT TMP.*,")
      << kTotaisMotorista << nivelDescricoes(Analitico, kColunasAnalitico) << QStringLiteral("          ) TMP2")
      << kOrdemAnalitico;
    return s;
}

QStringList textoRelatorioSintetico()
{
    QString descricoes3 = kDescricoesAgrupadas;
    descricoes3.replace(QStringLiteral("TMP2."), QStringLiteral("TMP3."));
    QStringList s;
    s << QStringLiteral("SELECT TMP3.CODIGO_EMPRESA,")
      << QStringLiteral("       TMP3.CODIGO_MOTORISTA,")
      << QStringLiteral("       TMP3.DESC_PERIODO,")
      << QStringLiteral("       TMP3.DESC_EMPRESA,")
      << QStringLiteral("       TMP3.DESC_CLIENTE,")
      << QStringLiteral("       TMP3.DESC_MOTORISTA,")
      << QStringLiteral("       TMP3.DESC_CTE,")
      << QStringLiteral("       TMP3.DESC_CTE_VIAGEM,")
      << QStringLiteral("       TMP3.USUARIO,")
      << QStringLiteral("       TMP3.DESC_VEICULO,")
      << QStringLiteral("       TMP3.NOME_MOTORISTA,")
      << QStringLiteral("       SUM(TMP3.QTD_VIAGENS) QTD_VIAGEM,")
      << QStringLiteral("       SUM(TMP3.VALOR_FRETE) TOTAL_FRETE,")
      << QStringLiteral("       SUM(TMP3.VALOR_COMISSAO_MOTORISTA) TOTAL_COMISSAO,")
      << QStringLiteral("       SUM(TMP3.BS_CALCULO_COMISSAO_MOTORISTA) BASE_COMISSAO_MOTORISTA,")
      << QStringLiteral("       SUM(TMP3.VALOR_DEDUCAO_MOTORISTA) TOTAL_DEDUCAO_MOTORISTA,")
      << QStringLiteral("       SUM(TMP3.FATURAMENTO_LIQUIDO) FATURAMENTO_LIQUIDO,")
      << QStringLiteral("       SUM(TMP3.GRATIFICACAO_MEDIA) GRATIFICACAO_MEDIA")
      << QStringLiteral("  FROM(")
      // Level 1: one group per trip of the driver, so that a trip's net billing and average
      // bonus enter once however many CT-e lines it has, and the trip counts once (lines
      // without a trip count none).
      << QStringLiteral("        SELECT TMP2.CODIGO_EMPRESA,")
      << QStringLiteral("               TMP2.CODIGO_MOTORISTA,")
      << QStringLiteral("               ") + kDescricoesAgrupadas + QStringLiteral(",")
      << QStringLiteral("               TMP2.USUARIO,")
      << QStringLiteral("               TMP2.NOME_MOTORISTA,")
      << QStringLiteral("               COUNT(DISTINCT TMP2.ID_CTE_VIAGEM) QTD_VIAGENS,")
      << QStringLiteral("               SUM(TMP2.VALOR_FRETE) VALOR_FRETE,")
      << QStringLiteral("               SUM(TMP2.VALOR_COMISSAO_MOTORISTA) VALOR_COMISSAO_MOTORISTA,")
      << QStringLiteral("               SUM(TMP2.BS_CALCULO_COMISSAO_MOTORISTA) BS_CALCULO_COMISSAO_MOTORISTA,")
      << QStringLiteral("               SUM(TMP2.VALOR_DEDUCAO_MOTORISTA) VALOR_DEDUCAO_MOTORISTA,")
      << QStringLiteral("               TMP2.FATURAMENTO_LIQUIDO,")
      << QStringLiteral("               TMP2.GRATIFICACAO_MEDIA")
      << QStringLiteral("          FROM(")
      << QStringLiteral("        SELECT TMP.*,")
      << nivelDescricoes(Sintetico, kColunasSintetico)
      << QStringLiteral("               ) TMP2")
      << QStringLiteral("         GROUP BY TMP2.CODIGO_EMPRESA,")
      << QStringLiteral("                  TMP2.CODIGO_MOTORISTA,")
      << QStringLiteral("                  ") + kDescricoesAgrupadas + QStringLiteral(",")
      << QStringLiteral("                  TMP2.USUARIO,")
      << QStringLiteral("                  TMP2.NOME_MOTORISTA,")
      << QStringLiteral("                  TMP2.ID_CTE_VIAGEM,")
      << QStringLiteral("                  TMP2.FATURAMENTO_LIQUIDO,")
      << QStringLiteral("                  TMP2.GRATIFICACAO_MEDIA")
      << QStringLiteral("       ) TMP3")
      << QStringLiteral(" GROUP BY TMP3.CODIGO_EMPRESA,")
      << QStringLiteral("          ") + descricoes3 + QStringLiteral(",")
      << QStringLiteral("          TMP3.CODIGO_MOTORISTA,")
      << QStringLiteral("          TMP3.USUARIO,")
      << QStringLiteral("          TMP3.NOME_MOTORISTA")
      << QStringLiteral(" ORDER BY TMP3.NOME_MOTORISTA");
    return s;
}

QStringList textoTotalGratificacao()
{
    // Each trip's bonus once per driver: the lines are grouped by driver, trip and bonus
    // before the sum.
    QStringList s;
    s << QStringLiteral("SELECT SUM(TMP2.VALOR_GRATIFICACAO_MEDIA) VALOR_GRATIFICACAO")
      << QStringLiteral("  FROM(")
      << QStringLiteral("        SELECT TMP.CODIGO_MOTORISTA,")
      << QStringLiteral("               TMP.ID_CTE_VIAGEM,")
      << QStringLiteral("               TMP.VALOR_GRATIFICACAO_MEDIA")
      << QStringLiteral("          FROM(")
      << QStringLiteral("            SELECT T.*")
      << QStringLiteral("              FROM(")
      << ramos(kColunasTotalGratificacao, FiltroViagem::Gratificacao)
      << kJuncaoMotorista
      << QStringLiteral("             )TMP")
      << kFiltrosClienteMotorista
      << QStringLiteral("         GROUP BY TMP.CODIGO_MOTORISTA,")
      << QStringLiteral("                  TMP.ID_CTE_VIAGEM,")
      << QStringLiteral("                  TMP.VALOR_GRATIFICACAO_MEDIA")
      << QStringLiteral("       ) TMP2");
    return s;
}

QStringList textoGratificacao()
{
    return {
        QStringLiteral("select percentual_consumo"),
        QStringLiteral("    ,  percentual_gratificacao_media"),
        QStringLiteral("    ,  valor_faturamento_liquido  faturamento_liquido"),
        QStringLiteral("    ,  nvl(valor_gratificacao_media,0) gratificacao"),
        QStringLiteral("    ,  id_cte_viagem"),
        QStringLiteral(" from korva_fis.cte_viagem"),
        QStringLiteral("where valor_gratificacao_media >0"),
        QStringLiteral("  and id_cte_viagem = :id_cte_viagem"),
    };
}

QStringList textoGratificacaoViagens()
{
    QStringList s = textoGratificacao();
    s.last() = QStringLiteral("  and id_cte_viagem = ANY(:ids_cte_viagem)");
    return s;
}

namespace partes {

QStringList colunaDaLinha(const QString& nome, int ramo)
{
    return textoDaColuna(nome, ramo);
}

QStringList fromWhereDoRamo(int ramo, FiltroViagem viagem)
{
    return fromWhere(ramo, viagem);
}

QStringList filtrosClienteMotorista()
{
    return kFiltrosClienteMotorista;
}

QStringList juncaoMotorista()
{
    return kJuncaoMotorista;
}

} // namespace partes

void vinculaFiltros(db::Query& q, const FiltrosComissao& f)
{
    q.close();
    q.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(f.empresa);
    q.param(QStringLiteral("DATA_INICIO")).setDate(f.dataInicio);
    // Document and trip dates carry the time of day: the period's last day counts up to
    // its last second, or a CT-e issued on the afternoon of the 31st would fall in no
    // monthly report. The printed period still shows the day alone.
    q.param(QStringLiteral("DATA_FIM")).setDateTime(QDateTime(f.dataFim, QTime(23, 59, 59)));
    q.param(QStringLiteral("CODIGO_CLIENTE")).setFloat(f.cliente);
    q.param(QStringLiteral("CODIGO_MOTORISTA")).setFloat(f.motorista);
    q.param(QStringLiteral("CODIGO_VEICULO")).setFloat(f.veiculo);
    q.param(QStringLiteral("ID_CTE")).setFloat(f.cte);
    q.param(QStringLiteral("ID_CTE_VIAGEM")).setFloat(f.viagem);
    q.param(QStringLiteral("FILTRO_DATA_EMISSAO")).setFloat(f.filtroData);
    q.param(QStringLiteral("FILTRO_DATA_CTE")).setFloat(f.filtroDocumento);
}

void vinculaViagem(db::Query& gratificacao, const db::Query& relatorio)
{
    gratificacao.close();
    const db::Field* viagem = relatorio.findField(QStringLiteral("ID_CTE_VIAGEM"));
    gratificacao.param(QStringLiteral("id_cte_viagem")).setFloat(viagem && !viagem->isNull() ? viagem->asFloat() : 0.0);
}

} // namespace comissao
