#include "platform/sql/Rewrites.h"

#include "platform/sql/Functions.h"
#include "platform/sql/OracleRules.h"
#include "platform/sql/Walk.h"

namespace sql::detail {

namespace {

bool isFunction(const Expr& e, std::string_view name) { return e.function && e.function->name == name; }

bool isNull(const Expr& e) { return e.kind == ExprKind::Null || (e.kind == ExprKind::String && e.text.empty()); }

ExprPtr stringLiteral(std::string text, Pos at)
{
    auto s = std::make_unique<Expr>(ExprKind::String, at);
    s->type = text.empty() ? SType::Null : SType::Text;
    s->text = std::move(text);
    return s;
}

ExprPtr pgCall(std::string name, std::vector<ExprPtr> args, SType type, Pos at)
{
    auto call = std::make_unique<Expr>(ExprKind::PgCall, at);
    call->text = std::move(name);
    call->args = std::move(args);
    call->type = type;
    return call;
}

template <class... Args> std::vector<ExprPtr> list(Args&&... args)
{
    std::vector<ExprPtr> v;
    (v.push_back(std::move(args)), ...);
    return v;
}

// The expression as text: as it is when known as text (or null), through Oracle's
// conversion otherwise.
ExprPtr asText(ExprPtr e)
{
    if (e->type == SType::Text || e->type == SType::Null) return e;
    auto t = std::make_unique<Expr>(ExprKind::ToText, e->pos);
    t->type = SType::Text;
    t->args.push_back(std::move(e));
    return t;
}

// A null operand of || or of REPLACE counts as empty text.
ExprPtr textOrEmpty(ExprPtr e)
{
    const Pos at = e->pos;
    return pgCall("coalesce", list(asText(std::move(e)), stringLiteral("", at)), SType::Text, at);
}

void textArguments(Expr& e)
{
    auto& a = e.args;
    if (e.kind == ExprKind::Like) {
        a[0] = asText(std::move(a[0]));
        return;
    }
    if (!e.function) return;
    const std::string_view name = e.function->name;
    if (name == "TRIM" || name == "LTRIM" || name == "RTRIM" || name == "UPPER" || name == "LOWER" || name == "LENGTH"
        || name == "SUBSTR") {
        a[0] = asText(std::move(a[0]));
    } else if (name == "REPLACE") {
        a[0] = asText(std::move(a[0]));
        if (a.size() == 2) a.push_back(stringLiteral("", e.pos)); // no replacement: remove
        for (size_t i = 1; i < 3; ++i) {
            if (isNull(*a[i])) a[i] = stringLiteral("", a[i]->pos);
            else if (a[i]->kind != ExprKind::String) a[i] = textOrEmpty(std::move(a[i]));
        }
    } else if (name == "DECODE") {
        // The result takes the type of the first result.
        const bool hasDefault = a.size() % 2 == 0;
        const SType first = a[2]->type;
        auto convert = [&](ExprPtr& r) {
            if ((first == SType::Text || first == SType::Null) && r->kind != ExprKind::Null) {
                r = asText(std::move(r));
            } else if (first == SType::Number && r->type == SType::Text && r->kind != ExprKind::String) {
                auto cast = std::make_unique<Expr>(ExprKind::Cast, r->pos);
                cast->text = "numeric";
                cast->type = SType::Number;
                cast->args.push_back(std::move(r));
                r = std::move(cast);
            }
        };
        for (size_t i = 4; i < a.size(); i += 2) convert(a[i]);
        if (hasDefault) convert(a.back());
    }
}

void concat(Expr& e)
{
    std::vector<ExprPtr> pieces;
    bool needsNullif = true;
    for (ExprPtr& a : e.args) {
        if (isNull(*a)) continue;
        if (a->kind == ExprKind::String) {
            pieces.push_back(std::move(a));
            needsNullif = false;
        } else if (a->kind == ExprKind::Number) {
            pieces.push_back(stringLiteral(oracleNumberText(a->text), a->pos));
            needsNullif = false;
        } else {
            pieces.push_back(textOrEmpty(std::move(a)));
        }
    }
    e.args.clear();
    if (pieces.empty()) {
        e.kind = ExprKind::Null;
        return;
    }
    if (needsNullif) {
        auto joined = std::make_unique<Expr>(ExprKind::Concat, e.pos);
        joined->type = SType::Text;
        joined->args = std::move(pieces);
        e.kind = ExprKind::PgCall;
        e.text = "nullif";
        e.args = list(std::move(joined), stringLiteral("", e.pos));
        return;
    }
    if (pieces.size() == 1) {
        const SType type = e.type;
        ExprPtr only = std::move(pieces.front());
        e = std::move(*only);
        e.type = type;
        return;
    }
    e.args = std::move(pieces);
}

} // namespace

void rewriteNvl(ParsedStatement& parsed)
{
    auto visit = [](Expr& e) {
        if (!isFunction(e, "NVL")) return;
        auto& a = e.args;
        if (a[0]->type == SType::Text && a[1]->kind == ExprKind::Number)
            a[1] = stringLiteral(oracleNumberText(a[1]->text), a[1]->pos);
        e.kind = ExprKind::PgCall;
        e.text = "coalesce";
        e.function = nullptr;
    };
    walkExprs(*parsed.statement, visit);
}

void rewriteTextArguments(ParsedStatement& parsed)
{
    auto visit = [](Expr& e) { textArguments(e); };
    walkExprs(*parsed.statement, visit);
}

void rewriteConcat(ParsedStatement& parsed)
{
    auto visit = [](Expr& e) {
        if (e.kind == ExprKind::Concat) concat(e);
    };
    walkExprs(*parsed.statement, visit);
}

void rewriteDates(ParsedStatement& parsed)
{
    auto visit = [](Expr& e) {
        if (isFunction(e, "TO_DATE") && e.args.size() == 1) e.args.push_back(stringLiteral("DD/MM/YYYY", e.pos));
    };
    walkExprs(*parsed.statement, visit);
}

void rewriteOracleRules(ParsedStatement& parsed)
{
    rewriteNvl(parsed);
    rewriteTextArguments(parsed);
    rewriteConcat(parsed);
    rewriteDates(parsed);
}

} // namespace sql::detail
