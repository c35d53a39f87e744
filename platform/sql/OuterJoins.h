#pragma once

// Planning of Oracle's (+) outer joins for one query level: which FROM items become
// LEFT JOINs, with which conditions in their ON clauses, and in which order.

#include "platform/sql/Lexer.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace sql::detail {

// What one top-level AND-ed condition of WHERE refers to, by index of the level's
// FROM items (in FROM order).
struct ConjunctRefs {
    std::vector<size_t> marked;     // items with a (+) column in the condition
    std::vector<size_t> referenced; // items named without (+)
    Pos pos;
};

struct JoinGroup;

struct JoinStep {
    enum class Kind { Cross, Left } kind;
    size_t item = 0;                   // Left: the outer-joined item
    std::vector<size_t> on;            // Left: the conditions of its ON clause
    std::unique_ptr<JoinGroup> nested; // Cross: a group joined without condition
};

// One comma-separated entry of the printed FROM list: a root item followed by the
// items joined to it.
struct JoinGroup {
    size_t root = 0;
    std::vector<JoinStep> steps;
};

struct JoinPlan {
    std::vector<JoinGroup> groups; // in FROM order of their roots
    std::vector<size_t> where;     // conditions that stay in WHERE, in their order
    std::vector<size_t> order;     // the items in the order the plan prints them
    bool hasOuterJoins = false;
};

// Each condition with (+) must mark exactly one item M; the other items it names are
// M's parents. M's conditions go to its ON clause; M is joined after all its parents;
// items without (+) keep their FROM order, as separate FROM entries unless an outer
// item needs two of them (they are then joined with CROSS JOIN). Conditions without
// (+) stay in WHERE, as in Oracle. Raises TranslateError for what Oracle refuses too
// (marks on two tables, outer joins in a cycle) and for a marked item without any
// join condition.
JoinPlan planJoins(size_t itemCount, const std::vector<ConjunctRefs>& conjuncts);

} // namespace sql::detail
