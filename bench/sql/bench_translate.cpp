// Translation time of the commission report's analytic statement (the longest text the
// library runs): cold, through the whole tokenizer, parser and printer, and cached, as
// every Query that runs it again pays it.
#include "platform/sql/Translator.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string analyticStatement()
{
    const std::string path = std::string(COMISSAO_SOURCE_DIR) + "/tests/platform/sql/statements/commission_analytic.sql";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    while (!text.empty() && text.back() == '\n') text.pop_back(); // as Query joins its lines
    return text;
}

void TranslateAnalyticCold(benchmark::State& state)
{
    const std::string text = analyticStatement();
    for (auto _ : state) {
        sql::Translation t = sql::translate(text);
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(TranslateAnalyticCold)->Unit(benchmark::kMicrosecond);

void TranslateAnalyticCached(benchmark::State& state)
{
    const std::string text = analyticStatement();
    // A cache holding other statements too, as in a session: small maps are searched
    // without hashing, which would flatter the figure.
    for (int i = 0; i < 200; ++i) sql::translateCached("SELECT " + std::to_string(i) + " FROM DUAL");
    sql::translateCached(text);
    for (auto _ : state) {
        const sql::Translation& t = sql::translateCached(text);
        benchmark::DoNotOptimize(&t);
    }
}
BENCHMARK(TranslateAnalyticCached)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
