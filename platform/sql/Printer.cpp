#include "platform/sql/Printer.h"

#include "platform/sql/OracleRules.h"
#include "platform/sql/OuterJoins.h"
#include "platform/sql/PrinterImpl.h"

#include <algorithm>
#include <numeric>

namespace sql::detail {

namespace {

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

} // namespace

std::string Printer::statement(const Statement& s)
{
    std::string out;
    switch (s.kind) {
    case Statement::Kind::Query: query(out, *s.query); break;
    case Statement::Kind::Delete: deleteStatement(out, s); break;
    case Statement::Kind::Update: updateStatement(out, s); break;
    case Statement::Kind::Insert: insertStatement(out, s); break;
    case Statement::Kind::Call: call(out, s); break;
    case Statement::Kind::Block: block(out, s); break;
    }
    return out;
}

Scope Printer::tableScope(const Name& table, const std::optional<Ident>& alias)
{
    Scope scope;
    LevelItem li;
    li.aliasKey = alias ? alias->key() : table.back().key();
    li.tableKey = alias ? std::string() : nameKey(table, table.size());
    li.printedAlias = alias ? pgIdent(*alias) : pgIdent(table.back());
    scope.items.push_back(li);
    return scope;
}

void Printer::deleteStatement(std::string& out, const Statement& s)
{
    ScopeGuard guard(*this, tableScope(s.table, s.alias));
    out += "DELETE FROM " + pgName(s.table);
    if (s.alias) out += " " + pgIdent(*s.alias);
    if (s.where) {
        out += nl() + "WHERE ";
        expr(out, *s.where, 0);
    }
}

void Printer::updateStatement(std::string& out, const Statement& s)
{
    ScopeGuard guard(*this, tableScope(s.table, s.alias));
    out += "UPDATE " + pgName(s.table);
    if (s.alias) out += " " + pgIdent(*s.alias);
    out += nl() + "SET ";
    for (size_t i = 0; i < s.assignments.size(); ++i) {
        if (i) out += ", ";
        out += pgIdent(s.assignments[i].first) + " = ";
        expr(out, *s.assignments[i].second, 0);
    }
    if (s.where) {
        out += nl() + "WHERE ";
        expr(out, *s.where, 0);
    }
}

void Printer::insertStatement(std::string& out, const Statement& s)
{
    out += "INSERT INTO " + pgName(s.table);
    if (s.alias) out += " AS " + pgIdent(*s.alias);
    if (!s.columns.empty()) {
        out += " (";
        for (size_t i = 0; i < s.columns.size(); ++i) out += (i ? ", " : "") + pgIdent(s.columns[i]);
        out += ")";
    }
    if (s.query) {
        out += nl();
        query(out, *s.query);
        return;
    }
    out += nl() + "VALUES (";
    exprList(out, s.values);
    out += ")";
}

void Printer::call(std::string& out, const Statement& s)
{
    const Name& n = s.table;
    if (n.size() == 3 && isKnownSchema(n[0])) out += "CALL " + packageMemberName(n);
    else if (n.size() == 2 && isKnownSchema(n[0])) out += "CALL " + pgName(n);
    else fail("procedimento sem o esquema do sistema (KORVA, KORVA_FIS, ...) no nome", s.pos);
    out += "(";
    exprList(out, s.values);
    out += ")";
}

void Printer::block(std::string& out, const Statement& s)
{
    if (s.body.size() == 1) {
        out += statement(*s.body.front());
        return;
    }
    if (!parsed_.binds.empty())
        fail("bloco PL/SQL com vários comandos e parâmetros (o PostgreSQL não passa parâmetros a um bloco DO)", s.pos);
    std::string body = "BEGIN";
    ++indent_;
    for (const StatementPtr& st : s.body) body += nl() + statement(*st) + ";";
    if (s.body.empty()) body += nl() + "NULL;";
    --indent_;
    body += "\nEND";
    std::string tag = "$ora$";
    for (int n = 1; body.find(tag) != std::string::npos; ++n) tag = "$ora" + std::to_string(n) + "$";
    out += "DO " + tag + "\n" + body + "\n" + tag;
}

void Printer::query(std::string& out, const Query& q)
{
    if (q.select) {
        selectCore(out, *q.select);
    } else if (q.setOp == "()") {
        parenthesisedQuery(out, *q.left);
    } else {
        const bool leftParens = q.left->select == nullptr && q.left->setOp != "()"
                                && q.setOp == "INTERSECT" && q.left->setOp != "INTERSECT";
        if (leftParens) parenthesisedQuery(out, *q.left);
        else query(out, *q.left);
        out += nl() + q.setOp + nl();
        if (q.right->select == nullptr && q.right->setOp != "()") parenthesisedQuery(out, *q.right);
        else query(out, *q.right);
    }
    if (!q.orderBy.empty()) {
        out += nl() + "ORDER BY ";
        orderItems(out, q.orderBy);
    }
}

void Printer::parenthesisedQuery(std::string& out, const Query& q)
{
    out += "(";
    ++indent_;
    out += nl();
    query(out, q);
    --indent_;
    out += nl() + ")";
}

void Printer::orderItems(std::string& out, const std::vector<OrderItem>& items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        expr(out, *items[i].expr, 0);
        if (items[i].desc) out += " DESC";
        if (items[i].nulls == OrderItem::Nulls::First) out += " NULLS FIRST";
        if (items[i].nulls == OrderItem::Nulls::Last) out += " NULLS LAST";
    }
}

