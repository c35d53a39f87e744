// The checks and lookup statements of the commission report's filters, on the server,
// without a window.
#include "platform/db/Query.h"
#include "reports/commission/ConferenciaFiltros.h"
#include "reports/commission/PesquisasComissao.h"
#include "tests/reports/commission/window/ComissaoFixture.h"

#include <algorithm>
#include <set>

namespace {

using namespace comissao;

// Compares the filter checks and lookup statements with values read by separate SQL on the
// fixture's connection. A check returns an optional text: the description when a code is accepted,
// nullopt when it is refused. A lookup builder returns a statement, which run() opens through the
// alias and values() reads one column at a time. Several expectations are fixed ids and names, so
// they hold only for the generator's data. The last test also points the alias at a second login's
// connection and must put the first one back before closing the second.
const QDate k1Mar(2024, 3, 1);
const QDate k31Mar(2024, 3, 31);
const QDate k30Abr(2024, 4, 30);

class FiltrosComissao : public ComissaoFixture {
protected:
    // Runs a lookup statement through the library's alias.
    std::unique_ptr<db::Query> run(const Pesquisa& p)
    {
        // The query is returned open and owned by the caller. Assigning the next lookup to the
        // same pointer destroys the previous query.
        auto q = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        q->setSql(p.sql);
        q->open();
        return q;
    }
    // Starts again from the first row on each call, so one open query can give several columns in
    // turn. It leaves the cursor at the end, so a test that then reads single fields must call
    // first() itself. An empty result gives an empty list.
    static QStringList values(db::Query& q, int column)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.field(column).asString();
        return out;
    }
};

