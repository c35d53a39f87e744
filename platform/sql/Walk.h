#pragma once

// Walks over a statement's tree for the translator's passes.

#include "platform/sql/Ast.h"

namespace sql::detail {

// Calls visit(Expr&) on every expression of the tree, its children (nested queries
// included) before it.
template <class Visit> void walkExprs(Expr& e, Visit& visit);
template <class Visit> void walkExprs(Query& q, Visit& visit);

template <class Visit> void walkExprs(std::vector<OrderItem>& items, Visit& visit)
{
    for (OrderItem& o : items) walkExprs(*o.expr, visit);
}

template <class Visit> void walkExprs(FromItem& f, Visit& visit)
{
    if (f.query) walkExprs(*f.query, visit);
    if (f.left) walkExprs(*f.left, visit);
    if (f.right) walkExprs(*f.right, visit);
    if (f.on) walkExprs(*f.on, visit);
}

template <class Visit> void walkExprs(Query& q, Visit& visit)
{
    if (SelectCore* c = q.select.get()) {
        for (SelectItem& item : c->items) walkExprs(*item.expr, visit);
        for (FromPtr& f : c->from) walkExprs(*f, visit);
        if (c->where) walkExprs(*c->where, visit);
        for (ExprPtr& g : c->groupBy) walkExprs(*g, visit);
        if (c->having) walkExprs(*c->having, visit);
    }
    if (q.left) walkExprs(*q.left, visit);
    if (q.right) walkExprs(*q.right, visit);
    walkExprs(q.orderBy, visit);
}

template <class Visit> void walkExprs(Expr& e, Visit& visit)
{
    for (ExprPtr& a : e.args) walkExprs(*a, visit);
    if (e.query) walkExprs(*e.query, visit);
    if (e.over) {
        for (ExprPtr& p : e.over->partition) walkExprs(*p, visit);
        walkExprs(e.over->order, visit);
    }
    visit(e);
}

template <class Visit> void walkExprs(Statement& s, Visit& visit)
{
    if (s.query) walkExprs(*s.query, visit);
    if (s.where) walkExprs(*s.where, visit);
    for (auto& [column, value] : s.assignments) walkExprs(*value, visit);
    for (ExprPtr& v : s.values) walkExprs(*v, visit);
    for (StatementPtr& b : s.body) walkExprs(*b, visit);
}

} // namespace sql::detail