void Printer::addLevelItems(const FromItem& f, Scope& scope, bool insideJoin)
{
    if (f.kind == FromItem::Kind::Join) {
        addLevelItems(*f.left, scope, true);
        addLevelItems(*f.right, scope, true);
        return;
    }
    LevelItem li;
    li.item = &f;
    li.dual = isDual(f);
    if (li.dual && insideJoin) fail("DUAL dentro de um JOIN", f.pos);
    if (f.kind == FromItem::Kind::Table) {
        li.aliasKey = f.alias ? f.alias->key() : f.table.back().key();
        if (!f.alias) li.tableKey = nameKey(f.table, f.table.size());
        li.printedAlias = f.alias ? pgIdent(*f.alias) : pgIdent(f.table.back());
    } else if (f.alias) {
        li.aliasKey = f.alias->key();
        li.printedAlias = pgIdent(*f.alias);
    } else {
        // PostgreSQL wants an alias on every subquery in FROM.
        std::string alias;
        do alias = "ora_sub" + std::to_string(++generatedAliases_);
        while (sourceMentions(alias));
        li.aliasKey = asciiUpper(alias);
        li.printedAlias = alias;
    }
    scope.items.push_back(std::move(li));
}

bool Printer::sourceMentions(std::string_view word)
{
    if (upperSource_.empty()) upperSource_ = asciiUpper(parsed_.source);
    const std::string w = asciiUpper(word);
    return upperSource_.find(w) != std::string::npos;
}

const LevelItem& Printer::levelItemOf(const FromItem& f) const
{
    for (const Scope& s : scopes_)
        for (const LevelItem& li : s.items)
            if (li.item == &f) return li;
    fail("item do FROM fora de sua consulta", f.pos); // not reached: every item is in a scope
}

void Printer::fromItem(std::string& out, const FromItem& f)
{
    switch (f.kind) {
    case FromItem::Kind::Table:
        out += pgName(f.table);
        if (f.alias) out += " " + pgIdent(*f.alias);
        break;
    case FromItem::Kind::Subquery:
        parenthesisedQuery(out, *f.query);
        out += " " + levelItemOf(f).printedAlias;
        break;
    case FromItem::Kind::Join:
        fromItem(out, *f.left);
        out += nl() + "  " + f.joinType + " ";
        fromItem(out, *f.right);
        if (f.on) {
            out += " ON ";
            expr(out, *f.on, 0);
        }
        break;
    }
}

