// The printer's rewrites of Oracle's functions and of ||, and what it knows of types.
#include "platform/sql/OracleRules.h"
#include "platform/sql/PrinterImpl.h"

#include <algorithm>
#include <optional>

namespace sql::detail {

namespace {

std::string upperName(const Expr& e) { return e.name.size() == 1 && !e.name[0].quoted ? asciiUpper(e.name[0].text) : std::string(); }

// Whether two expressions are written alike (names compared as Oracle compares them).
// Subqueries and window functions never count as alike.
bool sameExpr(const Expr& a, const Expr& b)
{
    if (a.kind != b.kind || a.text != b.text || a.index != b.index || a.outerMark != b.outerMark
        || a.negated != b.negated || a.distinct != b.distinct || a.starArg != b.starArg
        || a.hasOperand != b.hasOperand || a.hasElse != b.hasElse || a.ops != b.ops || a.query || b.query
        || a.over || b.over || a.name.size() != b.name.size() || a.args.size() != b.args.size())
        return false;
    for (size_t i = 0; i < a.name.size(); ++i)
        if (a.name[i].key() != b.name[i].key()) return false;
    for (size_t i = 0; i < a.args.size(); ++i)
        if (!sameExpr(*a.args[i], *b.args[i])) return false;
    return true;
}

// NVL(x, literal) and COALESCE(..., literal) are never null.
bool neverNull(const Expr& e)
{
    if (e.kind != ExprKind::Function || e.over || e.args.size() < 2) return false;
    const std::string n = upperName(e);
    if (n != "NVL" && n != "COALESCE") return false;
    const Expr& last = *e.args.back();
    return last.kind == ExprKind::Number || (last.kind == ExprKind::String && !last.text.empty());
}

// The parts of `X = DECODE(s, c, X, r)` (or `DECODE(...) = X`), c a literal that is not null.
struct FiltroOpcional {
    const Expr* valor = nullptr;   // X
    const Expr* seletor = nullptr; // s
    const Expr* sem = nullptr;     // c
    const Expr* com = nullptr;     // r
};

std::optional<FiltroOpcional> filtroOpcional(const Expr& e)
{
    if (e.kind != ExprKind::Compare || e.text != "=") return std::nullopt;
    for (int lado = 0; lado < 2; ++lado) {
        const Expr& x = *e.args[static_cast<size_t>(lado)];
        const Expr& d = *e.args[static_cast<size_t>(1 - lado)];
        if (d.kind != ExprKind::Function || d.over || d.args.size() != 4 || upperName(d) != "DECODE") continue;
        const Expr& c = *d.args[1];
        if (c.kind != ExprKind::Number && (c.kind != ExprKind::String || c.text.empty())) continue;
        if (!sameExpr(x, *d.args[2])) continue;
        // DECODE's result converts to the type of X; a comparison of X with r converts
        // alike only when neither is known to be text.
        if (staticType(x) == SType::Text || staticType(x) == SType::Null || staticType(*d.args[3]) == SType::Text)
            continue;
        return FiltroOpcional{&x, d.args[0].get(), &c, d.args[3].get()};
    }
    return std::nullopt;
}

} // namespace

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

Printer::ConcatParts Printer::concatParts(const Expr& e)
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

void Printer::textOf(std::string& out, const Expr& e)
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

void Printer::argCount(const Expr& e, size_t min, size_t max, const std::string& name)
{
    if (e.starArg || e.args.size() < min || e.args.size() > max)
        fail("número de argumentos de " + name + " diferente do que o Oracle aceita", e.pos);
}

void Printer::plainCall(std::string& out, const std::string& pgName, const Expr& e)
{
    out += pgName + "(";
    if (e.distinct) out += "DISTINCT ";
    if (e.starArg) out += "*";
    exprList(out, e.args);
    out += ")";
}

void Printer::window(std::string& out, const WindowSpec& w)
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

void Printer::function(std::string& out, const Expr& e)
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

void Printer::scalarFunction(std::string& out, const std::string& name, const Expr& e)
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

std::string Printer::formatModel(const Expr& fmt, const std::string& function)
{
    if (fmt.kind != ExprKind::String) fail("formato de " + function + " que não é um texto fixo", fmt.pos);
    const auto model = commonFormatModel(fmt.text);
    if (!model) fail("formato de " + function + " não suportado: " + pgString(fmt.text), fmt.pos);
    return pgString(*model);
}

void Printer::decode(std::string& out, const Expr& e)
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

// The ERP writes an optional filter as `X = DECODE(:p, 0, X, :p)`: 0 means "no filter".
// Printed as it reads, `X = CASE WHEN $1 = 0 THEN X ELSE $1 END`, the server sees X = X when
// no filter is chosen. That is always true for a key, but the planner can neither drop it nor
// estimate it: over several tables it counts as a join condition that keeps one row in 200,
// and a few of them make it expect a single row where thousands come, and join accordingly.
// Written as `CASE WHEN $1 = 0 THEN X IS NOT NULL ELSE X = $1 END` (only `true` when X is
// NVL(..., literal)), it folds once the value is bound: to nothing, to the null test, or to
// a plain X = $1 that an index can serve. The meaning is DECODE's (s null takes the default,
// as DECODE never matches a null s with a literal), except that a null X gives false
// instead of null; so only as a condition of WHERE or ON, where both drop the row.
void Printer::condition(std::string& out, const Expr& e, int minPrec)
{
    const std::optional<FiltroOpcional> f = filtroOpcional(e);
    if (!f) {
        expr(out, e, minPrec);
        return;
    }
    out += "CASE WHEN ";
    expr(out, *f->seletor, kCompare + 1);
    out += " = ";
    expr(out, *f->sem, kCompare + 1);
    out += " THEN ";
    if (neverNull(*f->valor)) {
        out += "true";
    } else {
        expr(out, *f->valor, kIs + 1);
        out += " IS NOT NULL";
    }
    out += " ELSE ";
    expr(out, *f->valor, kCompare + 1);
    out += " = ";
    expr(out, *f->com, kCompare + 1);
    out += " END";
}

} // namespace sql::detail
