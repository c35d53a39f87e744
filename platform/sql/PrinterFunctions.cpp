// The printer's rules for Oracle's functions and ||, and the function table.
#include "platform/sql/Functions.h"
#include "platform/sql/OracleRules.h"
#include "platform/sql/PrinterImpl.h"

#include <algorithm>

namespace sql::detail {

// Writes the call without any window; sameCall adds that afterwards. COUNT(*) comes through
// starArg, not as an argument. Inside this method the parameter pgName hides the function of the
// same name.
void Printer::plainCall(std::string& out, const std::string& pgName, const Expr& e)
{
    out += pgName + "(";
    if (e.distinct) out += "DISTINCT ";
    if (e.starArg) out += "*";
    exprList(out, e.args);
    out += ")";
}

// An empty specification still prints OVER (), which is valid and makes the whole result one
// window. The space before ORDER BY is added only after a PARTITION BY.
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

// A function from the table prints through the member function its rule points to, called on this
// printer. DECODE has a null emit because the rewrite turns it into a CASE before printing.
void Printer::function(std::string& out, const Expr& e)
{
    if (e.function && e.function->emit) {
        (this->*e.function->emit)(out, e);
        return;
    }
    // A function or procedure of the system's schemas.
    const Name& n = e.name;
    plainCall(out, n.size() == 3 ? packageMemberName(n) : pgName(n), e);
}

// Needs e.function to be set, as it takes the PostgreSQL name from the rule. This is the printing
// rule that handles OVER, so the table's window functions all use it.
void Printer::sameCall(std::string& out, const Expr& e)
{
    plainCall(out, std::string(e.function->pgName), e);
    if (e.over) window(out, *e.over);
}

// Without a format the conversion is left to ora.to_char, the same call that ToText prints, so
// explicit and implicit conversions give the same text. With a format PostgreSQL's own to_char is
// used, and formatModel checks the format first.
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

// Reads two arguments in every case: TO_DATE(x) has become TO_DATE(x, 'DD/MM/YYYY') by the time it
// gets here.
void Printer::toDate(std::string& out, const Expr& e)
{
    const auto& a = e.args;
    out += "ora.to_date(";
    expr(out, *a[0], 0);
    out += ", " + formatModel(*a[1], "TO_DATE") + ")"; // the format is there (the date rewrite)
}

// The parentheses make the cast cover the whole argument; without them a || b::numeric would
// convert only b.
void Printer::toNumber(std::string& out, const Expr& e)
{
    out += "(";
    expr(out, *e.args[0], 0);
    out += ")::numeric";
}

// Uses PostgreSQL's substr only when the start, and the length if given, are positive integer
// literals. Other calls, such as a negative start, which Oracle counts from the end, or a position
// held in a column, go to ora.substr.
void Printer::substr(std::string& out, const Expr& e)
{
    const auto& a = e.args;
    const bool plain = a[1]->kind == ExprKind::Number && isPositiveInteger(a[1]->text)
                       && (a.size() == 2 || (a[2]->kind == ExprKind::Number && isPositiveInteger(a[2]->text)));
    // From a later start the text may run out: Oracle gives null, not ''.
    const bool nullIfEmpty = plain && a[1]->text.substr(a[1]->text.find_first_not_of('0')) != "1";
    // Leading zeros are stripped before comparing with "1", so a start of 01 counts as 1. The
    // strip is reached only when plain holds, which guarantees a digit other than zero to find.
    // SUBSTR(x, 3, 2) prints as nullif(substr(x, 3, 2), ''), while SUBSTR(x, 1, 2) needs no
    // nullif.
    if (nullIfEmpty) out += "nullif(";
    out += plain ? "substr(" : "ora.substr(";
    expr(out, *a[0], 0);
    for (size_t i = 1; i < a.size(); ++i) {
        out += ", ";
        expr(out, *a[i], 0);
    }
    out += ")";
    if (nullIfEmpty) out += ", '')";
}

namespace {

// These functions share one signature so that a table row can name the one that gives its result
// type; the first four ignore the call they are given.
SType textResult(const Expr&) { return SType::Text; }
SType numberResult(const Expr&) { return SType::Number; }
SType dateResult(const Expr&) { return SType::Date; }
SType unknownResult(const Expr&) { return SType::Unknown; }
SType firstArgumentType(const Expr& e) { return e.args.empty() ? SType::Unknown : e.args[0]->type; }
// A null first argument has no type to offer, so the second decides: NVL(NULL, 5) is a number.
// Both arguments are read without a check, so the call must have two.
SType nvlResult(const Expr& e) { return e.args[0]->type == SType::Null ? e.args[1]->type : e.args[0]->type; }
// Oracle: the type of the first result; a null first result gives text.
SType decodeResult(const Expr& e) { return e.args[2]->type == SType::Null ? SType::Text : e.args[2]->type; }

using Use = FunctionRule::Use;
// Stands as the upper argument count of COALESCE and DECODE, which take any number of arguments
// beyond their minimum.
constexpr unsigned kAny = FunctionRule::kAnyCount;

// Sorted by name (findFunction searches it).
const FunctionRule kFunctions[] = {
    {"ABS", "abs", Use::Scalar, 1, 1, false, numberResult, &Printer::sameCall},
    {"AVG", "avg", Use::Aggregate, 1, 1, false, numberResult, &Printer::sameCall},
    {"COALESCE", "coalesce", Use::Scalar, 2, kAny, false, unknownResult, &Printer::sameCall},
    {"COUNT", "count", Use::Aggregate, 1, 1, true, numberResult, &Printer::sameCall},
    {"DECODE", "", Use::Scalar, 3, kAny, false, decodeResult, nullptr}, // rewritten as CASE
    {"DENSE_RANK", "dense_rank", Use::Window, 0, 0, false, numberResult, &Printer::sameCall},
    {"LAG", "lag", Use::Window, 1, 3, false, firstArgumentType, &Printer::sameCall},
    {"LEAD", "lead", Use::Window, 1, 3, false, firstArgumentType, &Printer::sameCall},
    {"LENGTH", "length", Use::Scalar, 1, 1, false, numberResult, &Printer::sameCall},
    {"LOWER", "lower", Use::Scalar, 1, 1, false, textResult, &Printer::sameCall},
    {"LTRIM", "ltrim", Use::Scalar, 1, 2, false, textResult, &Printer::sameCall},
    {"MAX", "max", Use::Aggregate, 1, 1, false, firstArgumentType, &Printer::sameCall},
    {"MIN", "min", Use::Aggregate, 1, 1, false, firstArgumentType, &Printer::sameCall},
    {"NVL", "coalesce", Use::Scalar, 2, 2, false, nvlResult, &Printer::sameCall}, // rewritten before printing
    {"RANK", "rank", Use::Window, 0, 0, false, numberResult, &Printer::sameCall},
    {"REPLACE", "replace", Use::Scalar, 2, 3, false, textResult, &Printer::sameCall},
    {"ROUND", "round", Use::Scalar, 1, 2, false, numberResult, &Printer::sameCall},
    {"ROW_NUMBER", "row_number", Use::Window, 0, 0, false, numberResult, &Printer::sameCall},
    {"RTRIM", "rtrim", Use::Scalar, 1, 2, false, textResult, &Printer::sameCall},
    {"SUBSTR", "", Use::Scalar, 2, 3, false, textResult, &Printer::substr},
    {"SUM", "sum", Use::Aggregate, 1, 1, false, numberResult, &Printer::sameCall},
    {"TO_CHAR", "", Use::Scalar, 1, 2, false, textResult, &Printer::toChar},
    {"TO_DATE", "", Use::Scalar, 1, 2, false, dateResult, &Printer::toDate},
    {"TO_NUMBER", "", Use::Scalar, 1, 1, false, numberResult, &Printer::toNumber},
    {"TRIM", "trim", Use::Scalar, 1, 1, false, textResult, &Printer::sameCall},
    {"UPPER", "upper", Use::Scalar, 1, 1, false, textResult, &Printer::sameCall},
};

} // namespace

// Finds a function by binary search, ignoring ASCII case, and returns a pointer into the static
// table, which the caller must not free. An unknown name gives nullptr.
const FunctionRule* findFunction(std::string_view name)
{
    // Names compared as upper case, ASCII letters only, without building the upper-case name.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    // The table order must agree with this comparison, which goes by character code after
    // upper-casing; a row out of place could make the search miss functions.
    auto less = [&](std::string_view a, std::string_view b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [&](char x, char y) { return upper(x) < upper(y); });
    };
    const auto it = std::lower_bound(std::begin(kFunctions), std::end(kFunctions), name,
                                     [&](const FunctionRule& r, std::string_view n) { return less(r.name, n); });
    // lower_bound gives the first row not less than the name, which need not be equal. "nvl" stops
    // at NVL and matches; "NVL2" stops at RANK, and the second comparison turns that into nullptr.
    return it != std::end(kFunctions) && !less(name, it->name) ? it : nullptr;
}

// Accepts only a string literal, because a format known at run time could not be checked here. The
// function argument serves the error messages alone.
std::string Printer::formatModel(const Expr& fmt, const std::string& function)
{
    if (fmt.kind != ExprKind::String) fail("formato de " + function + " que não é um texto fixo", fmt.pos);
    const auto model = commonFormatModel(fmt.text);
    if (!model) fail("formato de " + function + " não suportado: " + pgString(fmt.text), fmt.pos);
    // Reading *model relies on fail not returning. The result is already a quoted literal, so
    // callers append it as it is.
    return pgString(*model);
}

} // namespace sql::detail
