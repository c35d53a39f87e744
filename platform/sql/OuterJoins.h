#pragma once

// Planning of Oracle's (+) outer joins for one query level: which FROM items become
// LEFT JOINs, with which conditions in their ON clauses, and in which order.

#include "platform/sql/Lexer.h"

#include <cstddef>
#include <vector>

namespace sql::detail {

// What one top-level AND-ed condition of WHERE refers to, by index of the level's
// FROM items (in FROM order).
struct ConjunctRefs {
    std::vector<size_t> marked;     // items with a (+) column in the condition
    std::vector<size_t> referenced; // items named without (+)
    Pos pos;
};

// An outer-joined item with the conditions of its ON clause.
struct OuterJoin {
    size_t item = 0;
    std::vector<size_t> on;
};

struct JoinPlan {
    std::vector<size_t> inner;     // items without (+), in FROM order
    std::vector<OuterJoin> outer;  // marked items, each after all its parents
    std::vector<size_t> where;     // conditions that stay in WHERE, in their order
    std::vector<size_t> order;     // the items in the order the plan prints them
};

// Each condition with (+) must mark exactly one item M; the other items it names are
// M's parents. M's conditions go to its ON clause, and M is joined after all its
// parents, the first ready item in FROM order first. Items without (+) come first, in
// FROM order. Conditions without (+) stay in WHERE, as in Oracle. Raises
// TranslateError for what Oracle refuses too (marks on two tables, outer joins in a
// cycle) and for a marked item without any join condition.
JoinPlan planJoins(size_t itemCount, const std::vector<ConjunctRefs>& conjuncts);

} // namespace sql::detail

namespace sql::detail {

struct ParsedStatement;

// The (+) pass, over every query level of the statement: each level's FROM list
// becomes one chain of join nodes when the level has outer joins (the items without
// (+) first, with CROSS JOIN, then each outer item with LEFT JOIN and its conditions,
// the marks taken off), the conditions left stay in WHERE, and a bare * lists the
// items in FROM order. Besides, DUAL leaves FROM and every subquery of FROM without an
// alias gets one (ora_subN, a name the statement does not use). Raises TranslateError
// for what Oracle refuses (see planJoins) and for marks it cannot place.
void eliminateOuterJoins(ParsedStatement& parsed);

} // namespace sql::detail
