#include "platform/sql/OuterJoins.h"

#include "platform/sql/Parser.h"

#include <algorithm>

namespace sql::detail {

namespace {

void collectOrder(const JoinGroup& g, std::vector<size_t>& order)
{
    order.push_back(g.root);
    for (const JoinStep& s : g.steps) {
        if (s.kind == JoinStep::Kind::Cross) collectOrder(*s.nested, order);
        else order.push_back(s.item);
    }
}

void addUnique(std::vector<size_t>& v, size_t x)
{
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}

} // namespace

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
            if (p != m) addUnique(parents[m], p);
    }
    for (size_t i = 0; i < itemCount; ++i)
        if (outer[i] && parents[i].empty())
            fail("tabela marcada com (+) sem condição que a ligue a outra tabela", firstMark[i]);

    // One group per item without (+), in FROM order. Slots of merged groups are emptied.
    std::vector<std::unique_ptr<JoinGroup>> groups;
    std::vector<long> groupOf(itemCount, -1);
    for (size_t i = 0; i < itemCount; ++i) {
        if (outer[i]) continue;
        groupOf[i] = static_cast<long>(groups.size());
        auto g = std::make_unique<JoinGroup>();
        g->root = i;
        groups.push_back(std::move(g));
    }
    if (groups.empty() && itemCount > 0) fail("todas as tabelas da consulta estão marcadas com (+)", firstMark[0]);

    auto itemsOf = [](const JoinGroup& g) {
        std::vector<size_t> items;
        collectOrder(g, items);
        return items;
    };

    size_t remaining = static_cast<size_t>(std::count(outer.begin(), outer.end(), true));
    while (remaining > 0) {
        // The first outer item, in FROM order, whose parents are all in place.
        size_t next = itemCount;
        for (size_t i = 0; i < itemCount && next == itemCount; ++i) {
            if (!outer[i] || groupOf[i] >= 0) continue;
            if (std::all_of(parents[i].begin(), parents[i].end(), [&](size_t p) { return groupOf[p] >= 0; })) next = i;
        }
        if (next == itemCount) {
            for (size_t i = 0; i < itemCount; ++i)
                if (outer[i] && groupOf[i] < 0) fail("tabelas ligadas com (+) uma à outra em ciclo", firstMark[i]);
        }
        std::vector<long> involved;
        for (size_t p : parents[next])
            if (std::find(involved.begin(), involved.end(), groupOf[p]) == involved.end()) involved.push_back(groupOf[p]);
        std::sort(involved.begin(), involved.end());
        const long target = involved.front();
        for (size_t k = 1; k < involved.size(); ++k) {
            std::unique_ptr<JoinGroup> merged = std::move(groups[static_cast<size_t>(involved[k])]);
            for (size_t item : itemsOf(*merged)) groupOf[item] = target;
            JoinStep step{JoinStep::Kind::Cross, 0, {}, std::move(merged)};
            groups[static_cast<size_t>(target)]->steps.push_back(std::move(step));
        }
        groups[static_cast<size_t>(target)]->steps.push_back(JoinStep{JoinStep::Kind::Left, next, on[next], nullptr});
        groupOf[next] = target;
        plan.hasOuterJoins = true;
        --remaining;
    }

    for (auto& g : groups) {
        if (!g) continue;
        collectOrder(*g, plan.order);
        plan.groups.push_back(std::move(*g));
    }
    return plan;
}

} // namespace sql::detail
