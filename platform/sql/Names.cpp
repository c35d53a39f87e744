/*
 * Finds dotted names that were parsed as columns but belong to a known schema, and turns them into
 * function calls in place. A walk over the statement keeps a stack of the FROM items of the open
 * query levels; a name becomes a call only if its qualifier matches none of them nor the table of
 * the UPDATE or DELETE. The key helpers fold names as Oracle compares them, so both sides of each
 * match must be built with them.
 */
#include "platform/sql/Names.h"

#include "platform/sql/OracleRules.h"
#include "platform/sql/Parser.h"

#include <optional>

namespace sql::detail {

// Only unquoted names count, and an alias makes no difference: SYS.DUAL d is DUAL, HR.DUAL is not.
bool isDual(const FromItem& f)
{
    if (f.kind != FromItem::Kind::Table) return false;
    const Name& n = f.table;
    auto is = [](const Ident& id, std::string_view w) { return !id.quoted && equalsIgnoreCase(id.text, w); };
    return (n.size() == 1 && is(n[0], "DUAL")) || (n.size() == 2 && is(n[0], "SYS") && is(n[1], "DUAL"));
}

// Joins the first count parts, so count must not exceed the size of the name: hr.Emp.id with 2
// gives HR.EMP. Quoted parts keep their case.
std::string nameKey(const Name& n, size_t count)
{
    std::string key;
    for (size_t i = 0; i < count; ++i) {
        if (i) key += '.';
        key += n[i].key();
    }
    return key;
}

LevelItem levelItem(const FromItem& f)
{
    LevelItem li;
    li.item = &f;
    li.dual = isDual(f);
    if (f.kind == FromItem::Kind::Table) {
        li.aliasKey = f.alias ? f.alias->key() : f.table.back().key();
        // An alias hides the table's name, so tableKey stays empty and only the alias can match. A
        // subquery without alias gets neither key.
        if (!f.alias) li.tableKey = nameKey(f.table, f.table.size());
    } else if (f.alias) {
        li.aliasKey = f.alias->key();
    }
    return li;
}

LevelItem statementTable(const Name& table, const std::optional<Ident>& alias)
{
    LevelItem li;
    li.aliasKey = alias ? alias->key() : table.back().key();
    if (!alias) li.tableKey = nameKey(table, table.size());
    return li;
}

bool qualifies(const std::string& key, size_t parts, const LevelItem& item)
{
    // For FROM hr.emp, both EMP (one part) and HR.EMP (two) match; for FROM hr.emp e, only E does.
    if (parts == 1) return item.aliasKey == key;
    if (parts == 2) return !item.tableKey.empty() && item.tableKey == key;
    return false;
}

namespace {

class PackageMemberPass {
public:
    void statement(Statement& s)
    {
        // Set before the walk because the conditions, values and subqueries below may name this
        // table.
        if (s.kind == Statement::Kind::Delete || s.kind == Statement::Kind::Update) table_ = statementTable(s.table, s.alias);
        if (s.query) query(*s.query);
        if (s.where) expr(*s.where);
        for (auto& [column, value] : s.assignments) expr(*value);
        for (ExprPtr& v : s.values) expr(*v);
        for (StatementPtr& b : s.body) statement(*b);
        // Cleared so that the next statement of a block does not see this one's table.
        table_.reset();
    }

private:
    void query(Query& q)
    {
        if (q.select) selectCore(*q.select);
        if (q.left) query(*q.left);
        if (q.right) query(*q.right);
        // ORDER BY of a query names what its select list gives; it is resolved outside
        // the level's tables.
        for (OrderItem& o : q.orderBy) expr(*o.expr);
    }

    void addItems(const FromItem& f, std::vector<const FromItem*>& items)
    {
        if (f.kind == FromItem::Kind::Join) {
            // Joins are flattened to their leaves, since a name can refer to either side but not
            // to the join itself.
            addItems(*f.left, items);
            addItems(*f.right, items);
            return;
        }
        if (isDual(f)) ++duals_;
        items.push_back(&f);
    }

    void fromItem(FromItem& f)
    {
        if (f.query) query(*f.query);
        if (f.left) fromItem(*f.left);
        if (f.right) fromItem(*f.right);
        if (f.on) expr(*f.on);
    }

    void selectCore(SelectCore& core)
    {
        const int dualsBefore = duals_;
        std::vector<const FromItem*> items;
        for (const FromPtr& f : core.from) addItems(*f, items);
        // All items are in scope before any expression is walked: the select list and the ON
        // conditions name tables of the FROM list.
        scopes_.push_back(std::move(items));
        for (SelectItem& item : core.items) expr(*item.expr);
        for (FromPtr& f : core.from) fromItem(*f);
        if (core.where) expr(*core.where);
        for (ExprPtr& g : core.groupBy) expr(*g);
        if (core.having) expr(*core.having);
        scopes_.pop_back();
        // The count goes back together with the scope, so DUAL in a subquery does not affect the
        // outer level.
        duals_ = dualsBefore;
    }

    void expr(Expr& e)
    {
        if (e.kind == ExprKind::Column) {
            column(e);
            return;
        }
        for (ExprPtr& a : e.args) expr(*a);
        if (e.query) query(*e.query);
        if (e.over) {
            for (ExprPtr& p : e.over->partition) expr(*p);
            for (OrderItem& o : e.over->order) expr(*o.expr);
        }
    }

    // Whether the first `parts` parts of the name name an item of the scopes (only
    // DUAL, if dualOnly).
    bool namesItem(const Name& n, size_t parts, bool dualOnly) const
    {
        // Spares building keys in the usual case of no DUAL in any open level.
        if (dualOnly && duals_ == 0) return false;
        const std::string key = nameKey(n, parts);
        // Outer levels are searched as well, so a correlated subquery can name their tables.
        for (const std::vector<const FromItem*>& scope : scopes_)
            for (const FromItem* f : scope) {
                if (dualOnly && !isDual(*f)) continue;
                const LevelItem li = levelItem(*f);
                if (dualOnly ? li.aliasKey == key : qualifies(key, parts, li)) return true;
            }
        if (table_ && !dualOnly && qualifies(key, parts, *table_)) return true;
        return false;
    }

    void column(Expr& e)
    {
        const Name& n = e.name;
        if (n.size() > 1) {
            if (namesItem(n, n.size() - 1, true)) fail("coluna de DUAL", e.pos);
            // A marked name stays a column: the (+) pass refuses it.
            if (!e.outerMark && (n.size() == 2 || n.size() == 3) && isKnownSchema(n[0])
                && !namesItem(n, n.size() - 1, false)) {
                // If HR is a known schema, HR.PKG.F becomes a call without arguments unless HR.PKG
                // is in scope; with FROM hr.emp, HR.EMP.ID stays a column. The name is left whole.
                e.kind = ExprKind::Function;
                return;
            }
        }
        if (n.size() > 3) fail("nome com mais de três partes", e.pos);
    }

    // The FROM items of the enclosing query levels (their keys are computed only for
    // the rare names that need them), and the table of UPDATE or DELETE.
    std::vector<std::vector<const FromItem*>> scopes_;
    std::optional<LevelItem> table_;
    // DUAL items in all open scopes, not just the innermost.
    int duals_ = 0;
};

} // namespace

void resolvePackageMembers(ParsedStatement& parsed)
{
    PackageMemberPass().statement(*parsed.statement);
}

} // namespace sql::detail
