/*
 * Turns a resolved and rewritten statement tree into PostgreSQL text. printStatement makes a
 * Printer and calls statement, which picks the method for the statement's kind; from there the
 * methods call one another down the tree, appending to the string they are given. Expressions pass
 * through expr, which decides on parentheses by comparing precOf with what the place requires, and
 * then exprBody, which prints by kind. Shared state is small: parsed_ is read for its binds, and
 * indent_, which nl turns into leading spaces, is raised and lowered in pairs by
 * parenthesisedQuery and block.
 */
#include "platform/sql/Printer.h"

#include "platform/sql/OracleRules.h"
#include "platform/sql/PrinterImpl.h"

#include <algorithm>
#include <numeric>

namespace sql::detail {

namespace {

// query asks for a keyword only in its default branch, after None and Parenthesised have been
// handled, so the empty text is not printed from there.
const char* setOperatorKeyword(Query::SetOp op)
{
    switch (op) {
    case Query::SetOp::Union: return "UNION";
    case Query::SetOp::UnionAll: return "UNION ALL";
    case Query::SetOp::Intersect: return "INTERSECT";
    case Query::SetOp::Except: return "EXCEPT";
    default: return "";
    }
}

// The switch has no default, so a compiler that checks enum switches can point out a join type
// added later and forgotten here.
const char* joinKeyword(FromItem::JoinType type)
{
    switch (type) {
    case FromItem::JoinType::Inner: return "JOIN";
    case FromItem::JoinType::Left: return "LEFT JOIN";
    case FromItem::JoinType::Right: return "RIGHT JOIN";
    case FromItem::JoinType::Full: return "FULL JOIN";
    case FromItem::JoinType::Cross: return "CROSS JOIN";
    }
    return "";
}

} // namespace

// Returns a new string instead of appending, so that block can print each inner statement on its
// own and join the results. indent_ is kept across these nested calls, so inner lines come out at
// the block's depth.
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
    case Statement::Kind::SetRole: setRole(out, s); break;
    }
    return out;
}

void Printer::deleteStatement(std::string& out, const Statement& s)
{
    out += "DELETE FROM " + pgName(s.table);
    if (s.alias) out += " " + pgIdent(*s.alias);
    if (s.where) {
        out += nl() + "WHERE ";
        expr(out, *s.where, 0);
    }
}

// The columns in SET are printed as bare identifiers, because PostgreSQL does not accept a table
// name or alias in front of a column being assigned.
void Printer::updateStatement(std::string& out, const Statement& s)
{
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
    // PostgreSQL requires the word AS before an alias in INSERT, while DELETE and UPDATE accept
    // the alias alone.
    if (s.alias) out += " AS " + pgIdent(*s.alias);
    if (!s.columns.empty()) {
        out += " (";
        for (size_t i = 0; i < s.columns.size(); ++i) out += (i ? ", " : "") + pgIdent(s.columns[i]);
        out += ")";
    }
    // A source query excludes a VALUES list, hence the early return. Without a query, s.values is
    // printed as a single row.
    if (s.query) {
        out += nl();
        query(out, *s.query);
        return;
    }
    out += nl() + "VALUES (";
    exprList(out, s.values);
    out += ")";
}

// Accepts two shapes of name, both starting with a known schema: three parts go through
// packageMemberName, two parts through pgName. Other names are rejected with the statement's
// position, since there is no schema to say where the procedure lives.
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

void Printer::setRole(std::string& out, const Statement& s)
{
    // Role names fold to lower case unless quoted; the password is a parameter.
    const Ident& role = s.table.front();
    // The role travels as a string literal, which the server does not fold as it would an
    // identifier, so the folding has to happen here: an unquoted Fiscal is sent as 'fiscal', a
    // quoted one as 'Fiscal'.
    out += "CALL korva.set_role_identified(" + pgString(role.quoted ? role.text : asciiLower(role.text)) + ", ";
    expr(out, *s.values.front(), 0);
    out += ")";
}

