#include "platform/sql/Names.h"

#include "platform/sql/OracleRules.h"
#include "platform/sql/Parser.h"

namespace sql::detail {

bool isDual(const FromItem& f)
{
    if (f.kind != FromItem::Kind::Table) return false;
    const Name& n = f.table;
    auto is = [](const Ident& id, std::string_view w) { return !id.quoted && equalsIgnoreCase(id.text, w); };
    return (n.size() == 1 && is(n[0], "DUAL")) || (n.size() == 2 && is(n[0], "SYS") && is(n[1], "DUAL"));
}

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

bool qualifies(const Name& qualifier, const LevelItem& item)
{
    if (qualifier.size() == 1) return item.aliasKey == nameKey(qualifier, 1);
    if (qualifier.size() == 2) return !item.tableKey.empty() && item.tableKey == nameKey(qualifier, 2);
    return false;
}

namespace {

class PackageMemberPass {
public:
    void statement(Statement& s)
    {
        const bool tableScope = s.kind == Statement::Kind::Delete || s.kind == Statement::Kind::Update;
        if (tableScope) scopes_.push_back({statementTable(s.table, s.alias)});
        if (s.query) query(*s.query);
        if (s.where) expr(*s.where);
        for (auto& [column, value] : s.assignments) expr(*value);
        for (ExprPtr& v : s.values) expr(*v);
        for (StatementPtr& b : s.body) statement(*b);
        if (tableScope) scopes_.pop_back();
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

    static void addItems(const FromItem& f, std::vector<LevelItem>& items)
    {
        if (f.kind == FromItem::Kind::Join) {
            addItems(*f.left, items);
            addItems(*f.right, items);
            return;
        }
        items.push_back(levelItem(f));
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
        std::vector<LevelItem> items;
        for (const FromPtr& f : core.from) addItems(*f, items);
        scopes_.push_back(std::move(items));
        for (SelectItem& item : core.items) expr(*item.expr);
        for (FromPtr& f : core.from) fromItem(*f);
        if (core.where) expr(*core.where);
        for (ExprPtr& g : core.groupBy) expr(*g);
        if (core.having) expr(*core.having);
        scopes_.pop_back();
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

    bool namesItem(const Name& qualifier, bool dualOnly) const
    {
        const std::string key = nameKey(qualifier, qualifier.size());
        for (const std::vector<LevelItem>& scope : scopes_)
            for (const LevelItem& li : scope) {
                if (dualOnly ? li.dual && li.aliasKey == key : qualifies(qualifier, li)) return true;
            }
        return false;
    }

    void column(Expr& e)
    {
        const Name& n = e.name;
        if (n.size() > 1) {
            const Name qualifier(n.begin(), n.end() - 1);
            if (namesItem(qualifier, true)) fail("coluna de DUAL", e.pos);
            // A marked name stays a column: the (+) pass refuses it.
            if (!e.outerMark && (n.size() == 2 || n.size() == 3) && isKnownSchema(n[0]) && !namesItem(qualifier, false)) {
                e.kind = ExprKind::Function;
                return;
            }
        }
        if (n.size() > 3) fail("nome com mais de três partes", e.pos);
    }

    std::vector<std::vector<LevelItem>> scopes_;
};

} // namespace

void resolvePackageMembers(ParsedStatement& parsed)
{
    PackageMemberPass().statement(*parsed.statement);
}

} // namespace sql::detail
