// The data generator: deterministic, consistent (keys and money), and holding every kind
// of row the reports must cope with.
#include "tests/schema/PgSession.h"

#include <QImage>
#include <gtest/gtest.h>

using schematest::Cell;
using schematest::Session;

namespace {

const testsupport::TestDb& generatedDb()
{
    return testsupport::database("comissao_template");
}

// One digest over every table the generator fills.
std::string digest(Session& s)
{
    // The order is part of the digest: the per-table hashes are joined in this sequence, so moving
    // an entry changes the result even for equal data.
    static const char* const tables[] = {
        "korva_fis.empresa", "korva_fin.cidade", "korva_ven.entidade", "korva_fis.categoria_meta",
        "korva_rh.funcionario", "korva_fro.equipamento", "korva_ven.parametro_equipamento",
        "korva_fis.cte_viagem", "korva_fis.cte_viagem_motorista", "korva_fis.cte_pedido",
        "korva_fis.cte", "korva_fis.cte_viagem_pedido", "korva_fis.cte_veiculo",
        "korva_fis.cte_motorista", "korva_fin.titulo_receber", "korva_fis.cte_titulo_receber",
        "korva_fis.apuracao_gratificacao", "korva_fis.apuracao_gratificacaomotorista",
        "korva_fis.apuracao_gratificacao_viagens", "korva_gen.inconsistencia_exemplo"};
    // Builds one statement of the form SELECT md5('' || (hash of table 1) || (hash of table 2)
    // ...). Within a table each row is hashed as text and the row hashes are joined in sorted
    // order, so the physical order of the rows does not matter, while a changed, missing or
    // duplicated row does. An empty table gives '-', because string_agg over no rows is null and a
    // single null would turn the whole concatenation into null.
    std::string sql = "SELECT md5(''";
    for (const char* t : tables)
        sql += std::string(" || (SELECT coalesce(md5(string_agg(md5(t::text), '' ORDER BY md5(t::text))), '-') FROM ") +
               t + " t)";
    sql += ")";
    return s.value(sql).value_or("");
}

// Modulo-11 check digit with the weights 2 to 9 repeated from the right (CNPJ, CT-e key).
int checkDigitCycle(const std::string& digits)
{
    int sum = 0;
    const int n = static_cast<int>(digits.size());
    // The weight depends on the distance from the right end: the last digit gets 2, the eighth
    // from the right 9, and the ninth starts again at 2. Twelve digits are therefore weighted 5 4
    // 3 2 9 8 7 6 5 4 3 2.
    for (int i = 0; i < n; ++i) sum += (digits[i] - '0') * ((n - 1 - i) % 8 + 2);
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both map to 0. For
    // 112223330001 the sum is 102, the remainder 3 and the check digit 8.
    return sum % 11 < 2 ? 0 : 11 - sum % 11;
}

// CPF: weights from length + 1 down to 2.
int checkDigitCpf(const std::string& digits)
{
    int sum = 0;
    const int n = static_cast<int>(digits.size());
    // The weights do not wrap here: nine digits take 10 down to 2, and the ten digits of the
    // second pass take 11 down to 2. For 529982247 the sum is 295, which leaves 9 and gives the
    // check digit 2.
    for (int i = 0; i < n; ++i) sum += (digits[i] - '0') * (n + 1 - i);
    return sum % 11 < 2 ? 0 : 11 - sum % 11;
}

// Tells the two kinds of number apart by length alone and expects bare digits. A CPF written with
// its dots and hyphen also has 14 characters and would be taken for a CNPJ.
bool validCnpjOrCpf(const std::string& d)
{
    // The second check digit also covers the first, hence the 13-digit prefix. For 11222333000181
    // the first pass gives 8; the second sums to 120, which leaves 10 and gives 1.
    if (d.size() == 14)
        return checkDigitCycle(d.substr(0, 12)) == d[12] - '0' && checkDigitCycle(d.substr(0, 13)) == d[13] - '0';
    // The same two passes as for a CNPJ: 52998224725 gives 2 from nine digits, then 347 % 11 = 6
    // and so 5 from ten.
    if (d.size() == 11)
        return checkDigitCpf(d.substr(0, 9)) == d[9] - '0' && checkDigitCpf(d.substr(0, 10)) == d[10] - '0';
    return false;
}

} // namespace

