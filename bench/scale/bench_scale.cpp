// How the report statements grow with the data: each statement of the commission report
// (analytic and synthetic, by CT-e emission date and by trip return date), the overall bonus
// total and the bonus report's two statements, for one month (March 2024, every company, no
// other filter), on the generator's data at scale 100 and at a larger scale (1000 by default).
//
//   scripts/bench --scale 1000 bench_scale
//
// builds both databases (comissao_template at the larger scale, comissao_escala_100) and runs
// this. On a running server: COMISSAO_BENCH_DB=<large> COMISSAO_BENCH_DB_BASE=<scale 100>
// build/bench/scale/bench_scale [RUNS].
//
// First the plans at the larger scale, from EXPLAIN (ANALYZE, BUFFERS) of the translated text
// with the values db::Query binds, with the CT-e tables each reads whole; then the times:
// every statement run through db::Query at both scales back to back, RUNS times (3 by
// default), every row read. The table gives the best and worst run of each scale, the rows,
// and the growth of time and rows from the small to the large scale.
//
// Before the times it checks, at the small scale (and at the large one too with
// COMISSAO_BENCH_COMPARE=all), that each statement gives the same rows as the same statement
// with the ERP's own text put back where the library writes a condition in another form
// (tests/support/FormasOriginais.h); it stops with status 1 when they differ.
//
// With COMISSAO_BENCH_SQL=<folder>, each statement is also written there as the server
// receives it, ready for psql: PREPARE with the bound values' types, then EXPLAIN EXECUTE.
//
// The sessions run under a default server's planner settings (JIT on, random_page_cost 4),
// set by value in each session: the throw-away server of scripts/pg starts with JIT off and
// random_page_cost 1.1 on its command line, so RESET would give those. The statements run
// under the library's own (JIT off around each, relatorio::semJit), the plans too. The
// settings in effect and the machine's load average are printed with the figures.
#include "bench/support/PlanoConsulta.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/sql/Translator.h"
#include "reports/bonus/ConsultasBonus.h"
#include "reports/commission/ConsultasComissao.h"
#include "reports/common/ConsultaRelatorio.h"
#include "tests/support/FormasOriginais.h"

#include <libpq-fe.h>

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string variavel(const char* nome, const char* padrao)
{
    const char* v = std::getenv(nome);
    return v && *v ? v : padrao;
}

// A connection to one database with a default server's session settings.
struct Banco {
    std::string nome;
    PGconn* conn = nullptr;
    std::unique_ptr<db::Database> database;

    explicit Banco(std::string n) : nome(std::move(n))
    {
        const std::string info = "dbname=" + nome;
        conn = PQconnectdb(info.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            std::fprintf(stderr, "%s: %s", nome.c_str(), PQerrorMessage(conn));
            std::exit(2);
        }
        PGresult* r = PQexec(conn, "SET jit = on; SET random_page_cost = 4");
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "%s: %s", nome.c_str(), PQresultErrorMessage(r));
            std::exit(2);
        }
        PQclear(r);
        database = std::make_unique<db::Database>(QString::fromStdString("Escala_" + nome), db::Dialect::Oracle);
        database->setHandle(conn);
    }
    ~Banco()
    {
        database->setHandle(nullptr);
        PQfinish(conn);
    }
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;

    long long conta(const char* sql) const
    {
        PGresult* r = PQexec(conn, sql);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "%s: %s", nome.c_str(), PQresultErrorMessage(r));
            std::exit(2);
        }
        const long long n = std::atoll(PQgetvalue(r, 0, 0));
        PQclear(r);
        return n;
    }
};

const QDate kInicio(2024, 3, 1);
const QDate kFim(2024, 3, 31);

comissao::FiltrosComissao filtrosComissao(int documento, int data)
{
    comissao::FiltrosComissao f;
    f.dataInicio = kInicio;
    f.dataFim = kFim;
    f.filtroDocumento = documento;
    f.filtroData = data;
    return f;
}

struct Caso {
    const char* nome;
    std::function<void(db::Query&)> prepara;
    // What the statement's size is measured by when its own rows say nothing (the bonus
    // total is one row): a count on the database, or null for the statement's rows.
    const char* medida = nullptr;
};

std::function<void(db::Query&)> comissao(QStringList (*texto)(), int documento, int data)
{
    return [=](db::Query& q) {
        q.setSql(texto());
        relatorio::semJit(q);
        comissao::vinculaFiltros(q, filtrosComissao(documento, data));
    };
}

std::function<void(db::Query&)> bonus(QStringList (*texto)())
{
    return [=](db::Query& q) {
        q.setSql(texto());
        relatorio::semJit(q);
        bonus::FiltrosBonus f;
        f.dataInicio = kInicio;
        f.dataFim = kFim;
        bonus::vinculaFiltros(q, f);
    };
}

// The trips the bonus total sums: closed, with a bonus, of the month by the date basis.
const char* const kViagensRetorno =
    "SELECT count(*) FROM korva_fis.cte_viagem WHERE situacao = 'F' AND valor_gratificacao_media > 0"
    " AND data_retorno BETWEEN '2024-03-01' AND '2024-03-31 23:59:59'";