void Printer::block(std::string& out, const Statement& s)
{
    // A single statement is printed without BEGIN and END, which also lets it keep its parameters.
    // An empty body has size 0 and so takes the DO path below.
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
    // The body is dollar-quoted, so the tag must not occur in it, or the text would end early. The
    // search runs over the finished body and tries $ora$, then $ora1$, $ora2$ and so on until one
    // is absent.
    std::string tag = "$ora$";
    for (int n = 1; body.find(tag) != std::string::npos; ++n) tag = "$ora" + std::to_string(n) + "$";
    out += "DO " + tag + "\n" + body + "\n" + tag;
}

// Prints a plain select, a parenthesised query or a set operation, then the ORDER BY that belongs
// to this level. As the ordering is appended last, it applies to the whole set operation and not
// to its right operand.
void Printer::query(std::string& out, const Query& q)
{
    using SetOp = Query::SetOp;
    // A set operation as an operand of another is parenthesised.
    auto isSetOperation = [](const Query& operand) {
        // A Parenthesised operand does not count, because query already prints its parentheses and
        // a second pair would be added otherwise.
        return operand.setOp != SetOp::None && operand.setOp != SetOp::Parenthesised;
    };
    switch (q.setOp) {
    case SetOp::None: selectCore(out, *q.select); break;
    case SetOp::Parenthesised: parenthesisedQuery(out, *q.left); break;
    default: {
        // Oracle gives every set operator one precedence, left to right; PostgreSQL's
        // INTERSECT binds tighter.
        const bool leftParens = isSetOperation(*q.left) && q.setOp == SetOp::Intersect && q.left->setOp != SetOp::Intersect;
        // A UNION B INTERSECT C is held as (A UNION B) on the left of INTERSECT. Without
        // parentheses PostgreSQL would evaluate B INTERSECT C first. A left operand that is itself
        // an INTERSECT needs none, as equal operators group from the left in PostgreSQL too.
        if (leftParens) parenthesisedQuery(out, *q.left);
        else query(out, *q.left);
        out += nl() + setOperatorKeyword(q.setOp) + nl();
        // A set operation on the right was grouped that way in the tree, so it needs parentheses:
        // A EXCEPT (B EXCEPT C) would otherwise be read as (A EXCEPT B) EXCEPT C.
        if (isSetOperation(*q.right)) parenthesisedQuery(out, *q.right);
        else query(out, *q.right);
    }
    }
    if (!q.orderBy.empty()) {
        out += nl() + "ORDER BY ";
        orderItems(out, q.orderBy);
    }
}

// The opening line break is written after indent_ is raised and the closing one after it is
// lowered, so the query sits two spaces deeper than its parentheses. Keep the two changes paired,
// or the lines that follow shift.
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

// A join prints its left side first by recursion, so a chain such as a JOIN b JOIN c comes out in
// source order with each join on a line of its own. ON is left out when the join has no condition,
// as with CROSS JOIN.
void Printer::fromItem(std::string& out, const FromItem& f)
{
    switch (f.kind) {
    case FromItem::Kind::Table:
        out += pgName(f.table);
        if (f.alias) out += " " + pgIdent(*f.alias);
        break;
    case FromItem::Kind::Subquery:
        parenthesisedQuery(out, *f.query);
        if (f.alias) out += " " + pgIdent(*f.alias);
        break;
    case FromItem::Kind::Join:
        fromItem(out, *f.left);
        out += nl() + "  " + joinKeyword(f.joinType) + " ";
        fromItem(out, *f.right);
        if (f.on) {
            out += " ON ";
            expr(out, *f.on, 0);
        }
        break;
    }
}

// Collects the conditions of nested ANDs in source order: (a AND b) AND c gives a, b, c. An OR is
// kept whole as one entry, and a null pointer adds nothing, so a select without WHERE yields an
// empty list. The pointers refer into the tree and do not own the nodes.
void Printer::flattenAnd(const Expr* e, std::vector<const Expr*>& out)
{
    if (!e) return;
    if (e->kind == ExprKind::And) {
        for (const ExprPtr& a : e->args) flattenAnd(a.get(), out);
        return;
    }
    out.push_back(e);
}