void Printer::flattenAnd(const Expr* e, std::vector<const Expr*>& out)
{
    if (!e) return;
    if (e->kind == ExprKind::And) {
        for (const ExprPtr& a : e->args) flattenAnd(a.get(), out);
        return;
    }
    out.push_back(e);
}

void Printer::collectRefs(const Expr& e, Refs& refs, bool underOrOrIn)
{
    if (e.kind == ExprKind::Column) {
        refs.columns.push_back(&e);
        if (e.outerMark && underOrOrIn) refs.markUnderOrOrIn = true;
    }
    if (e.query) refs.hasSubquery = true;
    const bool under = underOrOrIn || e.kind == ExprKind::Or || e.kind == ExprKind::InList;
    for (const ExprPtr& a : e.args) collectRefs(*a, refs, under);
    if (e.over) {
        for (const ExprPtr& a : e.over->partition) collectRefs(*a, refs, under);
        for (const OrderItem& o : e.over->order) collectRefs(*o.expr, refs, under);
    }
}

long Printer::resolveQualifier(const Expr& column, const std::vector<const LevelItem*>& joinable)
{
    const Name& n = column.name;
    if (n.size() < 2) return -1;
    const std::string key = nameKey(n, n.size() - 1);
    for (size_t i = 0; i < joinable.size(); ++i) {
        const LevelItem& li = *joinable[i];
        if ((n.size() == 2 && li.aliasKey == key) || (n.size() == 3 && li.tableKey == key)) return static_cast<long>(i);
    }
    return -1;
}

void Printer::selectCore(std::string& out, const SelectCore& core)
{
    Scope scope;
    bool ansi = false;
    for (const FromPtr& f : core.from) {
        if (f->kind == FromItem::Kind::Join) ansi = true;
        addLevelItems(*f, scope, false);
    }
    ScopeGuard guard(*this, std::move(scope));

    std::vector<const Expr*> conjuncts;
    flattenAnd(core.where.get(), conjuncts);

    // The plan covers the FROM entries that are not DUAL.
    std::vector<const LevelItem*> joinable;
    std::vector<const FromItem*> entries;
    for (const FromPtr& f : core.from) {
        if (isDual(*f)) continue;
        entries.push_back(f.get());
        if (f->kind != FromItem::Kind::Join) joinable.push_back(&levelItemOf(*f));
    }

    std::vector<ConjunctRefs> refs(conjuncts.size());
    for (size_t c = 0; c < conjuncts.size(); ++c) {
        Refs r;
        collectRefs(*conjuncts[c], r, false);
        const bool marked = std::any_of(r.columns.begin(), r.columns.end(), [](const Expr* e) { return e->outerMark; });
        refs[c].pos = conjuncts[c]->pos;
        if (!marked) continue;
        if (ansi) fail("(+) numa consulta que também usa JOIN", conjuncts[c]->pos);
        if (r.markUnderOrOrIn) fail("(+) dentro de OR ou de IN", conjuncts[c]->pos);
        if (r.hasSubquery) fail("(+) numa condição com subconsulta", conjuncts[c]->pos);
        for (const Expr* col : r.columns) {
            if (col->name.size() < 2)
                fail("coluna sem o nome da tabela numa condição com (+)", col->pos);
            const long i = resolveQualifier(*col, joinable);
            if (i < 0) {
                if (col->outerMark) fail("(+) em coluna de uma tabela que não está no FROM desta consulta", col->pos);
                continue;
            }
            auto& list = col->outerMark ? refs[c].marked : refs[c].referenced;
            if (std::find(list.begin(), list.end(), static_cast<size_t>(i)) == list.end())
                list.push_back(static_cast<size_t>(i));
        }
    }

    JoinPlan plan;
    if (!ansi) {
        plan = planJoins(joinable.size(), refs);
    } else {
        plan.where.resize(conjuncts.size());
        std::iota(plan.where.begin(), plan.where.end(), size_t{0});
    }

    // SELECT list. A bare * lists the columns in FROM order, as Oracle does, even
    // when the joins print the items in another order.
    std::vector<size_t> identity(joinable.size());
    std::iota(identity.begin(), identity.end(), size_t{0});
    const bool reordered = !ansi && !plan.outer.empty() && plan.order != identity;
    out += "SELECT ";
    if (core.distinct) out += "DISTINCT ";
    std::vector<std::string> items;
    for (const SelectItem& item : core.items) {
        std::string text;
        if (reordered && item.expr->kind == ExprKind::Star && item.expr->name.empty()) {
            for (size_t i = 0; i < joinable.size(); ++i) text += (i ? ", " : "") + joinable[i]->printedAlias + ".*";
        } else {
            expr(text, *item.expr, 0);
        }
        if (item.alias) text += " AS " + pgIdent(*item.alias);
        items.push_back(std::move(text));
    }
    size_t total = 0;
    for (const std::string& s : items) total += s.size() + 2;
    const bool oneLine = total <= 80 && std::none_of(items.begin(), items.end(), [](const std::string& s) {
                             return s.find('\n') != std::string::npos;
                         });
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += oneLine ? ", " : "," + nl() + "       ";
        out += items[i];
    }

    if (!entries.empty()) {
        out += nl() + "FROM ";
        if (ansi || plan.outer.empty()) {
            for (size_t i = 0; i < entries.size(); ++i) {
                if (i) out += "," + nl() + "     ";
                fromItem(out, *entries[i]);
            }
        } else {
            outerJoinChain(out, plan, joinable, conjuncts);
        }
    }

    if (!plan.where.empty()) {
        out += nl() + "WHERE ";
        for (size_t i = 0; i < plan.where.size(); ++i) {
            if (i) out += nl() + "  AND ";
            condition(out, *conjuncts[plan.where[i]], plan.where.size() > 1 ? kAnd : 0);
        }
    }
    if (!core.groupBy.empty()) {
        out += nl() + "GROUP BY ";
        exprList(out, core.groupBy);
    }
    if (core.having) {
        out += nl() + "HAVING ";
        expr(out, *core.having, 0);
    }
}

