#include "platform/sql/Printer.h"

#include "platform/sql/OracleRules.h"
#include "platform/sql/OuterJoins.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace sql::detail {

namespace {

// Precedence of what the printer emits, in PostgreSQL's terms (higher binds tighter).
constexpr int kAtom = 100, kUnary = 90, kMul = 80, kAdd = 70, kOther = 60, kLike = 50, kCompare = 40,
              kIs = 30, kNot = 20, kAnd = 10, kOr = 5;

// What the translator knows of an expression's type without the schema.
enum class SType { Unknown, Text, Number, Date, Null };

bool isNullLiteral(const Expr& e) { return e.kind == ExprKind::Null || (e.kind == ExprKind::String && e.text.empty()); }

std::string upperName(const Expr& e) { return e.name.size() == 1 && !e.name[0].quoted ? asciiUpper(e.name[0].text) : std::string(); }

SType staticType(const Expr& e)
{
    switch (e.kind) {
    case ExprKind::Number: return SType::Number;
    case ExprKind::String: return e.text.empty() ? SType::Null : SType::Text;
    case ExprKind::Null: return SType::Null;
    case ExprKind::Concat: return SType::Text;
    case ExprKind::Pseudo: return e.text == "USER" ? SType::Text : SType::Date;
    case ExprKind::Unary: return staticType(*e.args[0]);
    case ExprKind::Arith:
        return std::all_of(e.args.begin(), e.args.end(), [](const ExprPtr& a) { return staticType(*a) == SType::Number; })
                   ? SType::Number
                   : SType::Unknown;
    case ExprKind::Case:
        for (size_t i = e.hasOperand ? 2 : 1; i < e.args.size(); i += 2) {
            const SType t = staticType(*e.args[i]);
            if (t != SType::Null) return t;
        }
        return SType::Unknown;
    case ExprKind::Function: {
        if (e.text == "DATE-LITERAL") return SType::Date;
        const std::string n = upperName(e);
        if (n == "TO_CHAR" || n == "SUBSTR" || n == "REPLACE" || n == "TRIM" || n == "LTRIM" || n == "RTRIM"
            || n == "UPPER" || n == "LOWER")
            return SType::Text;
        if (n == "TO_NUMBER" || n == "ROUND" || n == "ABS" || n == "LENGTH" || n == "COUNT" || n == "SUM"
            || n == "AVG" || n == "ROW_NUMBER" || n == "RANK" || n == "DENSE_RANK")
            return SType::Number;
        if (n == "TO_DATE") return SType::Date;
        if ((n == "MIN" || n == "MAX" || n == "LAG" || n == "LEAD") && !e.args.empty()) return staticType(*e.args[0]);
        if (n == "NVL" && e.args.size() == 2) {
            const SType t = staticType(*e.args[0]);
            return t == SType::Null ? staticType(*e.args[1]) : t;
        }
        if (n == "DECODE" && e.args.size() >= 3) {
            const SType t = staticType(*e.args[2]);
            return t == SType::Null ? SType::Text : t; // Oracle: a null first result gives text
        }
        return SType::Unknown;
    }
    default: return SType::Unknown;
    }
}

// The items of one query level, for resolving qualifiers.
struct LevelItem {
    const FromItem* item = nullptr;
    std::string aliasKey;     // key of the alias, or of the last part of an unaliased table
    std::string tableKey;     // SCHEMA.TABLE key of an unaliased table
    std::string printedAlias; // the name that qualifies its columns in the output
    bool dual = false;
};

struct Scope {
    std::vector<LevelItem> items;
};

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

class Printer {
public:
    explicit Printer(const ParsedStatement& parsed) : parsed_(parsed) {}

    std::string statement(const Statement& s)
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

private:
    // --- layout -----------------------------------------------------------------------
    std::string nl() const { return "\n" + std::string(static_cast<size_t>(indent_) * 2, ' '); }

    struct ScopeGuard {
        ScopeGuard(Printer& p, Scope s) : printer(p) { printer.scopes_.push_back(std::move(s)); }
        ~ScopeGuard() { printer.scopes_.pop_back(); }
        Printer& printer;
    };

    // --- statements -------------------------------------------------------------------
    Scope tableScope(const Name& table, const std::optional<Ident>& alias)
    {
        Scope scope;
        LevelItem li;
        li.aliasKey = alias ? alias->key() : table.back().key();
        li.tableKey = alias ? std::string() : nameKey(table, table.size());
        li.printedAlias = alias ? pgIdent(*alias) : pgIdent(table.back());
        scope.items.push_back(li);
        return scope;
    }

