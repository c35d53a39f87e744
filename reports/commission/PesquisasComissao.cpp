/*
 * Builds the Oracle SELECT texts for the search buttons and the company list, and hands a chosen
 * lookup to the shared search window. The pesquisa functions only compose text and pair it with
 * two column numbers; nothing reaches the database until abrePesquisa passes the result on. Period
 * and code restrictions are written straight into the statement through the literal functions
 * rather than bound as parameters. Because the column numbers are positions in the SELECT list,
 * reordering columns means changing the pair at the end of the same function.
 */
#include "reports/commission/PesquisasComissao.h"

#include "lookup/C_PesquisaGlobal5.h"

#include <stdexcept>

namespace comissao {

namespace {

// The line break put between the pieces is what separates them, so a fragment needs no trailing
// space to keep its last word apart from the next keyword.
QString linhas(const QStringList& s) { return s.join(QLatin1Char('\n')); }

// The paying party of a CT-e, by its role (0 sender, 1 dispatcher, 2 receiver,
// 3 consignee, otherwise the recorded one).
const QString kTomador =
    QStringLiteral("DECODE(C.TOMADOR_PAPEL,0,REM.NOME,1,EXP.NOME,2,REC.NOME,3,DES.NOME,TOM.NOME)");

} // namespace

// Qt and Oracle spell the same layout differently: in Qt's pattern the month must be capital MM
// and day and year small. 5 March 2024 gives TO_DATE('05/03/2024', 'DD/MM/YYYY'), independent of
// the session's date format.
QString literalData(const QDate& data)
{
    // In SQL a comparison with NULL is never true, so a lookup given an invalid period limit finds
    // no rows instead of dropping the limit.
    if (!data.isValid()) return QStringLiteral("NULL");
    return QStringLiteral("TO_DATE('%1', 'DD/MM/YYYY')").arg(data.toString(QStringLiteral("dd/MM/yyyy")));
}

// An Oracle DATE carries a time of day, and a bare date means midnight. With 31/03/2024 as the
// upper limit, a row stamped 31/03/2024 14:30 would be lost; 31/03/2024 23:59:59 keeps it.
QString literalFimDoDia(const QDate& data)
{
    if (!data.isValid()) return QStringLiteral("NULL");
    return QStringLiteral("TO_DATE('%1 23:59:59', 'DD/MM/YYYY HH24:MI:SS')")
        .arg(data.toString(QStringLiteral("dd/MM/yyyy")));
}

// Format 'f' with no decimals keeps large codes out of exponent notation: by default 1234567 would
// become 1.23457e+06. A fraction is rounded, and no thousands separator is added.
QString literalInteiro(double codigo) { return QString::number(codigo, 'f', 0); }

Pesquisa pesquisaCliente()
{
    return {linhas({
                QStringLiteral("SELECT E.CODIGO_ENTIDADE \"Código\","),
                QStringLiteral("       E.NOME \"Razão Social\","),
                QStringLiteral("       E.CPF_CNPJ \"CNPJ\","),
                QStringLiteral("       E.FANTASIA \"Nome Fantasia\""),
                QStringLiteral("  FROM KORVA_VEN.ENTIDADE E"),
                QStringLiteral(" ORDER BY E.NOME"),
            }),
            1, 2};
}

// The driver comes from a ranked subquery: ROW_NUMBER restarts for each trip, and ORDEM = 1 keeps
// the line with the lowest ID_CTE_VIAGEM_MOTORISTA, so a trip with two drivers still appears once.
// Lines without a matching employee and entity drop out before the ranking. The (+) joins keep
// trips that lack an issuer, vehicle, driver or subcontractor, with those columns empty.
Pesquisa pesquisaViagem()
{
    return {linhas({
                QStringLiteral("SELECT VIA.ID_CTE_VIAGEM \"Código\","),
                QStringLiteral("       VIA.DATA_EMISSAO \"Data Emissão\","),
                QStringLiteral("       VIA.DATA_ENTREGA \"Data Entrega\","),
                QStringLiteral("       EMI.NOME \"Emitente\","),
                QStringLiteral("       VEI.NUMERO_PLACA \"Veículo\","),
                QStringLiteral("       MOT.NOME \"Motorista\","),
                QStringLiteral("       DECODE(MOT.SITUACAO, 'A', 'ATIVO', 'D', 'INATIVO') \"Situação Motorista\","),
                QStringLiteral("       SUB.NOME \"Subcontratado\","),
                QStringLiteral("       NVL((SELECT COUNT(*) FROM KORVA_FIS.CTE C"),
                QStringLiteral("             WHERE C.ID_CTE_VIAGEM = VIA.ID_CTE_VIAGEM), 0) \"Qtde CT-e\""),
                QStringLiteral("  FROM KORVA_FIS.CTE_VIAGEM VIA,"),
                QStringLiteral("       KORVA_VEN.ENTIDADE EMI,"),
                QStringLiteral("       KORVA_FRO.EQUIPAMENTO VEI,"),
                QStringLiteral("       (SELECT PRI.ID_CTE_VIAGEM, PRI.NOME, PRI.SITUACAO"),
                QStringLiteral("          FROM (SELECT VM.ID_CTE_VIAGEM, ENT.NOME, FUN.SITUACAO,"),
                QStringLiteral("                       ROW_NUMBER() OVER (PARTITION BY VM.ID_CTE_VIAGEM"),
                QStringLiteral("                                          ORDER BY VM.ID_CTE_VIAGEM, VM.ID_CTE_VIAGEM_MOTORISTA) ORDEM"),
                QStringLiteral("                  FROM KORVA_FIS.CTE_VIAGEM_MOTORISTA VM,"),
                QStringLiteral("                       KORVA_RH.FUNCIONARIO FUN,"),
                QStringLiteral("                       KORVA_VEN.ENTIDADE ENT"),
                QStringLiteral("                 WHERE VM.CODIGO_MOTORISTA = FUN.CODIGO_FUNCIONARIO"),
                QStringLiteral("                   AND FUN.ID_ENTIDADE = ENT.ID_ENTIDADE) PRI"),
                QStringLiteral("         WHERE PRI.ORDEM = 1) MOT,"),
                QStringLiteral("       KORVA_VEN.ENTIDADE SUB"),
                QStringLiteral(" WHERE VIA.SITUACAO <> 'C'"),
                QStringLiteral("   AND VIA.ID_EMITENTE = EMI.ID_ENTIDADE(+)"),
                QStringLiteral("   AND VIA.CODIGO_VEICULO = VEI.CODIGO_EQUIPAMENTO(+)"),
                QStringLiteral("   AND VIA.ID_CTE_VIAGEM = MOT.ID_CTE_VIAGEM(+)"),
                QStringLiteral("   AND VIA.ID_SUBCONTRATADO = SUB.ID_ENTIDADE(+)"),
                QStringLiteral(" ORDER BY VIA.ID_CTE_VIAGEM DESC"),
            }),
            1, 4};
}

// The kTomador expression names the aliases REM, EXP, REC, DES and TOM, so the five ENTIDADE joins
// must stay even though no other column uses them. They are outer joins because a CT-e may lack
// some of these parties; an inner join would hide it.
Pesquisa pesquisaCTe(const QDate& inicio, const QDate& fim, double empresa)
{
    QStringList s{
        QStringLiteral("SELECT C.NUMERO_DOCUMENTO \"Número\","),
        QStringLiteral("       C.SERIE \"Série\","),
        QStringLiteral("       C.ID_CTE \"Chave\","),
        QStringLiteral("       C.CHAVE_ACESSO \"Chave Acesso\","),
        QStringLiteral("       ") + kTomador + QStringLiteral(" \"Tomador\""),
        QStringLiteral("  FROM KORVA_FIS.CTE C,"),
        QStringLiteral("       KORVA_VEN.ENTIDADE REM,"),
        QStringLiteral("       KORVA_VEN.ENTIDADE DES,"),
        QStringLiteral("       KORVA_VEN.ENTIDADE TOM,"),
        QStringLiteral("       KORVA_VEN.ENTIDADE EXP,"),
        QStringLiteral("       KORVA_VEN.ENTIDADE REC"),
        QStringLiteral(" WHERE C.REMETENTE_ID_ENTIDADE    = REM.ID_ENTIDADE(+)"),
        QStringLiteral("   AND C.DESTINATARIO_ID_ENTIDADE = DES.ID_ENTIDADE(+)"),
        QStringLiteral("   AND C.TOMADOR_ID_ENTIDADE      = TOM.ID_ENTIDADE(+)"),
        QStringLiteral("   AND C.EXPEDIDOR_ID_ENTIDADE    = EXP.ID_ENTIDADE(+)"),
        QStringLiteral("   AND C.RECEBEDOR_ID_ENTIDADE    = REC.ID_ENTIDADE(+)"),
        QStringLiteral("   AND C.DATA_EMISSAO BETWEEN ") + literalData(inicio) + QStringLiteral(" AND ")
            + literalFimDoDia(fim),
    };
    // Appended while the WHERE clause is still the last part of the text; after ORDER BY it would
    // be a syntax error.
    if (empresa > 0) s << QStringLiteral("   AND C.codigo_empresa = ") + literalInteiro(empresa);
    s << QStringLiteral(" ORDER BY C.ID_CTE DESC");
    // Column 3 is ID_CTE, the value handed back, while the search starts on the document number in
    // column 1.
    return {linhas(s), 3, 1};
}

Pesquisa pesquisaApuracao(const QDate& inicio, const QDate& fim, double empresa)
{
    QStringList s{
        QStringLiteral("select apuracao.id_apuracao_gratificacao \"ID\","),
        QStringLiteral("       substr(to_char(apuracao.data_inicial, 'dd/mm/yyyy'), 1, 15) \"Data Inicial\","),
        QStringLiteral("       substr(to_char(apuracao.data_final, 'dd/mm/yyyy'), 1, 15) \"Data Final\","),
        QStringLiteral("       apuracao.codigo_motorista \"Motorista\","),
        QStringLiteral("       decode(nvl(apuracao.codigo_motorista, 0), 0, '<Todos>', fun.nome) \"Nome\""),
        QStringLiteral("  from korva_fis.apuracao_gratificacao apuracao"),
        QStringLiteral("  left join korva_rh.funcionario fun"),
        QStringLiteral("       on apuracao.codigo_motorista = fun.codigo_funcionario"),
        QStringLiteral(" where apuracao.data_inicial >= ") + literalData(inicio),
        QStringLiteral("   and apuracao.data_final   <= ") + literalFimDoDia(fim),
        QStringLiteral("   and exists(select 1"),
        QStringLiteral("                from korva_fis.apuracao_gratificacaomotorista ag"),
        QStringLiteral("               where ag.id_apuracao_gratificacao = apuracao.id_apuracao_gratificacao)"),
    };
    if (empresa > 0) s << QStringLiteral("   and apuracao.codigo_empresa = ") + literalInteiro(empresa);
    // Sorts on the date column, not on the text displayed: as dd/mm/yyyy text, 31/01/2024 would
    // come before 01/02/2024 in descending order.
    s << QStringLiteral(" order by apuracao.data_inicial desc");
    return {linhas(s), 1, 2};
}

// Statuses other than 'D', null included, read as ATIVO here, whereas pesquisaViagem leaves
// anything but 'A' and 'D' blank.
Pesquisa pesquisaMotorista(double apuracao)
{
    QStringList s{
        QStringLiteral("select f.codigo_funcionario \"Código\","),
        QStringLiteral("       f.nome \"Motorista\","),
        QStringLiteral("       decode(f.situacao, 'D', 'INATIVO', 'ATIVO') \"Situação\""),
        QStringLiteral("  from korva_rh.funcionario f"),
    };
    // This is the statement's only condition, hence the "where" inside the optional part. A
    // further condition would have to cope with its absence when no assessment is given.
    if (apuracao > 0)
        s << QStringLiteral(" where exists(select 1")
          << QStringLiteral("                from korva_fis.apuracao_gratificacaomotorista ag")
          << QStringLiteral("               where ag.codigo_motorista = f.codigo_funcionario")
          << QStringLiteral("                 and ag.id_apuracao_gratificacao = ") + literalInteiro(apuracao)
                 + QStringLiteral(")");
    s << QStringLiteral(" order by f.nome");
    return {linhas(s), 1, 2};
}

// DISTINCT folds the repeats that arise when one piece of equipment has several parameter rows.
// Plates are listed with a space for the hyphen, ABC-1234 as ABC 1234.
Pesquisa pesquisaVeiculo()
{
    return {linhas({
                QStringLiteral("SELECT DISTINCT e.codigo_equipamento \"Código\","),
                QStringLiteral("       substr(korva_fro.descricao_equipamento(e.codigo_equipamento), 1, 30) \"Descrição\","),
                QStringLiteral("       REPLACE(e.numero_placa, '-', ' ') \"Placa\""),
                QStringLiteral("  FROM korva_fro.equipamento e,"),
                QStringLiteral("       korva_ven.parametro_equipamento p,"),
                QStringLiteral("       korva_rh.funcionario f"),
                QStringLiteral(" WHERE e.codigo_equipamento = p.codigo_equipamento (+)"),
                QStringLiteral("   AND p.codigo_motorista = f.codigo_funcionario (+)"),
                QStringLiteral(" ORDER BY e.codigo_equipamento"),
            }),
            1, 2};
}

// The '09' format reserves a leading place for the sign, which is why company 7 reads "( 07)" with
// a space. Sorting by this text puts the "( 00)" row first, and zero padding keeps 2 ahead of 10.
// That row comes from DUAL, outside the permission test, so it is present even for a user with no
// permitted company.
QStringList textoEmpresas()
{
    return {
        QStringLiteral("SELECT EMPRESA.CODIGO_EMPRESA,"),
        QStringLiteral("       '('||TO_CHAR(EMPRESA.CODIGO_EMPRESA,'09')||') '||EMPRESA.RAZAO_SOCIAL EMPRESA"),
        QStringLiteral("  FROM KORVA_FIS.EMPRESA"),
        QStringLiteral(" WHERE KORVA.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1"),
        QStringLiteral("UNION"),
        QStringLiteral("SELECT 0 CODIGO_EMPRESA, '('||TO_CHAR(0,'09')||') < Todas >' EMPRESA FROM DUAL"),
        QStringLiteral(" ORDER BY EMPRESA"),
    };
}

QVariant abrePesquisa(const Pesquisa& pesquisa)
{
    // The lookup window is a shared global that must exist before the first search; the check
    // turns a missing one into an exception instead of a null pointer call.
    if (!F_PesquisaGlobal5) throw std::logic_error("A janela de pesquisa não foi criada.");
    return F_PesquisaGlobal5->Open(pesquisa.sql, pesquisa.resultField, pesquisa.defaultField, kOperadorContendo,
                                   pgWordSearch, QString());
}

} // namespace comissao