// With outer joins the FROM clause is one chain: the items without (+) first, in FROM
// order, joined with CROSS JOIN (their conditions stay in WHERE), then each outer item
// with LEFT JOIN. Every ON clause sees all the items before it; PostgreSQL plans the
// chain's first items together (join_collapse_limit), so the inner tables, which carry
// the filters, are joined before the outer lookups rather than after them.
void Printer::outerJoinChain(std::string& out, const JoinPlan& plan, const std::vector<const LevelItem*>& items,
                             const std::vector<const Expr*>& conjuncts)
{
    for (size_t i = 0; i < plan.inner.size(); ++i) {
        if (i) out += nl() + "  CROSS JOIN ";
        fromItem(out, *items[plan.inner[i]]->item);
    }
    for (const OuterJoin& o : plan.outer) {
        out += nl() + "  LEFT JOIN ";
        fromItem(out, *items[o.item]->item);
        out += " ON ";
        allowMarks_ = true;
        for (size_t i = 0; i < o.on.size(); ++i) {
            if (i) out += " AND ";
            condition(out, *conjuncts[o.on[i]], kAnd);
        }
        allowMarks_ = false;
    }
}

bool Printer::namesLevelItem(const Name& qualifier) const
{
    const std::string key = nameKey(qualifier, qualifier.size());
    for (const Scope& s : scopes_)
        for (const LevelItem& li : s.items)
            if ((qualifier.size() == 1 && li.aliasKey == key) || (qualifier.size() == 2 && li.tableKey == key)) return true;
    return false;
}

bool Printer::namesDual(const Name& qualifier) const
{
    const std::string key = nameKey(qualifier, qualifier.size());
    for (const Scope& s : scopes_)
        for (const LevelItem& li : s.items)
            if (li.dual && li.aliasKey == key) return true;
    return false;
}