const char* const kViagensEmissaoCte =
    "SELECT count(DISTINCT c.id_cte_viagem) FROM korva_fis.cte c JOIN korva_fis.cte_viagem v USING (id_cte_viagem)"
    " WHERE v.situacao = 'F' AND v.valor_gratificacao_media > 0"
    " AND c.data_emissao BETWEEN '2024-03-01' AND '2024-03-31 23:59:59'";

const std::vector<Caso>& casos()
{
    static const std::vector<Caso> c = {
        {"commission analytic, CT-e emission", comissao(comissao::textoRelatorioFaturamento, 0, 0)},
        {"commission analytic, trip return", comissao(comissao::textoRelatorioFaturamento, 1, 3)},
        {"commission synthetic, CT-e emission", comissao(comissao::textoRelatorioSintetico, 0, 0)},
        {"commission synthetic, trip return", comissao(comissao::textoRelatorioSintetico, 1, 3)},
        {"bonus total, CT-e emission", comissao(comissao::textoTotalGratificacao, 0, 0), kViagensEmissaoCte},
        {"bonus total, trip return", comissao(comissao::textoTotalGratificacao, 1, 3), kViagensRetorno},
        {"bonus report analytic", bonus(bonus::textoRelatorio)},
        {"bonus report synthetic", bonus(bonus::textoRelatorioSintetico)},
    };
    return c;
}

// One line of a single-value query's answer.
std::string valor(Banco& b, const char* sql)
{
    PGresult* r = PQexec(b.conn, sql);
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : "?";
    PQclear(r);
    return v;
}

// The planner settings of the session and the server's memory, as the figures were taken.
void imprimeAmbiente(Banco& b)
{
    std::printf("%s settings: jit %s, random_page_cost %s, work_mem %s, effective_cache_size %s, shared_buffers %s,"
                " max_parallel_workers_per_gather %s (the statements: jit off around each)\n",
                b.nome.c_str(), valor(b, "SHOW jit").c_str(), valor(b, "SHOW random_page_cost").c_str(),
                valor(b, "SHOW work_mem").c_str(), valor(b, "SHOW effective_cache_size").c_str(),
                valor(b, "SHOW shared_buffers").c_str(), valor(b, "SHOW max_parallel_workers_per_gather").c_str());
}

// The machine's load average (1, 5 and 15 minutes), when the system tells it.
std::string cargaDaMaquina()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return "unknown";
    const QList<QByteArray> partes = f.readAll().split(' ');
    return partes.size() >= 3 ? (partes[0] + ' ' + partes[1] + ' ' + partes[2]).toStdString() : "unknown";
}

void executa(Banco& b, const char* sql)
{
    PGresult* r = PQexec(b.conn, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s: %s", sql, PQresultErrorMessage(r));
        std::exit(2);
    }
    PQclear(r);
}

// The plan under the settings the library runs the statement with (JIT off).
void imprimePlano(Banco& b, const Caso& c)
{
    db::Query q(*b.database);
    c.prepara(q);
    executa(b, "SET jit = off");
    const QStringList plano = benchsupport::planoExplicado(b.conn, q, c.nome);
    executa(b, "SET jit = on");
    std::printf("== %s (%s)\n", c.nome, b.nome.c_str());
    for (const QString& linha : plano) std::printf("%s\n", linha.toUtf8().constData());
    const QStringList inteiras = benchsupport::lidasInteiras(plano, QStringLiteral("cte\\w*|apuracao\\w*"));
    std::printf("-- CT-e and assessment tables read whole: %s\n\n",
                inteiras.isEmpty() ? "none" : inteiras.join(QStringLiteral(", ")).toUtf8().constData());
    std::fflush(stdout);
}

