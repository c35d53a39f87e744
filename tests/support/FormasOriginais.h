#pragma once
// The ERP's own text of the conditions that the report statements write in another form for
// the server's sake, and the statements with the ERP's text put back. The statement tests
// (hand-worked fixtures) and the scale benchmark (generated data) run both forms and compare
// their rows: the forms must give the same rows.
#include "platform/db/Query.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

// A block of lines of a statement and the ERP's text it stands for.
struct FormaOriginal {
    const char* nome;
    QStringList atual;
    QStringList original;
};

// The CT-e's vehicle: the ERP numbers the CT-e's vehicle lines, tractors (rolling type '03')
// first, and takes number 1, in a subquery run per CT-e; the statements keep the same line
// with "no line of the CT-e comes before it". (The spacing differs between the reports; the
// lines are compared without regard to it.)
inline const FormaOriginal& veiculoDoCte()
{
    static const FormaOriginal forma = {
        "vehicle of the CT-e",
        {
            QStringLiteral("AND VEI.ID_CTE = CTE.ID_CTE"),
            QStringLiteral("AND NOT EXISTS (SELECT 1"),
            QStringLiteral("FROM KORVA_FIS.CTE_VEICULO V2,"),
            QStringLiteral("KORVA_FRO.EQUIPAMENTO E2"),
            QStringLiteral("WHERE V2.ID_CTE = VEI.ID_CTE"),
            QStringLiteral("AND V2.CODIGO_EQUIPAMENTO = E2.CODIGO_EQUIPAMENTO"),
            QStringLiteral("AND (DECODE(E2.TIPO_RODADO, '03', 0, 1) < DECODE(EQP.TIPO_RODADO, '03', 0, 1)"),
            QStringLiteral("OR (DECODE(E2.TIPO_RODADO, '03', 0, 1) = DECODE(EQP.TIPO_RODADO, '03', 0, 1)"),
            QStringLiteral("AND V2.ID_CTE_VEICULO < VEI.ID_CTE_VEICULO)))"),
        },
        {
            QStringLiteral("AND VEI.ID_CTE_VEICULO = ( SELECT TMP.ID_CTE_VEICULO"),
            QStringLiteral("FROM("),
            QStringLiteral("SELECT V2.ID_CTE, V2.ID_CTE_VEICULO, ROW_NUMBER() OVER (PARTITION BY V2.ID_CTE ORDER BY DECODE(E2.TIPO_RODADO, '03', 0, 1)) LINHA"),
            QStringLiteral("FROM KORVA_FIS.CTE_VEICULO V2,"),
            QStringLiteral("KORVA_FRO.EQUIPAMENTO E2"),
            QStringLiteral("WHERE V2.CODIGO_EQUIPAMENTO = E2.CODIGO_EQUIPAMENTO"),
            QStringLiteral("GROUP BY V2.ID_CTE, V2.ID_CTE_VEICULO, DECODE(E2.TIPO_RODADO, '03', 0, 1)"),
            QStringLiteral("ORDER BY V2.ID_CTE, DECODE(E2.TIPO_RODADO, '03', 0, 1)"),
            QStringLiteral(") TMP"),
            QStringLiteral("WHERE TMP.ID_CTE = CTE.ID_CTE"),
            QStringLiteral("AND LINHA = 1"),
            QStringLiteral(")"),
        },
    };
    return forma;
}

// The cities of the service: the ERP reads each with a subquery per line; the statements
// outer-join the city by its key. The tables and joins go as well.
inline const FormaOriginal& origem()
{
    static const FormaOriginal forma = {
        "origin city",
        {QStringLiteral("CASE WHEN CID_INI.ID_CIDADE IS NOT NULL THEN SUBSTR(CID_INI.DESCRICAO, 1, 20) ||'/'||CID_INI.UF END ORIGEM,")},
        {
            QStringLiteral("(SELECT SUBSTR(I.DESCRICAO, 1, 20) ||'/'||I.UF FROM KORVA_FIN.CIDADE I"),
            QStringLiteral("WHERE I.ID_CIDADE = CTE.ID_CIDADE_INICIO_PRESTACAO) ORIGEM,"),
        },
    };
    return forma;
}

