/*
 * Checks how :name parameters become PostgreSQL's numbered $n ones, comparing the rewritten text
 * and the names listed in order of first use.
 */
#include "platform/db/NamedParams.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* in;
    const char* out;
    std::vector<std::string> names;
};

TEST(NamedParams, RewritesOnlyRealParameters)
{
    // Colons inside quotes, comments, $$ bodies and :: casts must survive untouched. Names match
    // without ASCII letter case, so :a and :A share $1; accented letters keep their case, hence
    // AçãO.
    const Case cases[] = {
        {"select :a, :A, :b", "select $1, $1, $2", {"A", "B"}},
        {"select ':a', \":a\" from t where x = :x", "select ':a', \":a\" from t where x = $1", {"X"}},
        {"select 'it''s :a' || :b", "select 'it''s :a' || $1", {"B"}},
        {"select x::numeric, :n::text", "select x::numeric, $1::text", {"N"}},
        {"select 1 -- :c\n, :d", "select 1 -- :c\n, $1", {"D"}},
        {"select /* :e */ :f", "select /* :e */ $1", {"F"}},
        {"select $$ :g $$, :h", "select $$ :g $$, $1", {"H"}},
        {"select :1, :2, :1", "select $1, $2, $1", {"1", "2"}},
        {"select 'Razão: '||:ação", "select 'Razão: '||$1", {"AçãO"}},
    };
    for (const Case& c : cases) {
        const auto t = db::rewriteNamedParams(c.in);
        EXPECT_EQ(t.text, c.out) << c.in;
        std::vector<std::string> names;
        for (const auto& p : t.params) names.push_back(p.name);
        EXPECT_EQ(names, c.names) << c.in;
    }
}

} // namespace