TEST(Generator, DocumentNumbersCarryValidCheckDigits)
{
    // The checker is tried on known numbers before it judges the data. The last sample differs
    // from the first only in its final digit, so it shows that a wrong digit is noticed. A failure
    // here ends the test, since the results below would mean nothing.
    ASSERT_TRUE(validCnpjOrCpf("11222333000181"));
    ASSERT_TRUE(validCnpjOrCpf("52998224725"));
    ASSERT_FALSE(validCnpjOrCpf("11222333000182"));

    Session s(generatedDb());
    // A null number fails its own check without being dereferenced, and the loop goes on to the
    // next row.
    for (const auto& r : s.rows("SELECT cpf_cnpj FROM korva_ven.entidade UNION ALL SELECT cnpj FROM korva_fis.empresa"))
        EXPECT_TRUE(r[0] && validCnpjOrCpf(*r[0])) << r[0].value_or("null");
    for (const auto& r : s.rows("SELECT chave_acesso FROM korva_fis.cte")) {
        // This has to be an ASSERT: the next line takes 43 characters and reads index 43, which
        // needs a key of exactly 44. The first malformed key therefore ends the test.
        ASSERT_TRUE(r[0] && r[0]->size() == 44) << r[0].value_or("null");
        // The last digit of the key checks the 43 before it, with the same repeating weights as a
        // CNPJ.
        EXPECT_EQ(checkDigitCycle(r[0]->substr(0, 43)), (*r[0])[43] - '0') << *r[0];
    }
}

// Goes from scale 1 to scale 2 and back, comparing digests. The middle step matters: without data
// that really differs, the final equality would also hold for a generator that did nothing.
TEST(Generator, SameScaleGivesTheSameData)
{
    Session s(generatedDb());
    // Taken before anything is generated here, so it describes the data the database came with.
    // Both later digests are compared with it.
    const std::string scale1 = digest(s);
    const long long cte1 = s.number("SELECT count(*) FROM korva_fis.cte");

    s.exec("SELECT korva_gen.generate(2)");
    EXPECT_NE(digest(s), scale1);
    const long long cte2 = s.number("SELECT count(*) FROM korva_fis.cte");
    // Doubling the scale must about double the CT-e, within 5 percent: from 1000 the new count
    // must lie strictly between 1900 and 2100. Multiplying before dividing keeps the integer
    // arithmetic from losing the fraction of the factor. With no CT-e at scale 1 the two limits
    // cannot both hold, so empty data fails too.
    EXPECT_GT(cte2, cte1 * 19 / 10);
    EXPECT_LT(cte2, cte1 * 21 / 10);

    // Generating scale 1 again replaces everything by exactly the template's data.
    s.exec("SELECT korva_gen.generate(1)");
    EXPECT_EQ(digest(s), scale1);

    // P0001 is what PL/pgSQL reports for a RAISE EXCEPTION without a code of its own. It shows
    // that scale 0 is refused on purpose, not through an accident such as a division by zero,
    // which has another code.
    EXPECT_EQ(s.failure("SELECT korva_gen.generate(0)").sqlstate, "P0001");
}

TEST(Generator, EveryForeignKeyHolds)
{
    // The generator loads without row-by-row key checks, so check every key here.
    Session s(generatedDb());
    const auto keys = s.rows(R"(
        SELECT c.conname,
               format('SELECT count(*) FROM %s ch WHERE ch.%I IS NOT NULL AND NOT EXISTS '
                      '(SELECT 1 FROM %s p WHERE p.%I = ch.%I)',
                      c.conrelid::regclass, a.attname, c.confrelid::regclass, pa.attname, a.attname)
          FROM pg_constraint c
          JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1]
          JOIN pg_attribute pa ON pa.attrelid = c.confrelid AND pa.attnum = c.confkey[1]
         WHERE c.contype = 'f' AND cardinality(c.conkey) = 1
           AND c.connamespace::regnamespace::text LIKE 'korva%'
         ORDER BY 1)");
    // Guards the loop against passing for want of work: if the catalog filter matched nothing, for
    // example after a schema was renamed, there would be no key left to fail.
    ASSERT_GE(keys.size(), 15u);
    // Column 0 is the constraint name for the message, column 1 the generated SQL.
    for (const auto& k : keys)
        EXPECT_EQ(s.number(*k[1]), 0) << "rows without their parent: " << *k[0];
}