inline const FormaOriginal& destino()
{
    static const FormaOriginal forma = {
        "destination city",
        {QStringLiteral("CASE WHEN CID_FIM.ID_CIDADE IS NOT NULL THEN SUBSTR(CID_FIM.DESCRICAO, 1, 20) ||'/'||CID_FIM.UF END DESTINO,")},
        {
            QStringLiteral("(SELECT SUBSTR(D.DESCRICAO, 1, 20) ||'/'||D.UF FROM KORVA_FIN.CIDADE D"),
            QStringLiteral("WHERE D.ID_CIDADE = CTE.ID_CIDADE_FIM_PRESTACAO) DESTINO,"),
        },
    };
    return forma;
}

// The CT-e's first driver: the ERP reads it with a subquery per line (the driver line of the
// CT-e whose id is the CT-e's lowest); the statements outer-join the CT-e's first driver
// line (PMOT).
inline const FormaOriginal& primeiroMotorista()
{
    static const FormaOriginal forma = {
        "first driver",
        {QStringLiteral("PMOT.CODIGO_MOTORISTA,")},
        {
            QStringLiteral("(SELECT M.CODIGO_MOTORISTA"),
            QStringLiteral("FROM KORVA_FIS.CTE_MOTORISTA M"),
            QStringLiteral("WHERE M.ID_CTE = CTE.ID_CTE"),
            QStringLiteral("AND M.ID_CTE_MOTORISTA = (SELECT MIN(M2.ID_CTE_MOTORISTA)"),
            QStringLiteral("FROM KORVA_FIS.CTE_MOTORISTA M2"),
            QStringLiteral("WHERE M2.ID_CTE = M.ID_CTE)) CODIGO_MOTORISTA,"),
        },
    };
    return forma;
}

// The equipment's description: the ERP calls the server function per line; the statements
// read the joined equipment row's own column.
inline const FormaOriginal& descricaoDoVeiculo()
{
    static const FormaOriginal forma = {
        "description of the vehicle",
        {QStringLiteral("EQP.CODIGO_EQUIPAMENTO||' - '||EQP.DESCRICAO DESCRICAO_VEICULO,")},
        {QStringLiteral("EQP.CODIGO_EQUIPAMENTO||' - '||KORVA_FRO.DESCRICAO_EQUIPAMENTO(EQP.CODIGO_EQUIPAMENTO) DESCRICAO_VEICULO,")},
    };
    return forma;
}

// The CT-e's receivables: the ERP outer-joins them (a copy of each line per receivable,
// merged again by the driver level's grouping); the statements do not join them.
inline const FormaOriginal& tabelaTitulos()
{
    static const FormaOriginal forma = {
        "table of the receivables",
        {QStringLiteral("FROM KORVA_FIS.CTE CTE,"), QStringLiteral("KORVA_FIS.CTE_VIAGEM VIA,")},
        {QStringLiteral("FROM KORVA_FIS.CTE CTE,"), QStringLiteral("KORVA_FIS.CTE_TITULO_RECEBER CTR,"),
         QStringLiteral("KORVA_FIS.CTE_VIAGEM VIA,")},
    };
    return forma;
}

inline const FormaOriginal& juncaoTitulos()
{
    static const FormaOriginal forma = {
        "join of the receivables",
        {QStringLiteral("WHERE CTE.ID_CTE = VIP.ID_CTE(+)")},
        {QStringLiteral("WHERE CTE.ID_CTE = CTR.ID_CTE(+)"), QStringLiteral("AND CTE.ID_CTE = VIP.ID_CTE(+)")},
    };
    return forma;
}

// The client: the ERP joins the CT-e's five parties and chooses the code and name by the
// payer role; the statements join the one party the role names (ENT_CLI).
inline const FormaOriginal& codigoDoCliente()
{
    static const FormaOriginal forma = {
        "client code",
        {QStringLiteral("NVL(ENT_CLI.CODIGO_ENTIDADE,0) CLIENTE_CODIGO,")},
        {QStringLiteral("NVL(DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.CODIGO_ENTIDADE, 1, ENT_EXP.CODIGO_ENTIDADE,2,ENT_REC.CODIGO_ENTIDADE, 3,ENT_DES.CODIGO_ENTIDADE, ENT_TOM.CODIGO_ENTIDADE),0) CLIENTE_CODIGO,")},
    };
    return forma;
}