void Printer::selectCore(std::string& out, const SelectCore& core)
{
    out += "SELECT ";
    if (core.distinct) out += "DISTINCT ";
    // Items are printed to separate strings first, because the choice between one line and one
    // item a line depends on all their lengths.
    std::vector<std::string> items;
    for (const SelectItem& item : core.items) {
        std::string text;
        expr(text, *item.expr, 0);
        if (item.alias) text += " AS " + pgIdent(*item.alias);
        items.push_back(std::move(text));
    }
    size_t total = 0;
    // The 2 is for the comma and space after an item. Three items of 24 characters make 78 and
    // stay on one line; four make 104 and are split. An item with a line break of its own, such as
    // a subquery, also forces the split.
    for (const std::string& s : items) total += s.size() + 2;
    const bool oneLine = total <= 80 && std::none_of(items.begin(), items.end(), [](const std::string& s) {
                             return s.find('\n') != std::string::npos;
                         });
    for (size_t i = 0; i < items.size(); ++i) {
        // Seven spaces match the width of "SELECT ", so later items line up under the first; the
        // FROM list below does the same with five.
        if (i) out += oneLine ? ", " : "," + nl() + "       ";
        out += items[i];
    }

    if (!core.from.empty()) {
        out += nl() + "FROM ";
        for (size_t i = 0; i < core.from.size(); ++i) {
            if (i) out += "," + nl() + "     ";
            fromItem(out, *core.from[i]);
        }
    }

    // One top-level condition of WHERE a line.
    std::vector<const Expr*> conjuncts;
    flattenAnd(core.where.get(), conjuncts);
    if (!conjuncts.empty()) {
        out += nl() + "WHERE ";
        for (size_t i = 0; i < conjuncts.size(); ++i) {
            if (i) out += nl() + "  AND ";
            // A lone condition needs no parentheses, even an OR. With several, kAnd makes expr
            // wrap an OR: a OR b next to c prints as (a OR b) AND c.
            expr(out, *conjuncts[i], conjuncts.size() > 1 ? kAnd : 0);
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

void Printer::exprList(std::string& out, const std::vector<ExprPtr>& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ", ";
        expr(out, *list[i], 0);
    }
}

// Gives the strength of the text a node prints as. For Arith the first operator decides, so the
// operators in one node must share a level: + and - together, or * and / together. Kinds that fall
// to the default count as atoms and are not wrapped by expr, except where a place asks for more
// than kAtom.
int Printer::precOf(const Expr& e)
{
    switch (e.kind) {
    case ExprKind::Unary: return kUnary;
    case ExprKind::Arith: return (e.ops.front() == "*" || e.ops.front() == "/") ? kMul : kAdd;
    case ExprKind::Concat: return e.args.size() > 1 ? kOther : kAtom;
    case ExprKind::Compare: return kCompare;
    case ExprKind::Like:
    case ExprKind::Between:
    case ExprKind::InList:
    case ExprKind::InQuery: return kLike;
    case ExprKind::IsNull:
    case ExprKind::NotDistinct: return kIs;
    case ExprKind::Not: return kNot;
    case ExprKind::And: return kAnd;
    case ExprKind::Or: return kOr;
    default: return kAtom;
    }
}

// minPrec is the weakest precedence that may stand here without parentheses. Callers pass 0 where
// commas, keywords or brackets already delimit the expression; as kOr, the lowest level, is 5,
// nothing is wrapped there.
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
    case ExprKind::Column: out += pgName(e.name); return;
    case ExprKind::Star:
        if (!e.name.empty()) out += pgName(e.name) + ".";
        out += "*";
        return;
    // Oracle's USER gives the name in upper case, while PostgreSQL role names are normally lower
    // case, hence upper.
    case ExprKind::User: out += "upper(session_user::text)"; return;
    // Oracle's SYSDATE has whole seconds and no time zone; the precision 0 and the LOCAL form give
    // the same shape.
    case ExprKind::Sysdate: out += "LOCALTIMESTAMP(0)"; return;
    // An Oracle DATE carries a time of day, so the literal becomes a timestamp at midnight instead
    // of PostgreSQL's date, which has no time.
    case ExprKind::DateLiteral: out += "TIMESTAMP " + pgString(e.text); return;
    case ExprKind::Function: function(out, e); return;
    case ExprKind::Unary:
        if (e.text == "+") {
            expr(out, *e.args[0], kUnary);
            return;
        }
        out += "-";
        // A minus directly inside a minus is wrapped by asking for more than kAtom, giving -(-x).
        // Printed side by side, the two signs would start an SQL comment.
        expr(out, *e.args[0], e.args[0]->kind == ExprKind::Unary ? kAtom + 1 : kUnary);
        return;
    case ExprKind::Arith: {
        const int prec = precOf(e);
        expr(out, *e.args[0], prec);
        for (size_t i = 1; i < e.args.size(); ++i) {
            const std::string& op = e.ops[i - 1];
            out += " " + op + " ";
            // Asking for one level more on the right keeps the grouping of the tree: a - (b - c)
            // has a right operand of 70 against a required 71 and gets its parentheses, while a -
            // b * c, with 80, does not.
            expr(out, *e.args[i], prec + 1);
        }
        return;
    }
    case ExprKind::Concat: // operands already text (the || rewrite)
        for (size_t i = 0; i < e.args.size(); ++i) {
            if (i) out += " || ";
            expr(out, *e.args[i], 0);
        }
        return;
    case ExprKind::PgCall:
        out += e.text + "(";
        exprList(out, e.args);
        out += ")";
        return;
    case ExprKind::True: out += "true"; return;
    case ExprKind::ToText:
        out += "ora.to_char(";
        expr(out, *e.args[0], 0);
        out += ")";
        return;
    case ExprKind::Cast:
        // The :: operator binds tighter than a sign or arithmetic, so anything below an atom is
        // wrapped: (-x)::numeric, not -x::numeric.
        expr(out, *e.args[0], kAtom);
        out += "::" + e.text;
        return;
    case ExprKind::Compare:
        // PostgreSQL's comparisons do not chain, so a comparison inside a comparison is wrapped on
        // either side.
        expr(out, *e.args[0], kCompare + 1);
        out += " " + e.text + " ";
        if (e.text == "= ANY") {
            out += "(";
            expr(out, *e.args[1], 0);
            out += ")";
            return;
        }
        expr(out, *e.args[1], kCompare + 1);
        return;
    case ExprKind::And:
    case ExprKind::Or:
        for (size_t i = 0; i < e.args.size(); ++i) {
            if (i) out += e.kind == ExprKind::And ? " AND " : " OR ";
            // Passing the node's own level leaves an AND inside an AND bare, which is harmless
            // because the operator is associative, and wraps an OR inside an AND.
            expr(out, *e.args[i], precOf(e));
        }
        return;
    case ExprKind::Not:
        out += "NOT ";
        expr(out, *e.args[0], kNot);
        return;
    case ExprKind::IsNull:
        expr(out, *e.args[0], kIs + 1);
        out += e.negated ? " IS NOT NULL" : " IS NULL";
        return;
    case ExprKind::NotDistinct:
        expr(out, *e.args[0], kIs + 1);
        out += " IS NOT DISTINCT FROM ";
        expr(out, *e.args[1], kIs + 1);
        return;
    case ExprKind::Like: {
        expr(out, *e.args[0], kLike + 1);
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
        // args[0] is the value tested and the list members start at index 1.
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

// args holds the operand if hasOperand is set, then pairs of WHEN and THEN, then the ELSE if
// hasElse is set. DECODE(x, 1, 'a', 'b') arrives as x, 1, 'a', 'b': i starts at 1, whenEnd is 3,
// and the loop prints one pair before the ELSE.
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
            // With a parameter as operand, CASE $1 WHEN 5 becomes CASE WHEN $1 = 5, which lets the
            // server take the parameter's type from the value compared. Repeating $1 is harmless,
            // as it names the same parameter each time.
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

// Expects the tree after the rewrites, since some Oracle forms, DECODE among them, have no
// printing rule of their own. A new Printer for each call means indentation starts at zero.
std::string printStatement(const ParsedStatement& parsed)
{
    return Printer(parsed).statement(*parsed.statement);
}

} // namespace sql::detail
