#include "platform/sql/OuterJoins.h"

#include "platform/sql/Parser.h"

#include <algorithm>

namespace sql::detail {

JoinPlan planJoins(size_t itemCount, const std::vector<ConjunctRefs>& conjuncts)
{
    JoinPlan plan;
    std::vector<bool> outer(itemCount, false);
    std::vector<std::vector<size_t>> parents(itemCount);
    std::vector<std::vector<size_t>> on(itemCount);
    std::vector<Pos> firstMark(itemCount);

    for (size_t c = 0; c < conjuncts.size(); ++c) {
        const ConjunctRefs& r = conjuncts[c];
        if (r.marked.empty()) {
            plan.where.push_back(c);
            continue;
        }
        if (r.marked.size() > 1) fail("(+) em colunas de duas tabelas na mesma condição", r.pos);
        const size_t m = r.marked.front();
        if (!outer[m]) firstMark[m] = r.pos;
        outer[m] = true;
        on[m].push_back(c);
        for (size_t p : r.referenced)
            if (p != m && std::find(parents[m].begin(), parents[m].end(), p) == parents[m].end()) parents[m].push_back(p);
    }
    for (size_t i = 0; i < itemCount; ++i)
        if (outer[i] && parents[i].empty())
            fail("tabela marcada com (+) sem condição que a ligue a outra tabela", firstMark[i]);

    std::vector<bool> placed(itemCount, false);
    for (size_t i = 0; i < itemCount; ++i) {
        if (outer[i]) continue;
        plan.inner.push_back(i);
        placed[i] = true;
    }
    size_t remaining = itemCount - plan.inner.size();
    while (remaining > 0) {
        size_t next = itemCount;
        for (size_t i = 0; i < itemCount && next == itemCount; ++i) {
            if (placed[i]) continue;
            if (std::all_of(parents[i].begin(), parents[i].end(), [&](size_t p) { return placed[p]; })) next = i;
        }
        if (next == itemCount) { // what is left waits for itself
            for (size_t i = 0; i < itemCount; ++i)
                if (!placed[i]) fail("tabelas ligadas com (+) uma à outra em ciclo", firstMark[i]);
        }
        plan.outer.push_back(OuterJoin{next, on[next]});
        placed[next] = true;
        --remaining;
    }
    plan.order = plan.inner;
    for (const OuterJoin& o : plan.outer) plan.order.push_back(o.item);
    return plan;
}

} // namespace sql::detail