// The same as the first column of a SELECT (bonus total).
inline const FormaOriginal& codigoDoClientePrimeiro()
{
    static const FormaOriginal forma = {
        "client code, first column",
        {QStringLiteral("SELECT NVL(ENT_CLI.CODIGO_ENTIDADE,0) CLIENTE_CODIGO,")},
        {QStringLiteral("SELECT NVL(DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.CODIGO_ENTIDADE, 1, ENT_EXP.CODIGO_ENTIDADE,2,ENT_REC.CODIGO_ENTIDADE, 3,ENT_DES.CODIGO_ENTIDADE, ENT_TOM.CODIGO_ENTIDADE),0) CLIENTE_CODIGO,")},
    };
    return forma;
}

inline const FormaOriginal& nomeDoCliente()
{
    static const FormaOriginal forma = {
        "client name",
        {QStringLiteral("ENT_CLI.NOME CLIENTE_NOME,")},
        {QStringLiteral("DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.NOME, 1, ENT_EXP.NOME,2,ENT_REC.NOME, 3,ENT_DES.NOME, ENT_TOM.NOME) CLIENTE_NOME,")},
    };
    return forma;
}

inline const FormaOriginal& juncaoCliente()
{
    static const FormaOriginal forma = {
        "join of the client",
        {QStringLiteral("AND ENT_CLI.ID_ENTIDADE(+) = DECODE(CTE.TOMADOR_PAPEL, 0, CTE.REMETENTE_ID_ENTIDADE, 1, CTE.EXPEDIDOR_ID_ENTIDADE, 2, CTE.RECEBEDOR_ID_ENTIDADE, 3, CTE.DESTINATARIO_ID_ENTIDADE, CTE.TOMADOR_ID_ENTIDADE)")},
        {
            QStringLiteral("AND CTE.REMETENTE_ID_ENTIDADE = ENT_REM.ID_ENTIDADE(+)"),
            QStringLiteral("AND CTE.TOMADOR_ID_ENTIDADE = ENT_TOM.ID_ENTIDADE(+)"),
            QStringLiteral("AND CTE.DESTINATARIO_ID_ENTIDADE = ENT_DES.ID_ENTIDADE(+)"),
            QStringLiteral("AND CTE.RECEBEDOR_ID_ENTIDADE = ENT_REC.ID_ENTIDADE(+)"),
            QStringLiteral("AND CTE.EXPEDIDOR_ID_ENTIDADE = ENT_EXP.ID_ENTIDADE(+)"),
        },
    };
    return forma;
}

// The tables and joins the forms above add or take away (client, cities, first driver).
inline const FormaOriginal& tabelasAcrescentadas()
{
    static const FormaOriginal forma = {
        "tables of the client, the cities and the first driver",
        {
            QStringLiteral("KORVA_VEN.ENTIDADE ENT_CLI,"),
            QStringLiteral("KORVA_FIN.CIDADE CID_INI,"),
            QStringLiteral("KORVA_FIN.CIDADE CID_FIM,"),
            QStringLiteral("(SELECT M.ID_CTE, M.CODIGO_MOTORISTA"),
            QStringLiteral("FROM KORVA_FIS.CTE_MOTORISTA M"),
            QStringLiteral("WHERE NOT EXISTS (SELECT 1"),
            QStringLiteral("FROM KORVA_FIS.CTE_MOTORISTA M2"),
            QStringLiteral("WHERE M2.ID_CTE = M.ID_CTE"),
            QStringLiteral("AND M2.ID_CTE_MOTORISTA < M.ID_CTE_MOTORISTA)) PMOT"),
        },
        {
            QStringLiteral("KORVA_VEN.ENTIDADE ENT_REM,"),
            QStringLiteral("KORVA_VEN.ENTIDADE ENT_DES,"),
            QStringLiteral("KORVA_VEN.ENTIDADE ENT_TOM,"),
            QStringLiteral("KORVA_VEN.ENTIDADE ENT_REC,"),
            QStringLiteral("KORVA_VEN.ENTIDADE ENT_EXP"),
        },
    };
    return forma;
}

inline const FormaOriginal& juncoesAcrescentadas()
{
    static const FormaOriginal forma = {
        "joins of the cities and the first driver",
        {
            QStringLiteral("AND CTE.ID_CIDADE_INICIO_PRESTACAO = CID_INI.ID_CIDADE(+)"),
            QStringLiteral("AND CTE.ID_CIDADE_FIM_PRESTACAO = CID_FIM.ID_CIDADE(+)"),
            QStringLiteral("AND CTE.ID_CTE = PMOT.ID_CTE(+)"),
        },
        {},
    };
    return forma;
}

