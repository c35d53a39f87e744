/*
 * Copies syntax trees by mutual recursion: a query copies its SELECT, that its FROM items and
 * expressions, and these lead back to nested queries. Nodes own their children, so the copy shares
 * none with the source and either can be rewritten or destroyed alone. Fields are copied one by
 * one: a field added to a struct must be added here too, or copies silently keep its default.
 */
#include "platform/sql/Ast.h"

namespace sql::detail {

namespace {

// Declared ahead for the SelectCore overload, which copies FROM items before this one is defined.
FromPtr clone(const FromItem& f);

std::vector<ExprPtr> clone(const std::vector<ExprPtr>& list)
{
    // List elements are dereferenced unchecked, so a list must hold no null pointer.
    std::vector<ExprPtr> copy;
    copy.reserve(list.size());
    for (const ExprPtr& e : list) copy.push_back(clone(*e));
    return copy;
}

std::vector<OrderItem> clone(const std::vector<OrderItem>& items)
{
    std::vector<OrderItem> copy;
    copy.reserve(items.size());
    for (const OrderItem& o : items) copy.push_back({clone(*o.expr), o.desc, o.nulls});
    return copy;
}

std::unique_ptr<SelectCore> clone(const SelectCore& c)
{
    auto copy = std::make_unique<SelectCore>();
    copy->pos = c.pos;
    copy->distinct = c.distinct;
    for (const SelectItem& item : c.items) copy->items.push_back({clone(*item.expr), item.alias});
    for (const FromPtr& f : c.from) copy->from.push_back(clone(*f));
    if (c.where) copy->where = clone(*c.where);
    copy->groupBy = clone(c.groupBy);
    if (c.having) copy->having = clone(*c.having);
    return copy;
}

FromPtr clone(const FromItem& f)
{
    auto copy = std::make_unique<FromItem>();
    copy->kind = f.kind;
    copy->pos = f.pos;
    copy->table = f.table;
    if (f.query) copy->query = clone(*f.query);
    copy->alias = f.alias;
    copy->joinType = f.joinType;
    if (f.left) copy->left = clone(*f.left);
    if (f.right) copy->right = clone(*f.right);
    if (f.on) copy->on = clone(*f.on);
    copy->fromMarks = f.fromMarks;
    return copy;
}

} // namespace

ExprPtr clone(const Expr& e)
{
    auto copy = std::make_unique<Expr>(e.kind, e.pos);
    copy->text = e.text;
    copy->index = e.index;
    copy->name = e.name;
    copy->outerMark = e.outerMark;
    copy->negated = e.negated;
    copy->distinct = e.distinct;
    copy->starArg = e.starArg;
    copy->hasOperand = e.hasOperand;
    copy->hasElse = e.hasElse;
    copy->args = clone(e.args);
    copy->ops = e.ops;
    if (e.query) copy->query = clone(*e.query);
    if (e.over) {
        copy->over = std::make_unique<WindowSpec>();
        copy->over->partition = clone(e.over->partition);
        copy->over->order = clone(e.over->order);
    }
    copy->type = e.type;
    // Only the pointer is copied: source and copy refer to the same rule, which neither owns.
    copy->function = e.function;
    return copy;
}

QueryPtr clone(const Query& q)
{
    auto copy = std::make_unique<Query>();
    copy->pos = q.pos;
    if (q.select) copy->select = clone(*q.select);
    copy->setOp = q.setOp;
    // A plain SELECT has neither side and a parenthesised query only the left, so each is tested.
    if (q.left) copy->left = clone(*q.left);
    if (q.right) copy->right = clone(*q.right);
    copy->orderBy = clone(q.orderBy);
    return copy;
}

} // namespace sql::detail
