// What the web-service contracts add to loading the library: the registration of every
// unit into empty registries, and the first use of every class (member resolution).
#include "webservices/Registro.h"

#include <benchmark/benchmark.h>

static void BM_RegistraContratos(benchmark::State& state)
{
    for (auto _ : state) {
        soap::TypeRegistry tipos;
        soap::InterfaceRegistry interfaces;
        webservices::registraContratos(tipos, interfaces);
        benchmark::DoNotOptimize(tipos.entries().size());
    }
}
BENCHMARK(BM_RegistraContratos)->Unit(benchmark::kMicrosecond);

static void BM_ResolveTodasAsClasses(benchmark::State& state)
{
    for (auto _ : state) {
        soap::TypeRegistry tipos;
        soap::InterfaceRegistry interfaces;
        webservices::registraContratos(tipos, interfaces);
        for (const auto& e : tipos.entries())
            if (e.decl->category == soap::Category::Class) benchmark::DoNotOptimize(&tipos.classType(e));
    }
}
BENCHMARK(BM_ResolveTodasAsClasses)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
