/*
 * Builds the text of the driver search for the bonus window: assessments joined to their drivers
 * and employees, narrowed by period, assessment and company. Nothing runs here; the window passes
 * the result to comissao::abrePesquisa.
 */
#include "reports/bonus/PesquisasBonus.h"

namespace bonus {

comissao::Pesquisa pesquisaMotoristaApuracoes(const QDate& inicio, const QDate& fim, double apuracao, double empresa)
{
    using comissao::literalData;
    using comissao::literalFimDoDia;
    using comissao::literalInteiro;
    QStringList s{
        QStringLiteral("select a.codigo_motorista \"Código\","),
        QStringLiteral("       fun.nome \"Motorista\","),
        QStringLiteral("       decode(fun.situacao, 'D', 'INATIVO', 'ATIVO') \"Situação\""),
        QStringLiteral("  from korva_fis.apuracao_gratificacao ag"),
        QStringLiteral(" inner join korva_fis.apuracao_gratificacaomotorista a"),
        QStringLiteral("    on a.id_apuracao_gratificacao = ag.id_apuracao_gratificacao"),
        QStringLiteral(" inner join korva_rh.funcionario fun"),
        QStringLiteral("    on a.codigo_motorista = fun.codigo_funcionario"),
        QStringLiteral(" where ag.data_inicial >= ") + literalData(inicio),
        // The last day counts whole, as in the report's statements.
        QStringLiteral("   and ag.data_final <= ") + literalFimDoDia(fim),
    };
    // The optional conditions must come before the grouping, while the text still ends in its
    // where clause. With assessment 12 and company 0, only the assessment condition is added.
    if (apuracao != 0)
        s << QStringLiteral("   and ag.id_apuracao_gratificacao = ") + literalInteiro(apuracao);
    // Company 0 is every company, as the report lists them.
    if (empresa != 0) s << QStringLiteral("   and ag.codigo_empresa = ") + literalInteiro(empresa);
    // A driver found in several assessments of the period would come once for each; the grouping
    // leaves one line per code, name and situation.
    s << QStringLiteral(" group by a.codigo_motorista, fun.nome, fun.situacao")
      << QStringLiteral(" order by fun.nome");
    return {s.join(QLatin1Char('\n')), 1, 2};
}

} // namespace bonus