    void deleteStatement(std::string& out, const Statement& s)
    {
        ScopeGuard guard(*this, tableScope(s.table, s.alias));
        out += "DELETE FROM " + pgName(s.table);
        if (s.alias) out += " " + pgIdent(*s.alias);
        if (s.where) {
            out += nl() + "WHERE ";
            expr(out, *s.where, 0);
        }
    }

    void updateStatement(std::string& out, const Statement& s)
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

    void insertStatement(std::string& out, const Statement& s)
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

    void call(std::string& out, const Statement& s)
    {
        const Name& n = s.table;
        if (n.size() == 3 && isKnownSchema(n[0])) out += "CALL " + packageMemberName(n);
        else if (n.size() == 2 && isKnownSchema(n[0])) out += "CALL " + pgName(n);
        else fail("procedimento sem o esquema do sistema (KORVA, KORVA_FIS, ...) no nome", s.pos);
        out += "(";
        exprList(out, s.values);
        out += ")";
    }

    // A block of one statement runs as that statement. A block of several runs as a
    // DO block, which takes no parameters.
    void block(std::string& out, const Statement& s)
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

    // --- queries ----------------------------------------------------------------------
    void query(std::string& out, const Query& q)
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

    void parenthesisedQuery(std::string& out, const Query& q)
    {
        out += "(";
        ++indent_;
        out += nl();
        query(out, q);
        --indent_;
        out += nl() + ")";
    }

    void orderItems(std::string& out, const std::vector<OrderItem>& items)
    {
        for (size_t i = 0; i < items.size(); ++i) {
            if (i) out += ", ";
            expr(out, *items[i].expr, 0);
            if (items[i].desc) out += " DESC";
            if (items[i].nulls == OrderItem::Nulls::First) out += " NULLS FIRST";
            if (items[i].nulls == OrderItem::Nulls::Last) out += " NULLS LAST";
        }
    }

    void addLevelItems(const FromItem& f, Scope& scope, bool insideJoin)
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

    // Whether the statement's text holds the word anywhere (letter case ignored), so
    // that a generated name never meets one of the statement's own.
    bool sourceMentions(std::string_view word)
    {
        if (upperSource_.empty()) upperSource_ = asciiUpper(parsed_.source);
        const std::string w = asciiUpper(word);
        return upperSource_.find(w) != std::string::npos;
    }

    const LevelItem& levelItemOf(const FromItem& f) const
    {
        for (const Scope& s : scopes_)
            for (const LevelItem& li : s.items)
                if (li.item == &f) return li;
        fail("item do FROM fora de sua consulta", f.pos); // not reached: every item is in a scope
    }

    void fromItem(std::string& out, const FromItem& f)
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

    static void flattenAnd(const Expr* e, std::vector<const Expr*>& out)
    {
        if (!e) return;
        if (e->kind == ExprKind::And) {
            for (const ExprPtr& a : e->args) flattenAnd(a.get(), out);
            return;
        }
        out.push_back(e);
    }

    // Column references of an expression at this level (nested queries excluded), with
    // the checks Oracle makes on conditions holding (+).
    struct Refs {
        std::vector<const Expr*> columns;
        bool markUnderOrOrIn = false;
        bool hasSubquery = false;
    };

    static void collectRefs(const Expr& e, Refs& refs, bool underOrOrIn)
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

    // Index among `joinable` of the item a column's qualifier names, or -1.
    static long resolveQualifier(const Expr& column, const std::vector<const LevelItem*>& joinable)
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

    void selectCore(std::string& out, const SelectCore& core)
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
        const bool reordered = !ansi && plan.order != identity;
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
            if (ansi) {
                for (size_t i = 0; i < entries.size(); ++i) {
                    if (i) out += "," + nl() + "     ";
                    fromItem(out, *entries[i]);
                }
            } else {
                for (size_t g = 0; g < plan.groups.size(); ++g) {
                    if (g) out += "," + nl() + "     ";
                    joinGroup(out, plan.groups[g], joinable, conjuncts);
                }
            }
        }