void Printer::column(std::string& out, const Expr& e)
{
    if (e.outerMark && !allowMarks_) fail("(+) fora de uma condição de junção do WHERE", e.pos);
    const Name& n = e.name;
    if (n.size() > 1) {
        const Name qualifier(n.begin(), n.end() - 1);
        if (namesDual(qualifier)) fail("coluna de DUAL", e.pos);
        // SCHEMA.PACKAGE.FUNCTION and SCHEMA.FUNCTION called without parentheses.
        if (isKnownSchema(n[0]) && !namesLevelItem(qualifier)) {
            if (n.size() == 3) {
                out += packageMemberName(n) + "()";
                return;
            }
            if (n.size() == 2) {
                out += pgName(n) + "()";
                return;
            }
        }
    }
    if (n.size() > 3) fail("nome com mais de três partes", e.pos);
    out += pgName(n);
}

void Printer::exprList(std::string& out, const std::vector<ExprPtr>& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ", ";
        expr(out, *list[i], 0);
    }
}

int Printer::precOf(const Expr& e)
{
    switch (e.kind) {
    case ExprKind::Unary: return kUnary;
    case ExprKind::Arith: return (e.ops.front() == "*" || e.ops.front() == "/") ? kMul : kAdd;
    case ExprKind::Concat: {
        size_t count = 0;
        bool literal = false;
        for (const ExprPtr& a : e.args) {
            if (isNullLiteral(*a)) continue;
            ++count;
            if (a->kind == ExprKind::String || a->kind == ExprKind::Number) literal = true;
        }
        return (count > 1 && literal) ? kOther : kAtom;
    }
    case ExprKind::Compare: return kCompare;
    case ExprKind::Like:
    case ExprKind::Between:
    case ExprKind::InList:
    case ExprKind::InQuery: return kLike;
    case ExprKind::IsNull: return kIs;
    case ExprKind::Not: return kNot;
    case ExprKind::And: return kAnd;
    case ExprKind::Or: return kOr;
    default: return kAtom;
    }
}

void Printer::expr(std::string& out, const Expr& e, int minPrec)
{
    const bool parens = precOf(e) < minPrec;
    if (parens) out += "(";
    exprBody(out, e);
    if (parens) out += ")";
}

