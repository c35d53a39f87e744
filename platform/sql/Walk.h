#pragma once

// Walks over a statement's tree for the translator's passes.

#include "platform/sql/Ast.h"

namespace sql::detail {

// Calls onSelect(SelectCore&) on every query level before its contents, and
// onExpr(Expr&) on every expression after its children; nested queries included.
template <class OnExpr, class OnSelect> struct TreeWalk {
    OnExpr& onExpr;
    OnSelect& onSelect;

    void operator()(Expr& e)
    {
        for (ExprPtr& a : e.args) (*this)(*a);
        if (e.query) (*this)(*e.query);
        if (e.over) {
            for (ExprPtr& p : e.over->partition) (*this)(*p);
            (*this)(e.over->order);
        }
        onExpr(e);
    }

    void operator()(std::vector<OrderItem>& items)
    {
        for (OrderItem& o : items) (*this)(*o.expr);
    }

    void operator()(FromItem& f)
    {
        if (f.query) (*this)(*f.query);
        if (f.left) (*this)(*f.left);
        if (f.right) (*this)(*f.right);
        if (f.on) (*this)(*f.on);
    }

    void operator()(Query& q)
    {
        if (SelectCore* c = q.select.get()) {
            onSelect(*c);
            for (SelectItem& item : c->items) (*this)(*item.expr);
            for (FromPtr& f : c->from) (*this)(*f);
            if (c->where) (*this)(*c->where);
            for (ExprPtr& g : c->groupBy) (*this)(*g);
            if (c->having) (*this)(*c->having);
        }
        if (q.left) (*this)(*q.left);
        if (q.right) (*this)(*q.right);
        (*this)(q.orderBy);
    }

    void operator()(Statement& s)
    {
        if (s.query) (*this)(*s.query);
        if (s.where) (*this)(*s.where);
        for (auto& [column, value] : s.assignments) (*this)(*value);
        for (ExprPtr& v : s.values) (*this)(*v);
        for (StatementPtr& b : s.body) (*this)(*b);
    }
};

// Calls visit(Expr&) on every expression of the statement, its children (nested
// queries included) before it.
template <class Visit> void walkExprs(Statement& s, Visit& visit)
{
    auto none = [](SelectCore&) {};
    TreeWalk<Visit, decltype(none)>{visit, none}(s);
}

// Calls visit(SelectCore&) on every query level of the statement, nested ones
// included, before what it holds.
template <class Visit> void walkSelects(Statement& s, Visit& visit)
{
    auto none = [](Expr&) {};
    TreeWalk<decltype(none), Visit>{none, visit}(s);
}

} // namespace sql::detail