inline const std::vector<const FormaOriginal*>& formasOriginais()
{
    static const std::vector<const FormaOriginal*> formas = {
        &veiculoDoCte(),         &origem(),       &destino(),
        &primeiroMotorista(),    &descricaoDoVeiculo(),   &codigoDoCliente(),
        &codigoDoClientePrimeiro(), &nomeDoCliente(),   &juncaoCliente(),
        &tabelasAcrescentadas(), &juncoesAcrescentadas(), &tabelaTitulos(),
        &juncaoTitulos()};
    return formas;
}

// The statement with every block of `forma.atual` (compared line by line, spacing ignored)
// replaced by the ERP's text; `trocas` counts the blocks replaced.
inline QStringList comFormaOriginal(const QStringList& texto, const FormaOriginal& forma, int& trocas)
{
    QStringList out;
    const qsizetype n = forma.atual.size();
    for (qsizetype i = 0; i < texto.size();) {
        bool igual = i + n <= texto.size();
        for (qsizetype j = 0; igual && j < n; ++j)
            igual = texto[i + j].simplified() == forma.atual[j].simplified();
        if (igual) {
            out << forma.original;
            i += n;
            ++trocas;
        } else {
            out << texto[i++];
        }
    }
    return out;
}

// The driver level's grouping (analytic and synthetic statements): the ERP groups the lines
// joined to the driver by every column, the trip-order line's id and the driver's, to merge
// the copies that the receivables join makes; the statements, which make none, do not group.
// Put back after the driver join, from the driver level's own column list (`SELECT T.X,`
// lines up to its FROM); `trocas` counts the groupings put back.
inline QStringList comAgrupamentoDoMotorista(const QStringList& texto, int& trocas)
{
    static const QRegularExpression colunaDoNivel(QStringLiteral("^(SELECT )?T\\.(\\w+),$"));
    QStringList out;
    QStringList colunas;
    bool naLista = false;
    for (const QString& linha : texto) {
        const QString l = linha.simplified();
        out << linha;
        const QRegularExpressionMatch m = colunaDoNivel.match(l);
        if (m.hasMatch() && (naLista || l.startsWith(QStringLiteral("SELECT ")))) {
            naLista = true;
            colunas << QStringLiteral("T.") + m.captured(2);
        } else if (naLista && l == QStringLiteral("FROM(")) {
            naLista = false;
        } else if (l == QStringLiteral("WHERE T.CODIGO_MOTORISTA = FUN.CODIGO_FUNCIONARIO") && !colunas.isEmpty()) {
            colunas << QStringLiteral("T.ID_CTE_VIAGEM_PEDIDO") << QStringLiteral("FUN.NOME") << QStringLiteral("FUN.CNH")
                    << QStringLiteral("FUN.DATA_VALIDADE_CNH");
            out << QStringLiteral("GROUP BY ") + colunas.join(QStringLiteral(", "));
            colunas.clear();
            ++trocas;
        }
    }
    return out;
}

// Every rewritten block put back; `trocas` counts the blocks replaced, of every kind.
inline QStringList comFormasOriginais(QStringList texto, int& trocas)
{
    for (const FormaOriginal* f : formasOriginais()) texto = comFormaOriginal(texto, *f, trocas);
    return comAgrupamentoDoMotorista(texto, trocas);
}

// Every row of an open query, each as its columns' server text ("<null>" for null) joined by
// '|', sorted: two statements give the same rows when these lists are equal.
inline QStringList linhasOrdenadas(db::Query& q)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList colunas;
        for (int i = 0; i < q.fieldCount(); ++i)
            colunas << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).rawText());
        out << colunas.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// ---------------------------------------------------------------------------------------
// The bonus report's statements (qryRelatorio, qryRelatorioSintetico): the same vehicle and
// cities written for the server, with the bonus statements' own original text. Their vehicle
// numbering already ends with the vehicle line, so the ERP's text gives one vehicle per CT-e.