// Each case is a query that must give more than zero. Where a case speaks of the first driver or
// of what was entered earlier, the order is that of the row ids, so the generator has to insert
// those rows in the intended order.
TEST(Generator, HoldsEveryKindOfRowTheReportsMeet)
{
    Session s(generatedDb());
    struct Case {
        // Completes the failure message after "no ", as in "no open trip", so it names the missing
        // kind of row.
        const char* what;
        const char* sql;  // counts the rows of that kind
    };
    // Two counts are shifted to fit the common test for more than zero: driver codes need at least
    // two different lengths (2 - 1 = 1), and tomador_papel at least five different values (5 - 4 =
    // 1). Dates are compared with fixed days or with each other, not with today, so the result
    // does not change as time passes. The case for a month's last day wants rows such as
    // 2024-02-29 15:30, which a filter ending at 2024-02-29 00:00 would lose.
    const Case cases[] = {
        {"company with a logo", "SELECT count(*) FROM korva_fis.empresa WHERE logotipo IS NOT NULL"},
        {"company without a logo", "SELECT count(*) FROM korva_fis.empresa WHERE logotipo IS NULL"},
        {"company with a two-digit code", "SELECT count(*) FROM korva_fis.empresa WHERE codigo_empresa >= 10"},
        {"company name with accented small letters", "SELECT count(*) FROM korva_fis.empresa WHERE razao_social ~ '[áéíóúãõâêôç]'"},
        {"city without state", "SELECT count(*) FROM korva_fin.cidade WHERE uf IS NULL"},
        {"city name over 20 characters", "SELECT count(*) FROM korva_fin.cidade WHERE length(descricao) > 20"},
        {"customer name with a quote", "SELECT count(*) FROM korva_ven.entidade WHERE nome LIKE '%''%'"},
        {"customer code other than its id", "SELECT count(*) FROM korva_ven.entidade WHERE codigo_entidade <> id_entidade"},
        {"active driver", "SELECT count(*) FROM korva_rh.funcionario WHERE situacao = 'A'"},
        {"dismissed driver with CT-e", "SELECT count(DISTINCT f.codigo_funcionario) FROM korva_rh.funcionario f "
                                        "JOIN korva_fis.cte_motorista m ON m.codigo_motorista = f.codigo_funcionario WHERE f.situacao = 'D'"},
        {"expired licence", "SELECT count(*) FROM korva_rh.funcionario WHERE data_validade_cnh < '2024-12-31'"},
        {"driver codes of different lengths", "SELECT count(DISTINCT length(codigo_funcionario::text)) - 1 FROM korva_rh.funcionario"},
        {"tractor", "SELECT count(*) FROM korva_fro.equipamento WHERE tipo_rodado = '03' AND id_categoria_meta IS NOT NULL"},
        {"trailer", "SELECT count(*) FROM korva_fro.equipamento WHERE tipo_rodado = '00' AND id_categoria_meta IS NULL"},
        {"rigid truck", "SELECT count(*) FROM korva_fro.equipamento WHERE tipo_rodado IN ('01', '02')"},
        {"plate with a hyphen", "SELECT count(*) FROM korva_fro.equipamento WHERE numero_placa LIKE '%-%'"},
        {"vehicle without a usual driver", "SELECT count(*) FROM korva_ven.parametro_equipamento WHERE codigo_motorista IS NULL"},
        {"closed trip", "SELECT count(*) FROM korva_fis.cte_viagem WHERE situacao = 'F'"},
        {"open trip", "SELECT count(*) FROM korva_fis.cte_viagem WHERE situacao = 'A'"},
        {"cancelled trip", "SELECT count(*) FROM korva_fis.cte_viagem WHERE situacao = 'C'"},
        {"closed trip without commission", "SELECT count(*) FROM korva_fis.cte_viagem WHERE situacao = 'F' AND comissao_motorista = 0"},
        {"closed trip with an average bonus", "SELECT count(*) FROM korva_fis.cte_viagem WHERE situacao = 'F' AND valor_gratificacao_media > 0"},
        {"closed trip without an average bonus", "SELECT count(*) FROM korva_fis.cte_viagem WHERE situacao = 'F' AND valor_gratificacao_media IS NULL"},
        {"trip with two drivers", "SELECT count(*) FROM (SELECT id_cte_viagem FROM korva_fis.cte_viagem_motorista GROUP BY 1 HAVING count(*) > 1) x"},
        {"trip of a subcontractor", "SELECT count(*) FROM korva_fis.cte_viagem WHERE id_subcontratado IS NOT NULL"},
        {"cancelled CT-e", "SELECT count(*) FROM korva_fis.cte WHERE situacao = 'C'"},
        {"CT-e replaced within its trip", "SELECT count(*) FROM korva_fis.cte o JOIN korva_fis.cte n "
                                           "ON n.id_cte_substituido = o.id_cte AND n.id_cte_viagem = o.id_cte_viagem"},
        {"CT-e replaced in another trip", "SELECT count(*) FROM korva_fis.cte o JOIN korva_fis.cte n "
                                           "ON n.id_cte_substituido = o.id_cte AND n.id_cte_viagem <> o.id_cte_viagem"},
        {"CT-e of no trip", "SELECT count(*) FROM korva_fis.cte WHERE id_cte_viagem IS NULL"},
        {"CT-e issued days before its trip", "SELECT count(*) FROM korva_fis.cte c JOIN korva_fis.cte_viagem v "
                                              "USING (id_cte_viagem) WHERE c.data_emissao < v.data_emissao - interval '1 day'"},
        {"CT-e without a vehicle", "SELECT count(*) FROM korva_fis.cte c WHERE NOT EXISTS "
                                   "(SELECT 1 FROM korva_fis.cte_veiculo v WHERE v.id_cte = c.id_cte)"},
        {"CT-e with three vehicles", "SELECT count(*) FROM (SELECT id_cte FROM korva_fis.cte_veiculo GROUP BY 1 HAVING count(*) = 3) x"},
        {"CT-e whose trailer was entered before the tractor",
         "SELECT count(*) FROM korva_fis.cte_veiculo r JOIN korva_fro.equipamento er USING (codigo_equipamento) "
         "JOIN korva_fis.cte_veiculo t ON t.id_cte = r.id_cte AND t.id_cte_veiculo > r.id_cte_veiculo "
         "JOIN korva_fro.equipamento et ON et.codigo_equipamento = t.codigo_equipamento "
         "WHERE er.tipo_rodado = '00' AND et.tipo_rodado = '03'"},
        {"CT-e without a driver", "SELECT count(*) FROM korva_fis.cte c WHERE NOT EXISTS "
                                  "(SELECT 1 FROM korva_fis.cte_motorista m WHERE m.id_cte = c.id_cte)"},
        {"CT-e with two drivers", "SELECT count(*) FROM (SELECT id_cte FROM korva_fis.cte_motorista GROUP BY 1 HAVING count(*) > 1) x"},
        {"CT-e whose first driver is the trip's second",
         "SELECT count(*) FROM korva_fis.cte c "
         "JOIN LATERAL (SELECT codigo_motorista FROM korva_fis.cte_motorista m WHERE m.id_cte = c.id_cte "
         "              ORDER BY id_cte_motorista LIMIT 1) cm ON true "
         "JOIN LATERAL (SELECT codigo_motorista FROM korva_fis.cte_viagem_motorista m WHERE m.id_cte_viagem = c.id_cte_viagem "
         "              ORDER BY id_cte_viagem_motorista LIMIT 1) vm ON true "
         "WHERE cm.codigo_motorista <> vm.codigo_motorista"},
        {"CT-e with two receivables", "SELECT count(*) FROM (SELECT id_cte FROM korva_fis.cte_titulo_receber GROUP BY 1 HAVING count(*) = 2) x"},
        {"authorised CT-e without receivables", "SELECT count(*) FROM korva_fis.cte c WHERE c.situacao = 'A' AND NOT EXISTS "
                                                "(SELECT 1 FROM korva_fis.cte_titulo_receber t WHERE t.id_cte = c.id_cte)"},
        {"CT-e with two trip-order lines", "SELECT count(*) FROM (SELECT id_cte FROM korva_fis.cte_viagem_pedido GROUP BY 1 HAVING count(*) = 2) x"},
        {"trip-order line with VALOR_CTE_UTILIZADO", "SELECT count(*) FROM korva_fis.cte_viagem_pedido WHERE valor_cte_utilizado IS NOT NULL"},
        {"trip-order line without VALOR_CTE_UTILIZADO", "SELECT count(*) FROM korva_fis.cte_viagem_pedido WHERE valor_cte_utilizado IS NULL"},
        {"trip-order line not weighed on arrival", "SELECT count(*) FROM korva_fis.cte_viagem_pedido WHERE peso_chegada IS NULL"},
        {"CT-e without commission figures on a commission trip",
         "SELECT count(*) FROM korva_fis.cte c JOIN korva_fis.cte_viagem v USING (id_cte_viagem) "
         "WHERE v.comissao_motorista = 1 AND c.valor_comissao_motorista IS NULL"},
        {"CT-e with a deduction", "SELECT count(*) FROM korva_fis.cte WHERE valor_deducao_motorista > 0"},
        {"CT-e paid by each party", "SELECT count(DISTINCT tomador_papel) - 4 FROM korva_fis.cte"},
        {"CT-e whose other paying party is missing", "SELECT count(*) FROM korva_fis.cte WHERE tomador_papel = 4 AND tomador_id_entidade IS NULL"},
        {"CT-e with a dispatcher", "SELECT count(*) FROM korva_fis.cte WHERE expedidor_razao_social IS NOT NULL"},
        {"CT-e of a city without state", "SELECT count(*) FROM korva_fis.cte c JOIN korva_fin.cidade d "
                                         "ON d.id_cidade IN (c.id_cidade_inicio_prestacao, c.id_cidade_fim_prestacao) WHERE d.uf IS NULL"},
        {"CT-e dated late on a month's last day",
         "SELECT count(*) FROM korva_fis.cte WHERE data_emissao::date = (date_trunc('month', data_emissao) "
         "+ interval '1 month - 1 day')::date AND data_emissao::time > '00:00'"},
        {"assessment with driver lines", "SELECT count(DISTINCT id_apuracao_gratificacao) FROM korva_fis.apuracao_gratificacaomotorista"},
        {"assessment without driver lines", "SELECT count(*) FROM korva_fis.apuracao_gratificacao a WHERE NOT EXISTS "
                                            "(SELECT 1 FROM korva_fis.apuracao_gratificacaomotorista m "
                                            "WHERE m.id_apuracao_gratificacao = a.id_apuracao_gratificacao)"},
        {"assessment across two months", "SELECT count(*) FROM korva_fis.apuracao_gratificacao "
                                         "WHERE date_trunc('month', data_inicial) <> date_trunc('month', data_final)"},
        {"assessment of one driver", "SELECT count(*) FROM korva_fis.apuracao_gratificacao WHERE codigo_motorista > 0"},
        {"assessment line with a bonus", "SELECT count(*) FROM korva_fis.apuracao_gratificacaomotorista WHERE valor_gratificacao > 0"},
        {"assessment line below its goal", "SELECT count(*) FROM korva_fis.apuracao_gratificacaomotorista WHERE valor_gratificacao = 0"},
        {"driver in two assessments of one category",
         "SELECT count(*) FROM (SELECT codigo_motorista, id_categoria_meta FROM korva_fis.apuracao_gratificacaomotorista "
         "GROUP BY 1, 2 HAVING count(*) > 1) x"},
        {"assessment line with CT-e on two plates",
         "SELECT count(*) FROM (SELECT g.id_apuracao_gratificamotorista FROM korva_fis.apuracao_gratificacao_viagens g "
         "JOIN korva_fis.cte_veiculo v ON v.id_cte = g.id_cte JOIN korva_fro.equipamento e USING (codigo_equipamento) "
         "WHERE e.tipo_rodado = '03' GROUP BY 1 HAVING count(DISTINCT e.numero_placa) > 1) x"},
        {"sample accounting inconsistency", "SELECT count(*) FROM korva_gen.inconsistencia_exemplo"},
    };
    // EXPECT keeps the loop going, so one run lists every kind that is missing.
    for (const auto& c : cases)
        EXPECT_GT(s.number(c.sql), 0) << "no " << c.what;

    // Date columns hold times of day.
    EXPECT_GT(s.number("SELECT count(*) FROM korva_fis.cte WHERE data_emissao::time <> '00:00' "
                       "AND data_saida::time <> '00:00' AND data_prestacao_servico::time <> '00:00'"), 900);
    // Trips with a null data_retorno are not counted, because a comparison with null is not true;
    // the limit applies to trips that have a return time.
    EXPECT_GT(s.number("SELECT count(*) FROM korva_fis.cte_viagem WHERE data_retorno::time <> '00:00'"), 300);
}