        if (!plan.where.empty()) {
            out += nl() + "WHERE ";
            for (size_t i = 0; i < plan.where.size(); ++i) {
                if (i) out += nl() + "  AND ";
                expr(out, *conjuncts[plan.where[i]], plan.where.size() > 1 ? kAnd : 0);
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

    void joinGroup(std::string& out, const JoinGroup& g, const std::vector<const LevelItem*>& items,
                   const std::vector<const Expr*>& conjuncts)
    {
        fromItem(out, *items[g.root]->item);
        for (const JoinStep& step : g.steps) {
            if (step.kind == JoinStep::Kind::Cross) {
                out += nl() + "  CROSS JOIN ";
                const bool nested = !step.nested->steps.empty();
                if (nested) out += "(";
                joinGroup(out, *step.nested, items, conjuncts);
                if (nested) out += ")";
                continue;
            }
            out += nl() + "  LEFT JOIN ";
            fromItem(out, *items[step.item]->item);
            out += " ON ";
            allowMarks_ = true;
            for (size_t i = 0; i < step.on.size(); ++i) {
                if (i) out += " AND ";
                expr(out, *conjuncts[step.on[i]], kAnd);
            }
            allowMarks_ = false;
        }
    }

    // --- names ------------------------------------------------------------------------
    bool namesLevelItem(const Name& qualifier) const
    {
        const std::string key = nameKey(qualifier, qualifier.size());
        for (const Scope& s : scopes_)
            for (const LevelItem& li : s.items)
                if ((qualifier.size() == 1 && li.aliasKey == key) || (qualifier.size() == 2 && li.tableKey == key)) return true;
        return false;
    }

    bool namesDual(const Name& qualifier) const
    {
        const std::string key = nameKey(qualifier, qualifier.size());
        for (const Scope& s : scopes_)
            for (const LevelItem& li : s.items)
                if (li.dual && li.aliasKey == key) return true;
        return false;
    }

    void column(std::string& out, const Expr& e)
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

    // --- expressions ------------------------------------------------------------------
    void exprList(std::string& out, const std::vector<ExprPtr>& list)
    {
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) out += ", ";
            expr(out, *list[i], 0);
        }
    }

    // A run of || with Oracle's rules: a null operand counts as empty text, numbers and
    // dates convert as Oracle converts them, and an empty result is null.
    struct ConcatParts {
        std::vector<std::string> pieces;
        bool needsNullif = true;
    };

    ConcatParts concatParts(const Expr& e)
    {
        ConcatParts parts;
        for (const ExprPtr& a : e.args) {
            if (isNullLiteral(*a)) continue;
            if (a->kind == ExprKind::String) {
                parts.pieces.push_back(pgString(a->text));
                parts.needsNullif = false;
            } else if (a->kind == ExprKind::Number) {
                parts.pieces.push_back(pgString(oracleNumberText(a->text)));
                parts.needsNullif = false;
            } else {
                std::string piece = "coalesce(";
                textOf(piece, *a);
                piece += ", '')";
                parts.pieces.push_back(std::move(piece));
            }
        }
        return parts;
    }

    int precOf(const Expr& e)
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

    void expr(std::string& out, const Expr& e, int minPrec)
    {
        const bool parens = precOf(e) < minPrec;
        if (parens) out += "(";
        exprBody(out, e);
        if (parens) out += ")";
    }

    // The expression as text for a character function or ||: as is when it is text
    // already, through Oracle's conversion otherwise.
    void textOf(std::string& out, const Expr& e)
    {
        const SType t = staticType(e);
        if (t == SType::Text || t == SType::Null) {
            expr(out, e, 0);
            return;
        }
        out += "ora.to_char(";
        expr(out, e, 0);
        out += ")";
    }

    void subquery(std::string& out, const Query& q)
    {
        out += "(";
        ++indent_;
        out += nl();
        query(out, q);
        --indent_;
        out += nl() + ")";
    }