TEST_F(FiltrosComissao, PeriodMessages)
{
    // A default QDate is null, which is how an empty date field looks to the check.
    const QDate none;
    // nullopt means accepted. A period of one day passes, while 01/03/2024 to 29/02/2024 (one day
    // back in a leap year) is inverted. A null date on either side or both is reported as
    // incomplete.
    struct {
        QDate inicio, fim;
        std::optional<QString> problema;
    } cases[] = {
        {none, k31Mar, kPeriodoIncompleto},
        {k1Mar, none, kPeriodoIncompleto},
        {none, none, kPeriodoIncompleto},
        {k1Mar, k1Mar.addDays(-1), kPeriodoInvertido},
        {k1Mar, k1Mar, std::nullopt},
        {k1Mar, k31Mar, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(problemaPeriodo(c.inicio, c.fim), c.problema)
            << c.inicio.toString().toStdString() << " " << c.fim.toString().toStdString();
}

TEST_F(FiltrosComissao, ClientTripAndVehicleChecks)
{
    // Taking the lowest code that exists avoids tying this part to a fixed customer.
    const double cliente = number("select min(codigo_entidade) from korva_ven.entidade");
    // The code is cast to long first because std::to_string of a double would write 1 as
    // "1.000000".
    EXPECT_EQ(descricaoCliente(cliente), text("select nome from korva_ven.entidade where codigo_entidade = "
                                              + std::to_string(static_cast<long>(cliente))));
    EXPECT_EQ(descricaoCliente(987654), std::nullopt);

    // The trip needs a delivery date because joining text with a null by || makes the whole SQL
    // result null, and there would be no description to compare.
    const double aberta = number("select min(id_cte_viagem) from korva_fis.cte_viagem where situacao <> 'C'"
                                 " and data_entrega is not null");
    EXPECT_EQ(descricaoViagem(aberta),
              text("select 'Emissão: ' || to_char(data_emissao, 'DD/MM/YYYY') || ' - Entrega: ' ||"
                   " to_char(data_entrega, 'DD/MM/YYYY') from korva_fis.cte_viagem where id_cte_viagem = "
                   + scalar("select min(id_cte_viagem) from korva_fis.cte_viagem where situacao <> 'C'"
                            " and data_entrega is not null")));
    // A cancelled trip exists but is not accepted.
    const double cancelada = number("select min(id_cte_viagem) from korva_fis.cte_viagem where situacao = 'C'");
    EXPECT_EQ(descricaoViagem(cancelada), std::nullopt);

    // The description is cut to 30 characters; the plate plays no part.
    EXPECT_EQ(descricaoVeiculo(1), QStringLiteral("SCANIA R 450 A6X2 CAVALO MECÂN"));
    EXPECT_EQ(descricaoVeiculo(-1), std::nullopt);
    // Refused codes come back as nullopt and leave nothing in the error list.
    EXPECT_TRUE(errors.empty());
}

TEST_F(FiltrosComissao, CTeCheckNamesThePayingPartyAndLimitsTheCompanyOnlyAbove0)
{
    // The statement is a list of text lines. With the flag set, the company condition is its last
    // line, so the parameter exists only in that variant.
    EXPECT_EQ(textoConfereCTe(false).size(), 17);
    EXPECT_EQ(textoConfereCTe(true).last(), QStringLiteral("   AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA"));

    // One CT-e of company 2 for each paying role; the expected payer is worked out here.
    for (int papel = 0; papel <= 4; ++papel) {
        // Company 2 is fixed so that the three calls below can tell no limit, the right company
        // and a wrong one apart.
        const std::string id = scalar("select min(id_cte) from korva_fis.cte where codigo_empresa = 2 and tomador_papel = "
                                      + std::to_string(papel));
        // Without a CT-e for this role the rest of the pass would compare nothing meaningful, so
        // the test stops and names the role.
        ASSERT_FALSE(id.empty()) << papel;
        // Roles 0 to 3 each select one party column and 4 falls to the else branch. The left join
        // with coalesce keeps the row and gives an empty name when the party has no entity.
        const QString tomador = text(
            "select coalesce(e.nome, '') from korva_fis.cte c left join korva_ven.entidade e on e.id_entidade ="
            " case c.tomador_papel when 0 then c.remetente_id_entidade when 1 then c.expedidor_id_entidade"
            " when 2 then c.recebedor_id_entidade when 3 then c.destinatario_id_entidade"
            " else c.tomador_id_entidade end where c.id_cte = " + id);
        const QString serie = text("select serie from korva_fis.cte where id_cte = " + id);
        // The three-argument arg() replaces all places in one pass, so a percent sign inside a
        // customer's name is not taken for a placeholder. The "Chave" shown here is id_cte.
        const QString esperado = QStringLiteral("Série: %1 -  Chave: %2 -  Tomador: %3")
                                     .arg(serie, QString::fromStdString(id), tomador);
        const double cte = std::stod(id);
        // Company 0 sets no limit and 2 is the CT-e's own, so both give the same text. Company 1
        // below refuses the same CT-e.
        EXPECT_EQ(descricaoCTe(cte, 0), esperado) << papel;
        EXPECT_EQ(descricaoCTe(cte, 2), esperado) << papel;
        EXPECT_EQ(descricaoCTe(cte, 1), std::nullopt) << papel;
    }
    EXPECT_EQ(descricaoCTe(99999999, 0), std::nullopt);
}

TEST_F(FiltrosComissao, AssessmentMustLieInThePeriodBelongToTheCompanyChosenAndHaveDrivers)
{
    // 9: company 1, March, with driver lines; 19: company 1, May, without any.
    struct {
        double apuracao, empresa;
        QDate inicio, fim;
        bool aceita;
    } cases[] = {
        {9, 1, k1Mar, k31Mar, true},
        {9, 1, QDate(2024, 1, 1), QDate(2024, 12, 31), true},
        {9, 0, k1Mar, k31Mar, true},         // all companies: any company's
        {9, 2, k1Mar, k31Mar, false},        // another company
        {9, 1, QDate(2024, 3, 2), k31Mar, false}, // starts before the period
        {9, 1, k1Mar, QDate(2024, 3, 30), false}, // ends after it
        {19, 1, QDate(2024, 5, 1), QDate(2024, 5, 31), false}, // no driver lines
        {9, 1, QDate(), k31Mar, false},
    };
    // The accepted text shows the assessment's own dates, not the period asked for: the search
    // over all of 2024 still gives 01/03/2024 to 31/03/2024. Both limits are inclusive, so the
    // exact period passes and moving either end inward by one day refuses it.
    for (const auto& c : cases)
        EXPECT_EQ(descricaoApuracao(c.apuracao, c.empresa, c.inicio, c.fim),
                  c.aceita ? std::optional<QString>(QStringLiteral("01/03/2024 à 31/03/2024")) : std::nullopt)
            << c.apuracao << " " << c.empresa << " " << c.inicio.toString().toStdString();
}

TEST_F(FiltrosComissao, DriverCheckWithAndWithoutAnAssessment)
{
    // Drivers 5 and 27 have lines in assessment 9; 16 has none.
    EXPECT_EQ(descricaoMotorista(16, 0), QStringLiteral("José Marques Santos"));
    // A negative assessment counts as none, just like 0. The limit to an assessment's drivers
    // starts above 0.
    EXPECT_EQ(descricaoMotorista(16, -3), QStringLiteral("José Marques Santos"));
    // The same driver was accepted two lines up, so only the assessment refuses him.
    EXPECT_EQ(descricaoMotorista(16, 9), std::nullopt);
    EXPECT_EQ(descricaoMotorista(27, 9), QStringLiteral("Antônio Brandão Dias"));
    EXPECT_EQ(descricaoMotorista(4, 0), std::nullopt);

    EXPECT_EQ(mensagemMotoristaInvalido(0), QStringLiteral("Motorista inválido ou não cadastrado."));
    // The message follows the same threshold as the check: 0 and -1 give the plain text, 9 the one
    // that mentions the assessment.
    EXPECT_EQ(mensagemMotoristaInvalido(-1), QStringLiteral("Motorista inválido ou não cadastrado."));
    EXPECT_EQ(mensagemMotoristaInvalido(9), QStringLiteral("Motorista inválido ou não foi feito a Apuração de "
                                                           "Gratificação para o Perído Informado."));
}

TEST_F(FiltrosComissao, ValuesEnterLookupTextsOnlyAsTheProgramWritesThem)
{
    // The format mask travels with the value, so the server reads day and month the same way
    // whatever its date style is.
    EXPECT_EQ(literalData(QDate(2024, 3, 5)), QStringLiteral("TO_DATE('05/03/2024', 'DD/MM/YYYY')"));
    // A null date becomes the bare SQL word NULL, without quotes or TO_DATE.
    EXPECT_EQ(literalData(QDate()), QStringLiteral("NULL"));
    EXPECT_EQ(literalInteiro(12), QStringLiteral("12"));
    EXPECT_EQ(literalInteiro(-7), QStringLiteral("-7"));
    // Near this size doubles lie 16 apart, so ...678 is stored as ...680. The literal must show
    // those digits in full, without an exponent or a decimal part.
    EXPECT_EQ(literalInteiro(123456789012345678.0), QStringLiteral("123456789012345680"));

    // The upper limit carries 23:59:59. A plain date would mean midnight and drop what was issued
    // later on the last day.
    const QString cte = pesquisaCTe(k1Mar, k31Mar, 2).sql;
    EXPECT_EQ(literalFimDoDia(QDate(2024, 3, 5)), QStringLiteral("TO_DATE('05/03/2024 23:59:59', 'DD/MM/YYYY HH24:MI:SS')"));
    EXPECT_TRUE(cte.contains(QStringLiteral("C.DATA_EMISSAO BETWEEN TO_DATE('01/03/2024', 'DD/MM/YYYY') AND "
                                            "TO_DATE('31/03/2024 23:59:59', 'DD/MM/YYYY HH24:MI:SS')")));
    // The line break after the 2 proves that the number ends there, so a 20 would not pass.
    EXPECT_TRUE(cte.contains(QStringLiteral("C.codigo_empresa = 2\n")));
    // With company 0 the column is not mentioned at all. contains() is case-sensitive, and the
    // check above shows that this statement writes the name in lower case.
    EXPECT_FALSE(pesquisaCTe(k1Mar, k31Mar, 0).sql.contains(QStringLiteral("codigo_empresa")));
    EXPECT_FALSE(pesquisaApuracao(k1Mar, k31Mar, 0).sql.contains(QStringLiteral("codigo_empresa")));
    // The closing parenthesis plays the same part as the line break above: it marks the end of the
    // number 9.
    EXPECT_TRUE(pesquisaMotorista(9).sql.contains(QStringLiteral("ag.id_apuracao_gratificacao = 9)")));
    EXPECT_FALSE(pesquisaMotorista(0).sql.contains(QStringLiteral("apuracao")));
}

TEST_F(FiltrosComissao, EveryLookupRunsOnTheServerWithItsColumnsInOrder)
{
    // Field positions count from 1. For the CT-e lookup the result field is 3, "Chave", which is
    // column 2 when the query is read by index.
    struct {
        const char* nome;
        Pesquisa pesquisa;
        int resultField, defaultField;
        QStringList colunas;
    } cases[] = {
        {"cliente", pesquisaCliente(), 1, 2,
         {"Código", "Razão Social", "CNPJ", "Nome Fantasia"}},
        {"viagem", pesquisaViagem(), 1, 4,
         {"Código", "Data Emissão", "Data Entrega", "Emitente", "Veículo", "Motorista", "Situação Motorista",
          "Subcontratado", "Qtde CT-e"}},
        {"cte", pesquisaCTe(k1Mar, k31Mar, 0), 3, 1, {"Número", "Série", "Chave", "Chave Acesso", "Tomador"}},
        {"apuracao", pesquisaApuracao(k1Mar, k30Abr, 1), 1, 2, {"ID", "Data Inicial", "Data Final", "Motorista", "Nome"}},
        {"motorista", pesquisaMotorista(0), 1, 2, {"Código", "Motorista", "Situação"}},
        {"motorista da apuracao", pesquisaMotorista(9), 1, 2, {"Código", "Motorista", "Situação"}},
        {"veiculo", pesquisaVeiculo(), 1, 2, {"Código", "Descrição", "Placa"}},
    };
    for (const auto& c : cases) {
        // Names the lookup in any failure below, since all seven share the same assertions.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.pesquisa.resultField, c.resultField);
        EXPECT_EQ(c.pesquisa.defaultField, c.defaultField);
        auto q = run(c.pesquisa);
        // Names and order are compared together, because the positions above point into this
        // order.
        EXPECT_EQ(q->fieldNames(), c.colunas);
        // The periods and the assessment in the table are chosen so that each lookup finds rows.
        EXPECT_FALSE(q->isEmpty());
    }
}

TEST_F(FiltrosComissao, LookupRows)
{
    // Customers by name.
    auto q = run(pesquisaCliente());
    // Many comparisons below join a column into one string, which checks content, order and number
    // of rows at once.
    EXPECT_EQ(q->recordCount(), number("select count(*) from korva_ven.entidade"));
    // Both sides are sorted by the server, so its collation decides the order of accented names in
    // both.
    EXPECT_EQ(values(*q, 1).join(u'|'),
              text("select string_agg(nome, '|' order by nome) from korva_ven.entidade"));

    // Trips: no cancelled one, newest first, the first driver by the lowest line id,
    // the CT-e count.
    q = run(pesquisaViagem());
    EXPECT_EQ(q->recordCount(), number("select count(*) from korva_fis.cte_viagem where situacao <> 'C'"));
    EXPECT_EQ(values(*q, 0).join(u'|'),
              text("select string_agg(id_cte_viagem::text, '|' order by id_cte_viagem desc)"
                   " from korva_fis.cte_viagem where situacao <> 'C'"));
    // Only a trip with at least two drivers can show which of them the lookup picks.
    const std::string doisMotoristas =
        scalar("select min(vm.id_cte_viagem) from korva_fis.cte_viagem_motorista vm join korva_fis.cte_viagem v"
               " using (id_cte_viagem) where v.situacao <> 'C' group by vm.id_cte_viagem having count(*) > 1"
               " order by 1 limit 1");
    ASSERT_FALSE(doisMotoristas.empty());
    // The empty loop leaves the cursor on that trip. Reaching the end means the lookup does not
    // list it, and the fields read below would be meaningless.
    for (q->first(); !q->eof() && q->field(0).asString() != QString::fromStdString(doisMotoristas); q->next()) {}
    ASSERT_FALSE(q->eof());
    EXPECT_EQ(q->field(5).asString(),
              text("select e.nome from korva_fis.cte_viagem_motorista vm join korva_rh.funcionario f"
                   " on f.codigo_funcionario = vm.codigo_motorista join korva_ven.entidade e on e.id_entidade ="
                   " f.id_entidade where vm.id_cte_viagem = " + doisMotoristas +
                   " order by vm.id_cte_viagem_motorista limit 1"));
    EXPECT_EQ(q->field(8).asFloat(),
              number("select count(*) from korva_fis.cte where id_cte_viagem = " + doisMotoristas));
    // The set removes repeats, so this demands that both states occur and that no third value
    // does.
    const QStringList situacoes = values(*q, 6);
    EXPECT_EQ(std::set<QString>(situacoes.begin(), situacoes.end()),
              (std::set<QString>{QStringLiteral("ATIVO"), QStringLiteral("INATIVO")}));

    // CT-e of the period, its last day whole (of one company when above 0), newest
    // first, the id returned.
    ASSERT_GT(number("select count(*) from korva_fis.cte where data_emissao > '2024-03-31'"
                     " and data_emissao < '2024-04-01'"), 0);
    // The assertion above ensures that a CT-e was issued after midnight on 31 March. An upper
    // limit at midnight would therefore lose a row and fail here.
    q = run(pesquisaCTe(k1Mar, k31Mar, 0));
    EXPECT_EQ(values(*q, 2).join(u'|'),
              text("select string_agg(id_cte::text, '|' order by id_cte desc) from korva_fis.cte"
                   " where data_emissao >= '2024-03-01' and data_emissao < '2024-04-01'"));
    q = run(pesquisaCTe(k1Mar, k31Mar, 2));
    EXPECT_EQ(values(*q, 2).join(u'|'),
              text("select string_agg(id_cte::text, '|' order by id_cte desc) from korva_fis.cte"
                   " where data_emissao >= '2024-03-01' and data_emissao < '2024-04-01' and codigo_empresa = 2"));

    // Assessments inside the period, of the company, with driver lines, latest start first.
    q = run(pesquisaApuracao(k1Mar, k30Abr, 1));
    // The order follows the start dates, checked on the next line: 14 starts on 01/04, 13 on 16/03
    // and 9 on 01/03.
    EXPECT_EQ(values(*q, 0), (QStringList{QStringLiteral("14"), QStringLiteral("13"), QStringLiteral("9")}));
    EXPECT_EQ(values(*q, 1), (QStringList{QStringLiteral("01/04/2024"), QStringLiteral("16/03/2024"),
                                          QStringLiteral("01/03/2024")}));
    EXPECT_EQ(values(*q, 4), QStringList(3, QStringLiteral("<Todos>"))); // no driver, or driver 0
    // With all companies, every company's.
    q = run(pesquisaApuracao(k1Mar, k30Abr, 0));
    QStringList todas = values(*q, 0);
    // The lookup is ordered by date but the expected list by id. Sorting as numbers matters: as
    // text, "14" would come before "9".
    std::sort(todas.begin(), todas.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(todas.join(u'|'),
              text("select string_agg(id_apuracao_gratificacao::text, '|' order by id_apuracao_gratificacao)"
                   " from korva_fis.apuracao_gratificacao a where data_inicial >= '2024-03-01'"
                   " and data_final < '2024-05-01' and exists (select 1 from korva_fis.apuracao_gratificacaomotorista ag"
                   " where ag.id_apuracao_gratificacao = a.id_apuracao_gratificacao)"));
    // Company 1 alone gave three rows, so a fourth must come from another company.
    EXPECT_GT(q->recordCount(), 3);

    // Employees by name; with an assessment only its drivers, each once.
    q = run(pesquisaMotorista(0));
    EXPECT_EQ(values(*q, 1).join(u'|'),
              text("select string_agg(nome, '|' order by nome) from korva_rh.funcionario"));
    EXPECT_EQ(values(*q, 2).count(QStringLiteral("INATIVO")), 2);
    // The expected list uses exists, which yields a driver once however many lines he has in the
    // assessment.
    q = run(pesquisaMotorista(9));
    EXPECT_EQ(values(*q, 0).join(u'|'),
              text("select string_agg(codigo_funcionario::text, '|' order by nome) from korva_rh.funcionario f"
                   " where exists (select 1 from korva_fis.apuracao_gratificacaomotorista ag"
                   " where ag.codigo_motorista = f.codigo_funcionario and ag.id_apuracao_gratificacao = 9)"));

    // Equipment by code, each once, the plate without hyphens.
    q = run(pesquisaVeiculo());
    EXPECT_EQ(values(*q, 0).join(u'|'),
              text("select string_agg(codigo_equipamento::text, '|' order by codigo_equipamento)"
                   " from korva_fro.equipamento"));
    // values() left the cursor past the last row.
    q->first();
    EXPECT_EQ(q->field(2).asString(), QStringLiteral("KNM 1007"));
    // The text has 30 characters but 31 bytes in UTF-8, where Â takes two, so the cut has to count
    // characters.
    EXPECT_EQ(q->field(1).asString(), QStringLiteral("SCANIA R 450 A6X2 CAVALO MECÂN"));
}

TEST_F(FiltrosComissao, CompanyList)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(textoEmpresas());
    q.open();
    // Upper case on one side makes the comparison independent of how the server writes unquoted
    // names.
    EXPECT_EQ(q.fieldNames().join(u',').toUpper(), QStringLiteral("CODIGO_EMPRESA,EMPRESA"));
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << q.field(0).asString() + QLatin1Char('=') + q.field(1).asString();
    // The codes are in numeric order, with 12 after 3, and the label pads them to two digits. Row
    // 0 stands for all companies.
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral("0=( 00) < Todas >"),
                        QStringLiteral("1=( 01) ") + text("select razao_social from korva_fis.empresa where codigo_empresa = 1"),
                        QStringLiteral("2=( 02) ") + text("select razao_social from korva_fis.empresa where codigo_empresa = 2"),
                        QStringLiteral("3=( 03) ") + text("select razao_social from korva_fis.empresa where codigo_empresa = 3"),
                        QStringLiteral("12=( 12) ") + text("select razao_social from korva_fis.empresa where codigo_empresa = 12"),
                    }));

    // A user who may see companies 2 and 12 only (the library's login, with its role).
    exec("delete from korva.usuario_empresa where usuario = 'korva_app';"
         "insert into korva.usuario_empresa (usuario, codigo_empresa) values ('korva_app', 2), ('korva_app', 12)");
    // A variable that is set wins even when it is empty. The default applies only when it is
    // missing.
    const QByteArray app = qEnvironmentVariableIsSet("COMISSAO_APP_PASSWORD") ? qgetenv("COMISSAO_APP_PASSWORD") : "korva";
    const QByteArray role =
        qEnvironmentVariableIsSet("COMISSAO_ROLE_PASSWORD") ? qgetenv("COMISSAO_ROLE_PASSWORD") : "KORVATESTE";
    PGconn* conn = session_->conn();
    // Host, port and database come from the fixture's connection, so the second login sees the
    // same copy of the data and only the user differs.
    const std::string conninfo = std::string("host=") + PQhost(conn) + " port=" + PQport(conn) + " dbname=" + PQdb(conn)
                                 + " user=korva_app password=" + app.toStdString();
    // PQconnectdb normally returns an object even when it fails, so the status has to be tested
    // before use.
    PGconn* usuario = PQconnectdb(conninfo.c_str());
    ASSERT_EQ(PQstatus(usuario), CONNECTION_OK) << PQerrorMessage(usuario);
    // The role's password goes as a bound parameter and not in the statement text.
    const char* senha[] = {role.constData()};
    PGresult* r = PQexecParams(usuario, "call korva.set_role_identified('korva_user', $1)", 1, nullptr, senha,
                               nullptr, nullptr, 0);
    ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
    // From here the alias works on the restricted login. Closing and reopening makes the same
    // statement run again as that user. The row for all companies stays in the list.
    session_->database().setHandle(usuario);
    q.close();
    q.open();
    QStringList codes;
    for (q.first(); !q.eof(); q.next()) codes << q.field(0).asString();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("12")}));
    // The order matters: close the query, give the alias its first connection back, then free the
    // second one. Otherwise the alias would keep a pointer to a freed connection.
    q.close();
    session_->database().setHandle(session_->conn());
    PQfinish(usuario);
}

} // namespace