// Checks that the CT-e are spread fairly evenly, so that a report on one month has neither too few
// rows nor nearly all of them.
TEST(Generator, SpreadsTheCteOverTheYear)
{
    Session s(generatedDb());
    // CT-e issued before 2024 are left out. The two-digit month sorts as text in calendar order.
    const auto months = s.rows("SELECT to_char(data_emissao, 'MM'), count(*) FROM korva_fis.cte "
                               "WHERE data_emissao >= '2024-01-01' GROUP BY 1 ORDER BY 1");
    // A month without CT-e gives no row at all, so it shows up here as a missing group and not as
    // a zero below.
    ASSERT_EQ(months.size(), 12u);
    for (const auto& m : months) {
        // Both limits are exclusive: a month passes with 61 to 109 CT-e.
        EXPECT_GT(std::stoi(*m[1]), 60) << "month " << *m[0];
        EXPECT_LT(std::stoi(*m[1]), 110) << "month " << *m[0];
    }
}

// The reverse of the row-kind test: each query counts rows that break a rule, so the expected
// result is zero. A rule also passes when no row falls under it, so these checks rely on the data
// being there.
TEST(Generator, MoneyAddsUp)
{
    Session s(generatedDb());
    struct Case {
        const char* what;
        // A comparison with null is not true, so a plain <> skips rows with a missing figure. The
        // all-or-none case closes that gap for the commission: a row with a percentage but no
        // amount passes the first query, yet has one null among its four figures, which is neither
        // 0 nor 4. The inner joins likewise leave out CT-e without receivables.
        const char* sql;  // counts the rows where the figures disagree
    };
    // Net billing leaves out cancelled CT-e and those replaced within the same trip; one replaced
    // in another trip still counts. A trip with nothing left to count gets null from the LEFT
    // JOIN, and IS DISTINCT FROM then demands null in the trip too, where <> would let any value
    // pass. Trip-order lines are summed only for CT-e whose lines all have a value. Reaching the
    // goal exactly earns the bonus: with a goal of 10000.00 and 2 percent, billing 10000.00 gives
    // 200.00 and 9999.99 gives 0.
    const Case cases[] = {
        {"commission = base * percentage / 100, to the cent",
         "SELECT count(*) FROM korva_fis.cte WHERE percentual_comissao_motorista IS NOT NULL "
         "AND valor_comissao_motorista <> round(bs_calculo_comissao_motorista * percentual_comissao_motorista / 100, 2)"},
        {"commission figures all present or all absent",
         "SELECT count(*) FROM korva_fis.cte WHERE num_nulls(percentual_comissao_motorista, bs_calculo_comissao_motorista, "
         "valor_comissao_motorista, valor_deducao_motorista) NOT IN (0, 4)"},
        {"receivables sum to the CT-e total",
         "SELECT count(*) FROM korva_fis.cte c JOIN (SELECT t.id_cte, sum(r.valor) v FROM korva_fis.cte_titulo_receber t "
         "JOIN korva_fin.titulo_receber r USING (sequencial_titulo_receber) GROUP BY 1) s USING (id_cte) "
         "WHERE s.v <> c.valor_total_prestacao"},
        {"valued trip-order lines sum to the CT-e total",
         "SELECT count(*) FROM korva_fis.cte c JOIN (SELECT id_cte, sum(valor_cte_utilizado) v FROM korva_fis.cte_viagem_pedido "
         "GROUP BY 1 HAVING count(*) = count(valor_cte_utilizado)) s USING (id_cte) WHERE s.v <> c.valor_total_prestacao"},
        {"ICMS is 12% of the freight", "SELECT count(*) FROM korva_fis.cte WHERE valor_icms <> round(valor_total_prestacao * 0.12, 2)"},
        {"trip bonus = net billing * percentage / 100",
         "SELECT count(*) FROM korva_fis.cte_viagem WHERE percentual_gratificacao_media IS NOT NULL "
         "AND valor_gratificacao_media <> round(coalesce(valor_faturamento_liquido, 0) * percentual_gratificacao_media / 100, 2)"},
        {"net billing = freight less ICMS of the CT-e that stay",
         "SELECT count(*) FROM korva_fis.cte_viagem v LEFT JOIN (SELECT c.id_cte_viagem, sum(c.valor_total_prestacao - c.valor_icms) l "
         "FROM korva_fis.cte c WHERE c.situacao <> 'C' AND NOT EXISTS (SELECT 1 FROM korva_fis.cte s "
         "WHERE s.id_cte_substituido = c.id_cte AND s.id_cte_viagem = c.id_cte_viagem) GROUP BY 1) x USING (id_cte_viagem) "
         "WHERE v.valor_faturamento_liquido IS DISTINCT FROM x.l"},
        {"assessment line billing = its counted CT-e",
         "SELECT count(*) FROM korva_fis.apuracao_gratificacaomotorista m JOIN (SELECT id_apuracao_gratificamotorista, "
         "sum(faturamento_buto) b FROM korva_fis.apuracao_gratificacao_viagens GROUP BY 1) g USING (id_apuracao_gratificamotorista) "
         "WHERE g.b <> m.faturamento_bruto"},
        {"bonus = percentage of the billing once the goal is reached",
         "SELECT count(*) FROM korva_fis.apuracao_gratificacaomotorista WHERE valor_gratificacao <> "
         "CASE WHEN faturamento_bruto >= valor_meta THEN round(faturamento_bruto * percentual_gratificacao / 100, 2) ELSE 0 END"},
        {"counted CT-e lie in the assessment's trips",
         "SELECT count(*) FROM korva_fis.apuracao_gratificacao_viagens g JOIN korva_fis.cte c USING (id_cte) "
         "WHERE c.id_cte_viagem <> g.id_cte_viagem OR c.valor_total_prestacao <> g.faturamento_buto"},
    };
    // The label states the rule that should hold, and the value printed on failure is the number
    // of rows that break it.
    for (const auto& c : cases)
        EXPECT_EQ(s.number(c.sql), 0) << c.what;
}