// The statement as db::Query sends it, as a psql script.
void escreveSql(const Caso& c, Banco& b, const std::string& pasta, size_t n)
{
    db::Query q(*b.database);
    c.prepara(q);
    const sql::Translation t = sql::translate(q.text().toStdString());
    QStringList tipos, valores;
    for (const sql::Parameter& p : t.params) {
        db::ParamValue& pv = q.param(QString::fromStdString(p.name));
        if (pv.type() == db::FieldType::Float) {
            tipos << QStringLiteral("numeric");
            valores << QString::number(pv.asFloat(), 'g', 17);
        } else {
            tipos << QStringLiteral("timestamp");
            valores << QLatin1Char('\'') + pv.asDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char('\'');
        }
    }
    QFile f(QString::fromStdString(pasta + "/" + std::to_string(n) + ".sql"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: cannot write\n", f.fileName().toUtf8().constData());
        std::exit(2);
    }
    const QString texto = QStringLiteral("-- %1\nPREPARE q(%2) AS\n%3;\nEXPLAIN (ANALYZE, BUFFERS) EXECUTE q(%4);\n")
                              .arg(QString::fromUtf8(c.nome), tipos.join(QStringLiteral(", ")),
                                   QString::fromStdString(t.text), valores.join(QStringLiteral(", ")));
    f.write(texto.toUtf8());
}

// The statement as the library writes it and with the ERP's text put back give the same rows.
bool mesmasLinhas(Banco& b, const Caso& c)
{
    const Clock::time_point inicio = Clock::now();
    db::Query atual(*b.database);
    c.prepara(atual);
    db::Query original(*b.database);
    c.prepara(original);
    int trocas = 0;
    original.setSql(testsupport::comFormasOriginais(original.sql(), trocas));
    if (trocas == 0) {
        std::printf("%-38s %s: the ERP's text as it is\n", c.nome, b.nome.c_str());
        return true;
    }
    atual.open();
    const QStringList a = testsupport::linhasOrdenadas(atual);
    original.open();
    const QStringList o = testsupport::linhasOrdenadas(original);
    const bool iguais = a == o;
    std::printf("%-38s %s: %d blocks of the ERP's text, rows %lld / %lld: %s (%.0f ms)\n", c.nome, b.nome.c_str(),
                trocas, static_cast<long long>(a.size()), static_cast<long long>(o.size()),
                iguais ? "same rows" : "DIFFERENT", std::chrono::duration<double, std::milli>(Clock::now() - inicio).count());
    std::fflush(stdout);
    return iguais;
}

struct Medida {
    double melhor = std::numeric_limits<double>::max();
    double pior = 0;
    long long linhas = 0;
};

void mede(Banco& b, const Caso& c, Medida& m)
{
    const Clock::time_point inicio = Clock::now();
    db::Query q(*b.database);
    c.prepara(q);
    q.open();
    long long linhas = 0;
    for (q.first(); !q.eof(); q.next()) ++linhas;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - inicio).count();
    m.melhor = std::min(m.melhor, ms);
    m.pior = std::max(m.pior, ms);
    m.linhas = c.medida ? b.conta(c.medida) : linhas;
}

double razao(double a, double b)
{
    return b > 0 ? a / b : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("PGHOST")) {
        std::fprintf(stderr, "PGHOST is not set: run through scripts/bench\n");
        return 2;
    }
    const int execucoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    Banco pequeno(variavel("COMISSAO_BENCH_DB_BASE", "comissao_escala_100"));
    Banco grande(variavel("COMISSAO_BENCH_DB", "comissao_template"));

    imprimeAmbiente(pequeno);
    imprimeAmbiente(grande);
    std::printf("\n");

    const std::string pastaSql = variavel("COMISSAO_BENCH_SQL", "");
    if (!pastaSql.empty())
        for (size_t i = 0; i < casos().size(); ++i) escreveSql(casos()[i], grande, pastaSql, i + 1);

    bool iguais = true;
    for (const Caso& c : casos()) iguais = mesmasLinhas(pequeno, c) && iguais;
    if (variavel("COMISSAO_BENCH_COMPARE", "") == "all")
        for (const Caso& c : casos()) iguais = mesmasLinhas(grande, c) && iguais;
    std::printf("\n");
    if (!iguais) return 1;

    for (const Caso& c : casos()) imprimePlano(grande, c);

    // Both scales back to back, statement by statement, so that both see the same load.
    const std::string cargaAntes = cargaDaMaquina();
    std::vector<Medida> p(casos().size()), g(casos().size());
    for (int r = 0; r < execucoes; ++r)
        for (size_t i = 0; i < casos().size(); ++i) {
            mede(pequeno, casos()[i], p[i]);
            mede(grande, casos()[i], g[i]);
        }

    std::printf("%d runs each; best (worst) wall time through db::Query, every row read; small %s, large %s\n",
                execucoes, pequeno.nome.c_str(), grande.nome.c_str());
    std::printf("load average (1, 5, 15 min) before the runs %s, after %s\n", cargaAntes.c_str(),
                cargaDaMaquina().c_str());
    std::printf("%-38s %9s %9s %6s %19s %19s %7s %13s\n", "statement", "rows", "rows", "rows", "ms small",
                "ms large", "time", "time growth /");
    std::printf("%-38s %9s %9s %6s %19s %19s %7s %13s\n", "", "small", "large", "growth", "", "", "growth",
                "rows growth");
    for (size_t i = 0; i < casos().size(); ++i) {
        const double linhas = razao(double(g[i].linhas), double(p[i].linhas));
        const double tempo = razao(g[i].melhor, p[i].melhor);
        char pm[32], gm[32];
        std::snprintf(pm, sizeof pm, "%.0f (%.0f)", p[i].melhor, p[i].pior);
        std::snprintf(gm, sizeof gm, "%.0f (%.0f)", g[i].melhor, g[i].pior);
        std::printf("%-38s %9lld %9lld %5.1fx %19s %19s %6.1fx %13.2f%s\n", casos()[i].nome, p[i].linhas,
                    g[i].linhas, linhas, pm, gm, tempo, razao(tempo, linhas),
                    casos()[i].medida ? "  (rows: trips)" : "");
    }
    return 0;
}
