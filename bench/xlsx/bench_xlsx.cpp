// 100 000 rows x 20 columns of a query to an xlsx file: the export the print form runs
// (db::Query fields typed by column, nulls blank, long numbers checked, written through
// the atomic writer, constant-memory mode) against libxlsxwriter fed straight from the
// same libpq result with the same conversions. Peak memory: the process's resident peak
// while one run writes, above what it held before (Linux resets the peak on request).
// The server is the one PGHOST/PGPORT name (scripts/bench starts one).
#include "forms/ExportLogic.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

constexpr int kRows = 100000;

// 6 numeric, 4 integer, 2 date, 1 timestamp, 7 text columns; one in ten rows has nulls.
const char* kStatement =
    "select (g * 1.37)::numeric(15,2) as n1, (g % 97)::numeric as n2, (g * 0.5)::float8 as n3,"
    " (g * 2.25)::numeric(12,2) as n4, (g / 3.0)::numeric(12,4) as n5,"
    " case when g % 10 = 0 then null else (g * 7.1)::numeric(14,2) end as n6,"
    " g as i1, g % 1000 as i2, (g * 3)::bigint as i3, case when g % 10 = 0 then null else g % 7 end as i4,"
    " date '2024-01-01' + (g % 365) as d1, case when g % 10 = 0 then null else date '2023-06-01' + (g % 200) end as d2,"
    " timestamp '2024-01-01 00:00:00' + g * interval '1 minute' as t1,"
    " 'Motorista ' || g as s1, 'Cliente ' || (g % 5000) as s2, lpad((g % 100000)::text, 8, '0') as s3,"
    " 'CT-e ' || g as s4, case when g % 10 = 0 then null else 'Obs ' || g end as s5, 'SP' as s6, 'Placa ABC' || (g % 9999) as s7"
    " from generate_series(1, 100000) g";

PGconn* connectOrDie()
{
    PGconn* c = PQconnectdb("dbname=postgres");
    if (PQstatus(c) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c));
    return c;
}

long statusKb(const char* key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return 0;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct PeakMemory {
    long before = statusKb("VmRSS:");
    PeakMemory() { resetPeak(); }
    double mb() const { return (statusKb("VmHWM:") - before) / 1024.0; }
};

void BM_ExportQuery(benchmark::State& state)
{
    PGconn* c = connectOrDie();
    db::Database database(QStringLiteral("Data_Base"), db::Dialect::PostgreSQL);
    database.setHandle(c);
    db::Query q(database);
    q.setSql(QString::fromLatin1(kStatement));
    q.open();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    double peak = 0;
    for (auto _ : state) {
        PeakMemory m;
        forms::writeSheetByColumnType(q, path, 1);
        peak = std::max(peak, m.mb());
    }
    state.counters["peak_mb"] = peak;
    state.counters["file_mb"] = QFile(path).size() / 1048576.0;
    state.SetItemsProcessed(state.iterations() * kRows);
    q.close();
}

// The same cells through libxlsxwriter alone: constant-memory mode, same formats, the
// header row, values converted from the libpq text as the query layer does.
void BM_LibxlsxwriterDirect(benchmark::State& state)
{
    PGconn* c = connectOrDie();
    PGresult* r = PQexecParams(c, kStatement, 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(c));
    const int rows = PQntuples(r);
    const int cols = PQnfields(r);
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("direct.xlsx")));
    const QByteArray tmp = QFile::encodeName(dir.path());
    double peak = 0;
    for (auto _ : state) {
        PeakMemory m;
        lxw_workbook_options opts{LXW_TRUE, const_cast<char*>(tmp.constData()), LXW_TRUE};
        lxw_workbook* wb = workbook_new_opt(path.constData(), &opts);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Relatório");
        workbook_add_worksheet(wb, nullptr);
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format(date, "dd/mm/yyyy");
        lxw_format* dateTime = workbook_add_format(wb);
        format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");
        for (int j = 0; j < cols; ++j) worksheet_write_string(ws, 0, static_cast<lxw_col_t>(j), PQfname(r, j), nullptr);
        for (int i = 0; i < rows; ++i) {
            const auto row = static_cast<lxw_row_t>(i + 1);
            for (int j = 0; j < cols; ++j) {
                if (PQgetisnull(r, i, j)) continue;
                const char* v = PQgetvalue(r, i, j);
                const auto col = static_cast<lxw_col_t>(j);
                if (j < 10) {
                    worksheet_write_number(ws, row, col, std::strtod(v, nullptr), nullptr);
                } else if (j < 13) {
                    lxw_datetime dt{};
                    std::sscanf(v, "%d-%d-%d %d:%d:%lf", &dt.year, &dt.month, &dt.day, &dt.hour, &dt.min, &dt.sec);
                    worksheet_write_datetime(ws, row, col, &dt, j == 12 ? dateTime : date);
                } else {
                    worksheet_write_string(ws, row, col, v, nullptr);
                }
            }
        }
        if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
        peak = std::max(peak, m.mb());
    }
    state.counters["peak_mb"] = peak;
    state.SetItemsProcessed(state.iterations() * kRows);
    PQclear(r);
    PQfinish(c);
}

BENCHMARK(BM_ExportQuery)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LibxlsxwriterDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