void Printer::exprBody(std::string& out, const Expr& e)
{
    switch (e.kind) {
    case ExprKind::Number: out += e.text; return;
    case ExprKind::String: out += pgString(e.text); return;
    case ExprKind::Null: out += "NULL"; return;
    case ExprKind::Bind: out += "$" + std::to_string(e.index); return;
    case ExprKind::Column: column(out, e); return;
    case ExprKind::Star:
        if (!e.name.empty()) out += pgName(e.name) + ".";
        out += "*";
        return;
    case ExprKind::Pseudo:
        out += e.text == "USER" ? "upper(session_user::text)" : "LOCALTIMESTAMP(0)";
        return;
    case ExprKind::Function: function(out, e); return;
    case ExprKind::Unary:
        if (e.text == "+") {
            expr(out, *e.args[0], kUnary);
            return;
        }
        out += "-";
        expr(out, *e.args[0], e.args[0]->kind == ExprKind::Unary ? kAtom + 1 : kUnary);
        return;
    case ExprKind::Arith: {
        const int prec = precOf(e);
        expr(out, *e.args[0], prec);
        for (size_t i = 1; i < e.args.size(); ++i) {
            const std::string& op = e.ops[i - 1];
            out += " " + op + " ";
            if (op == "/") { // Oracle divides numbers exactly, also two integers
                expr(out, *e.args[i], kAtom);
                out += "::numeric";
            } else {
                expr(out, *e.args[i], prec + 1);
            }
        }
        return;
    }
    case ExprKind::Concat: {
        ConcatParts parts = concatParts(e);
        if (parts.pieces.empty()) {
            out += "NULL";
            return;
        }
        std::string joined;
        for (size_t i = 0; i < parts.pieces.size(); ++i) joined += (i ? " || " : "") + parts.pieces[i];
        if (parts.needsNullif) out += "nullif(" + joined + ", '')";
        else out += joined;
        return;
    }
    case ExprKind::Compare:
        expr(out, *e.args[0], kCompare + 1);
        out += " " + e.text + " ";
        expr(out, *e.args[1], kCompare + 1);
        return;
    case ExprKind::And:
    case ExprKind::Or:
        for (size_t i = 0; i < e.args.size(); ++i) {
            if (i) out += e.kind == ExprKind::And ? " AND " : " OR ";
            expr(out, *e.args[i], precOf(e));
        }
        return;
    case ExprKind::Not:
        out += "NOT ";
        expr(out, *e.args[0], kNot);
        return;
    case ExprKind::IsNull:
        if (e.args[0]->kind == ExprKind::Bind) {
            // A parameter bound as text has no type of its own; IS NULL cannot give
            // it one, the cast does (and changes nothing for a typed parameter).
            out += "$" + std::to_string(e.args[0]->index) + "::text";
        } else {
            expr(out, *e.args[0], kIs + 1);
        }
        out += e.negated ? " IS NOT NULL" : " IS NULL";
        return;
    case ExprKind::Like: {
        const SType t = staticType(*e.args[0]);
        if (t == SType::Text || t == SType::Null) {
            expr(out, *e.args[0], kLike + 1);
        } else { // Oracle compares the text of a number or date
            out += "ora.to_char(";
            expr(out, *e.args[0], 0);
            out += ")";
        }
        out += e.negated ? " NOT LIKE " : " LIKE ";
        expr(out, *e.args[1], kLike + 1);
        if (e.args.size() > 2) {
            out += " ESCAPE ";
            expr(out, *e.args[2], kLike + 1);
        } else {
            out += " ESCAPE ''"; // Oracle's LIKE has no escape character; PostgreSQL's has one
        }
        return;
    }
    case ExprKind::Between:
        expr(out, *e.args[0], kLike + 1);
        out += e.negated ? " NOT BETWEEN " : " BETWEEN ";
        expr(out, *e.args[1], kLike + 1);
        out += " AND ";
        expr(out, *e.args[2], kLike + 1);
        return;
    case ExprKind::InList:
        expr(out, *e.args[0], kLike + 1);
        out += e.negated ? " NOT IN (" : " IN (";
        for (size_t i = 1; i < e.args.size(); ++i) {
            if (i > 1) out += ", ";
            expr(out, *e.args[i], 0);
        }
        out += ")";
        return;
    case ExprKind::InQuery:
        expr(out, *e.args[0], kLike + 1);
        out += e.negated ? " NOT IN " : " IN ";
        parenthesisedQuery(out, *e.query);
        return;
    case ExprKind::Exists:
        out += "EXISTS ";
        parenthesisedQuery(out, *e.query);
        return;
    case ExprKind::Subquery: parenthesisedQuery(out, *e.query); return;
    case ExprKind::Case: caseExpr(out, e); return;
    }
}

void Printer::caseExpr(std::string& out, const Expr& e)
{
    out += "CASE";
    size_t i = 0;
    // CASE :p WHEN ... cannot type an untyped parameter: compare in each WHEN.
    const Expr* operand = e.hasOperand ? e.args[i++].get() : nullptr;
    const bool searched = operand && operand->kind == ExprKind::Bind;
    if (operand && !searched) {
        out += " ";
        expr(out, *operand, 0);
    }
    const size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
    for (; i < whenEnd; i += 2) {
        out += " WHEN ";
        if (searched) {
            expr(out, *operand, kCompare + 1);
            out += " = ";
            expr(out, *e.args[i], kCompare + 1);
        } else {
            expr(out, *e.args[i], 0);
        }
        out += " THEN ";
        expr(out, *e.args[i + 1], 0);
    }
    if (e.hasElse) {
        out += " ELSE ";
        expr(out, *e.args.back(), 0);
    }
    out += " END";
}

std::string printStatement(const ParsedStatement& parsed)
{
    return Printer(parsed).statement(*parsed.statement);
}

} // namespace sql::detail