    void exprBody(std::string& out, const Expr& e)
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
            subquery(out, *e.query);
            return;
        case ExprKind::Exists:
            out += "EXISTS ";
            subquery(out, *e.query);
            return;
        case ExprKind::Subquery: subquery(out, *e.query); return;
        case ExprKind::Case: caseExpr(out, e); return;
        }
    }

    void caseExpr(std::string& out, const Expr& e)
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

    // --- functions --------------------------------------------------------------------
    void argCount(const Expr& e, size_t min, size_t max, const std::string& name)
    {
        if (e.starArg || e.args.size() < min || e.args.size() > max)
            fail("número de argumentos de " + name + " diferente do que o Oracle aceita", e.pos);
    }

    void plainCall(std::string& out, const std::string& pgName, const Expr& e)
    {
        out += pgName + "(";
        if (e.distinct) out += "DISTINCT ";
        if (e.starArg) out += "*";
        exprList(out, e.args);
        out += ")";
    }

    void window(std::string& out, const WindowSpec& w)
    {
        out += " OVER (";
        if (!w.partition.empty()) {
            out += "PARTITION BY ";
            exprList(out, w.partition);
        }
        if (!w.order.empty()) {
            if (!w.partition.empty()) out += " ";
            out += "ORDER BY ";
            orderItems(out, w.order);
        }
        out += ")";
    }

    void function(std::string& out, const Expr& e)
    {
        if (e.text == "DATE-LITERAL") {
            out += "TIMESTAMP " + pgString(e.args[0]->text);
            return;
        }
        const Name& n = e.name;
        const bool schemaFunction = n.size() >= 2 && isKnownSchema(n[0]);
        if (schemaFunction || n.size() != 1 || n[0].quoted) {
            if (!schemaFunction || n.size() > 3) fail("função fora dos esquemas do sistema: " + pgName(n), e.pos);
            if (e.over || e.distinct || e.starArg) fail("função do sistema usada como agregação ou janela", e.pos);
            plainCall(out, n.size() == 3 ? packageMemberName(n) : pgName(n), e);
            return;
        }
        const std::string name = asciiUpper(n[0].text);
        const bool aggregate = name == "SUM" || name == "MIN" || name == "MAX" || name == "AVG" || name == "COUNT";
        const bool windowOnly = name == "ROW_NUMBER" || name == "RANK" || name == "DENSE_RANK" || name == "LAG" || name == "LEAD";
        if (aggregate || windowOnly) {
            if (windowOnly && !e.over) fail(name + " sem OVER", e.pos);
            if (windowOnly && (e.distinct || e.starArg)) fail("DISTINCT ou * em " + name, e.pos);
            if (name == "COUNT") {
                if (!e.starArg && e.args.size() != 1) argCount(e, 1, 1, name);
            } else if (name == "LAG" || name == "LEAD") {
                argCount(e, 1, 3, name);
            } else if (windowOnly) {
                argCount(e, 0, 0, name);
            } else {
                argCount(e, 1, 1, name);
            }
            plainCall(out, asciiLower(name), e);
            if (e.over) window(out, *e.over);
            return;
        }
        if (e.over || e.distinct || e.starArg) fail("OVER, DISTINCT ou * na função " + name, e.pos);
        scalarFunction(out, name, e);
    }

    void scalarFunction(std::string& out, const std::string& name, const Expr& e)
    {
        const auto& a = e.args;
        if (name == "NVL") {
            argCount(e, 2, 2, name);
            out += "coalesce(";
            expr(out, *a[0], 0);
            out += ", ";
            // NVL converts its second argument to the type of the first.
            if (staticType(*a[0]) == SType::Text && a[1]->kind == ExprKind::Number) out += pgString(oracleNumberText(a[1]->text));
            else expr(out, *a[1], 0);
            out += ")";
        } else if (name == "COALESCE") {
            if (a.size() < 2) argCount(e, 2, 2, name);
            plainCall(out, "coalesce", e);
        } else if (name == "DECODE") {
            decode(out, e);
        } else if (name == "TO_CHAR") {
            argCount(e, 1, 2, name);
            if (a.size() == 1) {
                out += "ora.to_char(";
                expr(out, *a[0], 0);
                out += ")";
                return;
            }
            out += "to_char(";
            expr(out, *a[0], 0);
            out += ", " + formatModel(*a[1], name) + ")";
        } else if (name == "TO_DATE") {
            argCount(e, 1, 2, name);
            out += "ora.to_date(";
            expr(out, *a[0], 0);
            // Without a format Oracle reads the session's date format, day/month/year here.
            out += ", " + (a.size() == 2 ? formatModel(*a[1], name) : std::string("'DD/MM/YYYY'")) + ")";
        } else if (name == "TO_NUMBER") {
            argCount(e, 1, 1, name);
            out += "(";
            expr(out, *a[0], 0);
            out += ")::numeric";
        } else if (name == "SUBSTR") {
            argCount(e, 2, 3, name);
            const bool plain = a[1]->kind == ExprKind::Number && isPositiveInteger(a[1]->text)
                               && (a.size() == 2 || (a[2]->kind == ExprKind::Number && isPositiveInteger(a[2]->text)));
            // From a later start the text may run out: Oracle gives null, not ''.
            const bool nullIfEmpty = plain && a[1]->text.substr(a[1]->text.find_first_not_of('0')) != "1";
            if (nullIfEmpty) out += "nullif(";
            out += plain ? "substr(" : "ora.substr(";
            textOf(out, *a[0]);
            for (size_t i = 1; i < a.size(); ++i) {
                out += ", ";
                expr(out, *a[i], 0);
            }
            out += ")";
            if (nullIfEmpty) out += ", '')";
        } else if (name == "REPLACE") {
            argCount(e, 2, 3, name);
            out += "replace(";
            textOf(out, *a[0]);
            for (size_t i = 1; i < 3; ++i) {
                out += ", ";
                if (i >= a.size() || isNullLiteral(*a[i])) out += "''"; // a null search or replacement is empty
                else if (a[i]->kind == ExprKind::String) out += pgString(a[i]->text);
                else {
                    out += "coalesce(";
                    textOf(out, *a[i]);
                    out += ", '')";
                }
            }
            out += ")";
        } else if (name == "TRIM" || name == "UPPER" || name == "LOWER" || name == "LENGTH") {
            argCount(e, 1, 1, name);
            out += asciiLower(name) + "(";
            textOf(out, *a[0]);
            out += ")";
        } else if (name == "LTRIM" || name == "RTRIM") {
            argCount(e, 1, 2, name);
            out += asciiLower(name) + "(";
            textOf(out, *a[0]);
            if (a.size() == 2) {
                out += ", ";
                expr(out, *a[1], 0);
            }
            out += ")";
        } else if (name == "ROUND") {
            argCount(e, 1, 2, name);
            out += "round(";
            expr(out, *a[0], 0);
            if (a.size() == 2) {
                out += ", ";
                if (a[1]->kind == ExprKind::Number && a[1]->text.find_first_not_of("0123456789") == std::string::npos) {
                    out += a[1]->text;
                } else {
                    expr(out, *a[1], kAtom);
                    out += "::integer";
                }
            }
            out += ")";
        } else if (name == "ABS") {
            argCount(e, 1, 1, name);
            plainCall(out, "abs", e);
        } else {
            fail("função Oracle não suportada: " + name, e.pos);
        }
    }

    std::string formatModel(const Expr& fmt, const std::string& function)
    {
        if (fmt.kind != ExprKind::String) fail("formato de " + function + " que não é um texto fixo", fmt.pos);
        const auto model = commonFormatModel(fmt.text);
        if (!model) fail("formato de " + function + " não suportado: " + pgString(fmt.text), fmt.pos);
        return pgString(*model);
    }

    // DECODE(x, s1, r1, ..., [default]) as CASE. A null search value matches a null x;
    // the result takes the type of the first result, as in Oracle.
    void decode(std::string& out, const Expr& e)
    {
        const auto& a = e.args;
        if (a.size() < 3) argCount(e, 3, 3, "DECODE");
        const Expr& subject = *a[0];
        const bool hasDefault = a.size() % 2 == 0;
        const size_t pairsEnd = hasDefault ? a.size() - 1 : a.size();
        const SType resultType = staticType(*a[2]);
        const bool textResult = resultType == SType::Text || resultType == SType::Null;

        auto result = [&](const Expr& r, bool first) {
            if (!first && textResult && r.kind != ExprKind::Null) {
                textOf(out, r);
            } else if (!first && resultType == SType::Number && staticType(r) == SType::Text && r.kind != ExprKind::String) {
                expr(out, r, kAtom);
                out += "::numeric";
            } else {
                expr(out, r, 0);
            }
        };
        bool simple = subject.kind != ExprKind::Bind;
        for (size_t i = 1; i < pairsEnd; i += 2)
            if (a[i]->kind != ExprKind::Number && (a[i]->kind != ExprKind::String || a[i]->text.empty())) simple = false;

        out += "CASE";
        if (simple) {
            out += " ";
            expr(out, subject, 0);
        }
        for (size_t i = 1; i < pairsEnd; i += 2) {
            out += " WHEN ";
            const Expr& search = *a[i];
            if (simple) {
                expr(out, search, 0);
            } else if (isNullLiteral(search)) {
                expr(out, subject, kIs + 1);
                out += " IS NULL";
            } else if (search.kind == ExprKind::Number || search.kind == ExprKind::String) {
                expr(out, subject, kCompare + 1);
                out += " = ";
                expr(out, search, kCompare + 1);
            } else {
                expr(out, subject, kIs + 1);
                out += " IS NOT DISTINCT FROM ";
                expr(out, search, kIs + 1);
            }
            out += " THEN ";
            result(*a[i + 1], i == 1);
        }
        if (hasDefault) {
            out += " ELSE ";
            result(*a.back(), false);
        }
        out += " END";
    }

    const ParsedStatement& parsed_;
    std::string upperSource_;
    std::vector<Scope> scopes_;
    int indent_ = 0;
    int generatedAliases_ = 0;
    bool allowMarks_ = false;
};

} // namespace

std::string printStatement(const ParsedStatement& parsed)
{
    return Printer(parsed).statement(*parsed.statement);
}

} // namespace sql::detail
