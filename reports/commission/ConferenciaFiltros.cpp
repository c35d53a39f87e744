/*
 * Decides whether a filter value of the commission report is acceptable and supplies the text
 * shown for it or the message for its rejection. The statement builders assemble SQL as lists of
 * lines and bind nothing. The CT-e, assessment, driver and vehicle checks take such a text, set
 * its parameters by name, open it and read one field or more from the current row. The customer
 * and trip checks instead ask a shared routine for a single value. No state is kept between calls,
 * so the checks can run in any order.
 */
#include "reports/commission/ConferenciaFiltros.h"

#include "data/RotinasBanco.h"
#include "reports/commission/PesquisasComissao.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QTime>

namespace comissao {

// Missing dates are tested first because a null QDate compares lower than a valid one: with a
// start of 10/03 and no end, the second test alone would report a reversed period.
std::optional<QString> problemaPeriodo(const QDate& inicio, const QDate& fim)
{
    if (!inicio.isValid() || !fim.isValid()) return kPeriodoIncompleto;
    if (fim < inicio) return kPeriodoInvertido;
    return std::nullopt;
}

// The limit at 0 mirrors the one in descricaoMotorista, so the message matches the check that ran:
// 0 gives "não cadastrado", while 57 says the assessment was not made for the driver.
QString mensagemMotoristaInvalido(double apuracao)
{
    return QStringLiteral("Motorista inválido ou não ")
           + (apuracao <= 0 ? QStringLiteral("cadastrado")
                            : QStringLiteral("foi feito a Apuração de Gratificação para o Perído Informado"))
           + QStringLiteral(".");
}

// The payer's role picks the name: 0 sender, 1 dispatcher, 2 receiver, 3 addressee, any other
// value the separate payer entity. The role is known only per row, so all five parties are joined,
// and outer-joined so that a CT-e lacking some of them is still found.
QStringList textoConfereCTe(bool porEmpresa)
{
    QStringList s{
        QStringLiteral("SELECT C.NUMERO_DOCUMENTO, "),
        QStringLiteral("       C.SERIE, "),
        QStringLiteral("       C.CHAVE_ACESSO, "),
        QStringLiteral("       DECODE(C.TOMADOR_PAPEL,0,REM.NOME,1,EXP.NOME,2,REC.NOME,3,DES.NOME,TOM.NOME) TOMADOR,"),
        QStringLiteral("       C.ID_CTE "),
        QStringLiteral("  FROM KORVA_FIS.CTE C,       "),
        QStringLiteral("       KORVA_VEN.ENTIDADE REM,"),
        QStringLiteral("       KORVA_VEN.ENTIDADE DES,"),
        QStringLiteral("       KORVA_VEN.ENTIDADE TOM,"),
        QStringLiteral("       KORVA_VEN.ENTIDADE EXP,"),
        QStringLiteral("       KORVA_VEN.ENTIDADE REC "),
        QStringLiteral(" WHERE C.ID_CTE                     = :ID_CTE  "),
        QStringLiteral("   AND C.REMETENTE_ID_ENTIDADE      = REM.ID_ENTIDADE(+) "),
        QStringLiteral("   AND C.DESTINATARIO_ID_ENTIDADE   = DES.ID_ENTIDADE(+) "),
        QStringLiteral("   AND C.TOMADOR_ID_ENTIDADE        = TOM.ID_ENTIDADE(+) "),
        QStringLiteral("   AND C.EXPEDIDOR_ID_ENTIDADE      = EXP.ID_ENTIDADE(+) "),
        QStringLiteral("   AND C.RECEBEDOR_ID_ENTIDADE      = REC.ID_ENTIDADE(+) "),
    };
    if (porEmpresa) s << QStringLiteral("   AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    return s;
}

// The driver lines are tested with exists rather than joined, so an assessment with 40 drivers
// still gives one row.
QStringList textoConfereApuracao(bool porEmpresa)
{
    QStringList s{
        QStringLiteral("select apuracao.id_apuracao_gratificacao ID"),
        QStringLiteral("   ,    to_char(data_inicial,'dd/mm/yyyy')||' à '||to_char(data_final,'dd/mm/yyyy') periodo"),
        QStringLiteral("  from korva_fis.apuracao_gratificacao apuracao "),
        QStringLiteral("  left join korva_rh.funcionario fun "),
        QStringLiteral("       on apuracao.codigo_motorista = fun.codigo_funcionario "),
        QStringLiteral("  where apuracao.data_inicial >= :data_inicial "),
        QStringLiteral("    and apuracao.data_final   <= :data_final  "),
        QStringLiteral("   and exists(select 1 "),
        QStringLiteral("                from korva_fis.apuracao_gratificacaomotorista ag "),
        QStringLiteral("               where ag.id_apuracao_gratificacao = apuracao.id_apuracao_gratificacao "),
        QStringLiteral("              ) "),
    };
    if (porEmpresa) s << QStringLiteral("   and apuracao.codigo_empresa           = :codigo_empresa ");
    s << QStringLiteral("   and apuracao.id_apuracao_gratificacao = :apuracao_gratificacao ");
    return s;
}

// Several lines have no blank at either end ("funcionario f" is followed by "where"), so the list
// must be joined with a separator between lines.
QStringList textoConfereMotorista(bool porApuracao)
{
    QStringList s{
        QStringLiteral("select /*PRG#*/ f.codigo_funcionario, f.nome "),
        QStringLiteral(" from korva_rh.funcionario f"),
        QStringLiteral("where f.codigo_funcionario = :codigo_funcionario"),
    };
    if (porApuracao)
        s << QStringLiteral("and exists(select 1 ") << QStringLiteral("               from korva_fis.apuracao_gratificacaomotorista ag ")
          << QStringLiteral("               where ag.codigo_motorista = f.codigo_funcionario ")
          << QStringLiteral("                 and ag.id_apuracao_gratificacao = :apuracao_gratificacao ")
          << QStringLiteral("             )");
    return s;
}

// The outer joins keep a vehicle that has no parameter row or driver. DISTINCT folds the copies
// that several parameter rows would produce: three rows for one vehicle come back as one.
QStringList textoConfereVeiculo()
{
    return {
        QStringLiteral("SELECT DISTINCT "),
        QStringLiteral("       substr(korva_fro.descricao_equipamento(e.codigo_equipamento), 1, 30) descricao, "),
        QStringLiteral("       REPLACE(e.numero_placa, '-', ' ') placa "),
        QStringLiteral("  FROM korva_fro.equipamento e, "),
        QStringLiteral("       korva_ven.parametro_equipamento  p, "),
        QStringLiteral("       korva_rh.funcionario f "),
        QStringLiteral(" WHERE e.codigo_equipamento = p.codigo_equipamento (+) "),
        QStringLiteral("   AND p.codigo_motorista   = f.codigo_funcionario (+) "),
        QStringLiteral("   AND e.codigo_equipamento = :codigo_equipamento "),
    };
}

namespace {

// The value of a single-value check as its description (a null value is no description).
std::optional<QString> descricao(const QVariant& valor)
{
    // Null must be caught before toString, which would turn it into an empty string and make the
    // code look accepted.
    if (valor.isNull()) return std::nullopt;
    return valor.toString();
}

} // namespace

std::optional<QString> descricaoCliente(double codigo)
{
    // A customer whose name is null is rejected too, since acceptance here rests on the value and
    // not on the row.
    return descricao(rotinas::RetornaValorCampo(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("NOME"),
                                                QStringLiteral("CODIGO_ENTIDADE"), QString(), literalInteiro(codigo)));
}

std::optional<QString> descricaoViagem(double idViagem)
{
    // The field argument is an SQL expression that joins both dates and their captions, so the
    // trip's whole description comes back as one value.
    return descricao(rotinas::RetornaValorCampo(QStringLiteral("KORVA_FIS.CTE_VIAGEM"), kDatasViagem,
                                                QStringLiteral("ID_CTE_VIAGEM"), kViagemNaoCancelada,
                                                literalInteiro(idViagem)));
}

std::optional<QString> descricaoCTe(double idCte, double empresa)
{
    // One flag decides both the company clause and its parameter; if they were decided apart, the
    // text could name a parameter that was never set.
    const bool porEmpresa = empresa > 0;
    db::Query q(rotinas::kDataBase);
    q.setSql(textoConfereCTe(porEmpresa));
    q.param(QStringLiteral("ID_CTE")).setFloat(idCte);
    if (porEmpresa) q.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(empresa);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return QStringLiteral("Série: ") + q.fieldByName(QStringLiteral("SERIE")).asString()
           + QStringLiteral(" -  Chave: ") + q.fieldByName(QStringLiteral("ID_CTE")).asString()
           + QStringLiteral(" -  Tomador: ") + q.fieldByName(QStringLiteral("TOMADOR")).asString();
}

std::optional<QString> descricaoApuracao(double apuracao, double empresa, const QDate& inicio, const QDate& fim)
{
    // With all companies (0) an assessment of any company is accepted, as its lookup lists
    // them all.
    const bool porEmpresa = empresa > 0;
    db::Query q(rotinas::kDataBase);
    q.setSql(textoConfereApuracao(porEmpresa));
    // Parameters are set by name, so this order need not follow the text, where the assessment's
    // id comes last.
    q.param(QStringLiteral("apuracao_gratificacao")).setFloat(apuracao);
    if (porEmpresa) q.param(QStringLiteral("codigo_empresa")).setFloat(empresa);
    q.param(QStringLiteral("data_inicial")).setDate(inicio);
    // The last day counts whole, as in the bonus report's statements: an assessment that
    // ends in the afternoon of the period's last day lies inside it.
    if (fim.isValid()) q.param(QStringLiteral("data_final")).setDateTime(QDateTime(fim, QTime(23, 59, 59)));
    else q.param(QStringLiteral("data_final")).setDate(fim);
    q.open();
    // Both limits are inclusive: for 01/03 to 31/03, an assessment from 01/03 to 31/03 14:30 is
    // found, and one starting on 28/02 is not.
    if (q.isEmpty()) return std::nullopt;
    return q.fieldByName(QStringLiteral("periodo")).asString();
}

std::optional<QString> descricaoMotorista(double motorista, double apuracao)
{
    // Without an assessment, any registered employee code passes, because the base statement looks
    // only at the employee table.
    const bool porApuracao = apuracao > 0;
    db::Query q(rotinas::kDataBase);
    q.setSql(textoConfereMotorista(porApuracao));
    q.param(QStringLiteral("codigo_funcionario")).setFloat(motorista);
    if (porApuracao) q.param(QStringLiteral("apuracao_gratificacao")).setFloat(apuracao);
    q.open();
    // Acceptance rests on finding a row, so an employee with an empty name is still accepted, with
    // an empty description.
    if (q.isEmpty()) return std::nullopt;
    return q.fieldByName(QStringLiteral("nome")).asString();
}

std::optional<QString> descricaoVeiculo(double codigo)
{
    db::Query q(rotinas::kDataBase);
    q.setSql(textoConfereVeiculo());
    q.param(QStringLiteral("codigo_equipamento")).setFloat(codigo);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    // The statement also selects the plate, but only the description is returned.
    return q.fieldByName(QStringLiteral("descricao")).asString();
}

} // namespace comissao
