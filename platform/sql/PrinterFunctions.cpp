// The printer's rules for Oracle's functions and ||, and the function table.
#include "platform/sql/Functions.h"
#include "platform/sql/OracleRules.h"
#include "platform/sql/PrinterImpl.h"

#include <algorithm>

namespace sql::detail {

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
    const SType t = e.type;
    if (t == SType::Text || t == SType::Null) {
        expr(out, e, 0);
        return;
    }
    out += "ora.to_char(";
    expr(out, e, 0);
    out += ")";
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
    if (e.function) {
        (this->*e.function->emit)(out, e);
        return;
    }
    // A function or procedure of the system's schemas.
    const Name& n = e.name;
    plainCall(out, n.size() == 3 ? packageMemberName(n) : pgName(n), e);
}

void Printer::sameCall(std::string& out, const Expr& e)
{
    plainCall(out, std::string(e.function->pgName), e);
    if (e.over) window(out, *e.over);
}

void Printer::nvl(std::string& out, const Expr& e)
{
    const auto& a = e.args;
    out += "coalesce(";
    expr(out, *a[0], 0);
    out += ", ";
    // NVL converts its second argument to the type of the first.
    if (a[0]->type == SType::Text && a[1]->kind == ExprKind::Number) out += pgString(oracleNumberText(a[1]->text));
    else expr(out, *a[1], 0);
    out += ")";
}

void Printer::toChar(std::string& out, const Expr& e)
{
    const auto& a = e.args;
    if (a.size() == 1) {
        out += "ora.to_char(";
        expr(out, *a[0], 0);
        out += ")";
        return;
    }
    out += "to_char(";
    expr(out, *a[0], 0);
    out += ", " + formatModel(*a[1], "TO_CHAR") + ")";
}

void Printer::toDate(std::string& out, const Expr& e)
{
    const auto& a = e.args;
    out += "ora.to_date(";
    expr(out, *a[0], 0);
    // Without a format Oracle reads the session's date format, day/month/year here.
    out += ", " + (a.size() == 2 ? formatModel(*a[1], "TO_DATE") : std::string("'DD/MM/YYYY'")) + ")";
}

void Printer::toNumber(std::string& out, const Expr& e)
{
    out += "(";
    expr(out, *e.args[0], 0);
    out += ")::numeric";
}

void Printer::substr(std::string& out, const Expr& e)
{
    const auto& a = e.args;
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
}

void Printer::replace(std::string& out, const Expr& e)
{
    const auto& a = e.args;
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
}

void Printer::textFunction(std::string& out, const Expr& e)
{
    const auto& a = e.args;
    out += std::string(e.function->pgName) + "(";
    textOf(out, *a[0]);
    for (size_t i = 1; i < a.size(); ++i) {
        out += ", ";
        expr(out, *a[i], 0);
    }
    out += ")";
}

void Printer::round(std::string& out, const Expr& e)
{
    const auto& a = e.args;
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
}

namespace {

SType textResult(const Expr&) { return SType::Text; }
SType numberResult(const Expr&) { return SType::Number; }
SType dateResult(const Expr&) { return SType::Date; }
SType unknownResult(const Expr&) { return SType::Unknown; }
SType firstArgumentType(const Expr& e) { return e.args.empty() ? SType::Unknown : e.args[0]->type; }
SType nvlResult(const Expr& e) { return e.args[0]->type == SType::Null ? e.args[1]->type : e.args[0]->type; }
// Oracle: the type of the first result; a null first result gives text.
SType decodeResult(const Expr& e) { return e.args[2]->type == SType::Null ? SType::Text : e.args[2]->type; }

using Use = FunctionRule::Use;
constexpr unsigned kAny = FunctionRule::kAnyCount;

// Sorted by name (findFunction searches it).
const FunctionRule kFunctions[] = {
    {"ABS", "abs", Use::Scalar, 1, 1, false, numberResult, &Printer::sameCall},
    {"AVG", "avg", Use::Aggregate, 1, 1, false, numberResult, &Printer::sameCall},
    {"COALESCE", "coalesce", Use::Scalar, 2, kAny, false, unknownResult, &Printer::sameCall},
    {"COUNT", "count", Use::Aggregate, 1, 1, true, numberResult, &Printer::sameCall},
    {"DECODE", "", Use::Scalar, 3, kAny, false, decodeResult, &Printer::decode},
    {"DENSE_RANK", "dense_rank", Use::Window, 0, 0, false, numberResult, &Printer::sameCall},
    {"LAG", "lag", Use::Window, 1, 3, false, firstArgumentType, &Printer::sameCall},
    {"LEAD", "lead", Use::Window, 1, 3, false, firstArgumentType, &Printer::sameCall},
    {"LENGTH", "length", Use::Scalar, 1, 1, false, numberResult, &Printer::textFunction},
    {"LOWER", "lower", Use::Scalar, 1, 1, false, textResult, &Printer::textFunction},
    {"LTRIM", "ltrim", Use::Scalar, 1, 2, false, textResult, &Printer::textFunction},
    {"MAX", "max", Use::Aggregate, 1, 1, false, firstArgumentType, &Printer::sameCall},
    {"MIN", "min", Use::Aggregate, 1, 1, false, firstArgumentType, &Printer::sameCall},
    {"NVL", "", Use::Scalar, 2, 2, false, nvlResult, &Printer::nvl},
    {"RANK", "rank", Use::Window, 0, 0, false, numberResult, &Printer::sameCall},
    {"REPLACE", "", Use::Scalar, 2, 3, false, textResult, &Printer::replace},
    {"ROUND", "", Use::Scalar, 1, 2, false, numberResult, &Printer::round},
    {"ROW_NUMBER", "row_number", Use::Window, 0, 0, false, numberResult, &Printer::sameCall},
    {"RTRIM", "rtrim", Use::Scalar, 1, 2, false, textResult, &Printer::textFunction},
    {"SUBSTR", "", Use::Scalar, 2, 3, false, textResult, &Printer::substr},
    {"SUM", "sum", Use::Aggregate, 1, 1, false, numberResult, &Printer::sameCall},
    {"TO_CHAR", "", Use::Scalar, 1, 2, false, textResult, &Printer::toChar},
    {"TO_DATE", "", Use::Scalar, 1, 2, false, dateResult, &Printer::toDate},
    {"TO_NUMBER", "", Use::Scalar, 1, 1, false, numberResult, &Printer::toNumber},
    {"TRIM", "trim", Use::Scalar, 1, 1, false, textResult, &Printer::textFunction},
    {"UPPER", "upper", Use::Scalar, 1, 1, false, textResult, &Printer::textFunction},
};

} // namespace

const FunctionRule* findFunction(std::string_view upperName)
{
    const auto it = std::lower_bound(std::begin(kFunctions), std::end(kFunctions), upperName,
                                     [](const FunctionRule& r, std::string_view n) { return r.name < n; });
    return it != std::end(kFunctions) && it->name == upperName ? it : nullptr;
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
    const Expr& subject = *a[0];
    const bool hasDefault = a.size() % 2 == 0;
    const size_t pairsEnd = hasDefault ? a.size() - 1 : a.size();
    const SType resultType = a[2]->type;
    const bool textResult = resultType == SType::Text || resultType == SType::Null;

    auto result = [&](const Expr& r, bool first) {
        if (!first && textResult && r.kind != ExprKind::Null) {
            textOf(out, r);
        } else if (!first && resultType == SType::Number && r.type == SType::Text && r.kind != ExprKind::String) {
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

} // namespace sql::detail