inline const FormaOriginal& veiculoDoCteBonus()
{
    static const FormaOriginal forma = {
        "vehicle of the CT-e (bonus)",
        veiculoDoCte().atual,
        {
            QStringLiteral("AND VEI.ID_CTE_VEICULO = ( SELECT TMP.ID_CTE_VEICULO"),
            QStringLiteral("FROM( SELECT V2.ID_CTE, V2.ID_CTE_VEICULO, ROW_NUMBER() OVER (PARTITION BY V2.ID_CTE ORDER BY DECODE(E2.TIPO_RODADO, '03', 0, 1), V2.ID_CTE_VEICULO) LINHA"),
            QStringLiteral("FROM KORVA_FIS.CTE_VEICULO V2,"),
            QStringLiteral("KORVA_FRO.EQUIPAMENTO E2"),
            QStringLiteral("WHERE V2.CODIGO_EQUIPAMENTO = E2.CODIGO_EQUIPAMENTO"),
            QStringLiteral("GROUP BY V2.ID_CTE, V2.ID_CTE_VEICULO, DECODE(E2.TIPO_RODADO, '03', 0, 1)"),
            QStringLiteral("ORDER BY V2.ID_CTE, DECODE(E2.TIPO_RODADO, '03', 0, 1)"),
            QStringLiteral(") TMP"),
            QStringLiteral("WHERE TMP.ID_CTE = CTE.ID_CTE"),
            QStringLiteral("AND LINHA = 1"),
            QStringLiteral(")"),
        },
    };
    return forma;
}

inline const FormaOriginal& origemBonus()
{
    static const FormaOriginal forma = {
        "origin city (bonus)",
        {QStringLiteral(", CASE WHEN CID_INI.ID_CIDADE IS NOT NULL THEN SUBSTR(CID_INI.DESCRICAO, 1, 20) ||'/'||CID_INI.UF END ORIGEM")},
        {
            QStringLiteral(", (SELECT SUBSTR(I.DESCRICAO, 1, 20) ||'/'||I.UF"),
            QStringLiteral("FROM KORVA_FIN.CIDADE I"),
            QStringLiteral("WHERE I.ID_CIDADE = CTE.ID_CIDADE_INICIO_PRESTACAO"),
            QStringLiteral(") ORIGEM"),
        },
    };
    return forma;
}

inline const FormaOriginal& destinoBonus()
{
    static const FormaOriginal forma = {
        "destination city (bonus)",
        {QStringLiteral(", CASE WHEN CID_FIM.ID_CIDADE IS NOT NULL THEN SUBSTR(CID_FIM.DESCRICAO, 1, 20) ||'/'||CID_FIM.UF END DESTINO")},
        {
            QStringLiteral(", (SELECT SUBSTR(D.DESCRICAO, 1, 20) ||'/'||D.UF"),
            QStringLiteral("FROM KORVA_FIN.CIDADE D"),
            QStringLiteral("WHERE D.ID_CIDADE = CTE.ID_CIDADE_FIM_PRESTACAO"),
            QStringLiteral(") DESTINO"),
        },
    };
    return forma;
}

// The city tables and their outer joins, which the ERP's text does not have.
inline const FormaOriginal& tabelasDasCidadesBonus()
{
    static const FormaOriginal forma = {
        "tables of the cities (bonus)",
        {QStringLiteral(", KORVA_FIN.CIDADE CID_INI"), QStringLiteral(", KORVA_FIN.CIDADE CID_FIM")},
        {},
    };
    return forma;
}

inline const FormaOriginal& juncoesDasCidadesBonus()
{
    static const FormaOriginal forma = {
        "joins of the cities (bonus)",
        {
            QStringLiteral("AND CTE.ID_CIDADE_INICIO_PRESTACAO = CID_INI.ID_CIDADE(+)"),
            QStringLiteral("AND CTE.ID_CIDADE_FIM_PRESTACAO = CID_FIM.ID_CIDADE(+)"),
        },
        {},
    };
    return forma;
}

inline const std::vector<const FormaOriginal*>& formasOriginaisBonus()
{
    static const std::vector<const FormaOriginal*> formas = {&veiculoDoCteBonus(), &origemBonus(), &destinoBonus(),
                                                             &tabelasDasCidadesBonus(), &juncoesDasCidadesBonus()};
    return formas;
}

// A bonus statement with every rewritten block put back; `trocas` counts the blocks replaced.
inline QStringList comFormasOriginaisBonus(QStringList texto, int& trocas)
{
    for (const FormaOriginal* f : formasOriginaisBonus()) texto = comFormaOriginal(texto, *f, trocas);
    return texto;
}

} // namespace testsupport