TEST(Generator, LogosAreBitmaps)
{
    Session s(generatedDb());
    // Results arrive as text, so the binary column is encoded in base64 and decoded again below.
    const auto logos = s.rows("SELECT codigo_empresa, encode(logotipo, 'base64') FROM korva_fis.empresa "
                              "WHERE logotipo IS NOT NULL ORDER BY 1");
    ASSERT_EQ(logos.size(), 3u);
    for (const auto& l : logos) {
        // PostgreSQL breaks base64 output into lines; fromBase64 skips characters outside the
        // alphabet by default, so the line breaks do no harm.
        const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(*l[1]));
        QImage image;
        // Naming the format makes Qt read the bytes as BMP only, so a logo stored as PNG fails
        // even though Qt could show it. The ASSERT also keeps the pixel reads below away from an
        // empty image.
        ASSERT_TRUE(image.loadFromData(bytes, "BMP")) << "company " << *l[0];
        EXPECT_EQ(image.size(), QSize(48, 16));
        // Compares the left edge halfway down the 16 rows with the top left corner; a logo of a
        // single colour would fail.
        EXPECT_NE(image.pixel(0, 8), image.pixel(0, 0)) << "a band of colour on white";
    }
}

// The steps share one Session on purpose: staged inconsistencies belong to the session that
// produced them, so another connection would have nothing to record.
TEST(Generator, SimulatedPostingFailureLeavesItsInconsistencies)
{
    Session s(generatedDb());
    // The CALL fails and its own transaction is rolled back, yet the inconsistencies it staged
    // must still be there for the next call. If it succeeded, failure would report that and return
    // an empty error, and the search for CTB_ONLINE would fail as well.
    const auto err = s.failure("CALL korva_gen.simula_falha_contabil()");
    EXPECT_NE(std::string(err.what()).find("CTB_ONLINE"), std::string::npos);

    // The error path of the library: record, read, reset and empty.
    s.exec("CALL korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    // Only grava puts the staged rows into the table, so these five prove that they outlived the
    // failed call.
    EXPECT_EQ(s.number("SELECT count(*) FROM korva_fis.inconsistencia_contabilizacao"), 5);
    // One description has to be longer than 250 characters, so that readers of the table meet an
    // overlong text; length counts characters, not bytes, so accents do not inflate it.
    EXPECT_EQ(s.number("SELECT count(*) FROM korva_fis.inconsistencia_contabilizacao "
                       "WHERE length(descricao_erro) > 250"), 1);
    // zera discards what is staged and leaves recorded rows alone, so emptying the table takes the
    // separate DELETE that follows.
    s.exec("CALL korva_fis.pkg_inconsistencia_contabil__zera_inconsistencia()");
    s.exec("DELETE FROM korva_fis.inconsistencia_contabilizacao");
    EXPECT_EQ(s.number("SELECT count(*) FROM korva_fis.inconsistencia_contabilizacao"), 0);
}
