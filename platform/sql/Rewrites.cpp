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

// e::typeName, of the given static type.
ExprPtr cast(ExprPtr e, std::string typeName, SType type)
{
    auto c = std::make_unique<Expr>(ExprKind::Cast, e->pos);
    c->text = std::move(typeName);
    c->type = type;
    c->args.push_back(std::move(e));
    return c;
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
                r = cast(std::move(r), "numeric", SType::Number);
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
    if (!(isFunction(e, "NVL") || isFunction(e, "COALESCE")) || e.over || e.args.size() < 2) return false;
    const Expr& last = *e.args.back();
    return last.kind == ExprKind::Number || (last.kind == ExprKind::String && !last.text.empty());
}

ExprPtr comparison(ExprPtr left, ExprPtr right, Pos at)
{
    auto c = std::make_unique<Expr>(ExprKind::Compare, at);
    c->text = "=";
    c->args = list(std::move(left), std::move(right));
    return c;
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
void optionalFilter(ExprPtr& condition)
{
    Expr& e = *condition;
    if (e.kind != ExprKind::Compare || e.text != "=") return;
    for (size_t side = 0; side < 2; ++side) {
        const Expr& x = *e.args[side];
        Expr& d = *e.args[1 - side];
        if (!isFunction(d, "DECODE") || d.over || d.args.size() != 4) continue;
        const Expr& c = *d.args[1];
        if (c.kind != ExprKind::Number && (c.kind != ExprKind::String || c.text.empty())) continue;
        if (!sameExpr(x, *d.args[2])) continue;
        // DECODE's result converts to the type of X; a comparison of X with r converts
        // alike only when neither is known to be text.
        if (x.type == SType::Text || x.type == SType::Null || d.args[3]->type == SType::Text) continue;

        ExprPtr value = std::move(e.args[side]);
        ExprPtr selector = std::move(d.args[0]);
        ExprPtr without = std::move(d.args[1]);
        ExprPtr valueAgain = std::move(d.args[2]);
        ExprPtr with = std::move(d.args[3]);
        auto kase = std::make_unique<Expr>(ExprKind::Case, e.pos);
        kase->hasElse = true;
        kase->args.push_back(comparison(std::move(selector), std::move(without), e.pos));
        if (neverNull(*value)) {
            kase->args.push_back(std::make_unique<Expr>(ExprKind::True, e.pos));
        } else {
            auto notNull = std::make_unique<Expr>(ExprKind::IsNull, e.pos);
            notNull->negated = true;
            notNull->args.push_back(std::move(value));
            kase->args.push_back(std::move(notNull));
        }
        kase->args.push_back(comparison(std::move(valueAgain), std::move(with), e.pos));
        condition = std::move(kase);
        return;
    }
}

// Each top-level condition of an AND.
void eachCondition(ExprPtr& e, void (*rewrite)(ExprPtr&))
{
    if (!e) return;
    if (e->kind == ExprKind::And) {
        for (ExprPtr& a : e->args) eachCondition(a, rewrite);
        return;
    }
    rewrite(e);
}

void joinConditions(FromItem& f, void (*rewrite)(ExprPtr&))
{
    if (f.kind != FromItem::Kind::Join) return;
    joinConditions(*f.left, rewrite);
    if (f.fromMarks) eachCondition(f.on, rewrite);
}

// NVL(a, b) as coalesce(a, b); a number literal after a known text becomes text, as
// NVL converts its second argument to the type of the first.
void nvl(Expr& e)
{
    if (!isFunction(e, "NVL")) return;
    auto& a = e.args;
    if (a[0]->type == SType::Text && a[1]->kind == ExprKind::Number)
        a[1] = stringLiteral(oracleNumberText(a[1]->text), a[1]->pos);
    e.kind = ExprKind::PgCall;
    e.text = "coalesce";
    e.function = nullptr;
}

// A parameter bound as text has no type of its own; IS NULL cannot give it one, a cast
// to text does (and changes nothing for a parameter typed elsewhere).
void typedNullTest(Expr& e)
{
    if (e.kind == ExprKind::IsNull && e.args[0]->kind == ExprKind::Bind)
        e.args[0] = cast(std::move(e.args[0]), "text", SType::Text);
}

// Oracle divides numbers exactly, also two integers: the divisor as numeric.
void exactDivision(Expr& e)
{
    if (e.kind != ExprKind::Arith) return;
    for (size_t i = 1; i < e.args.size(); ++i)
        if (e.ops[i - 1] == "/") e.args[i] = cast(std::move(e.args[i]), "numeric", SType::Number);
}

// ROUND's places as an integer, as PostgreSQL's round(numeric, integer) takes them; an
// unsigned integer literal is one already.
void roundPlaces(Expr& e)
{
    if (!isFunction(e, "ROUND") || e.args.size() != 2) return;
    ExprPtr& places = e.args[1];
    if (places->kind == ExprKind::Number && places->text.find_first_not_of("0123456789") == std::string::npos) return;
    places = cast(std::move(places), "integer", SType::Number);
}

// DECODE(x, s1, r1, ..., [default]) as CASE; its results were converted to the first
// result's type by textArguments. With only literal search values (and x not a parameter,
// which a simple CASE cannot type) it is CASE x WHEN s1 THEN r1 ...; otherwise each WHEN
// compares its own copy of x: a null search value matches a null x, as in Oracle.
void decode(Expr& e)
{
    if (!isFunction(e, "DECODE")) return;
    auto& a = e.args;
    const bool hasDefault = a.size() % 2 == 0;
    const size_t pairsEnd = hasDefault ? a.size() - 1 : a.size();
    bool simple = a[0]->kind != ExprKind::Bind;
    for (size_t i = 1; i < pairsEnd; i += 2)
        if (a[i]->kind != ExprKind::Number && (a[i]->kind != ExprKind::String || a[i]->text.empty())) simple = false;

    auto kase = std::make_unique<Expr>(ExprKind::Case, e.pos);
    kase->type = e.type;
    kase->hasElse = hasDefault;
    if (simple) {
        kase->hasOperand = true;
        kase->args = std::move(a);
    } else {
        ExprPtr subject = std::move(a[0]);
        for (size_t i = 1; i < pairsEnd; i += 2) {
            ExprPtr x = i + 2 < pairsEnd ? clone(*subject) : std::move(subject);
            ExprPtr search = std::move(a[i]);
            const Pos at = search->pos;
            ExprPtr when;
            if (isNull(*search)) {
                when = std::make_unique<Expr>(ExprKind::IsNull, at);
                when->args.push_back(std::move(x));
                typedNullTest(*when);
            } else if (search->kind == ExprKind::Number || search->kind == ExprKind::String) {
                when = comparison(std::move(x), std::move(search), at);
            } else {
                when = std::make_unique<Expr>(ExprKind::NotDistinct, at);
                when->args = list(std::move(x), std::move(search));
            }
            kase->args.push_back(std::move(when));
            kase->args.push_back(std::move(a[i + 1]));
        }
        if (hasDefault) kase->args.push_back(std::move(a.back()));
    }
    e = std::move(*kase);
}

// TO_DATE without a format reads the session's date format, day/month/year here.
void dates(Expr& e)
{
    if (isFunction(e, "TO_DATE") && e.args.size() == 1) e.args.push_back(stringLiteral("DD/MM/YYYY", e.pos));
}

} // namespace

void rewriteOracleRules(ParsedStatement& parsed)
{
    // One walk: a query level's conditions before its expressions, each expression after
    // its children, the rules in this order on each.
    auto onSelect = [](SelectCore& core) {
        eachCondition(core.where, optionalFilter);
        for (FromPtr& f : core.from) joinConditions(*f, optionalFilter);
    };
    auto onExpr = [](Expr& e) {
        nvl(e);
        textArguments(e);
        if (e.kind == ExprKind::Concat) concat(e);
        dates(e);
        typedNullTest(e);
        exactDivision(e);
        roundPlaces(e);
        decode(e);
    };
    TreeWalk<decltype(onExpr), decltype(onSelect)>{onExpr, onSelect}(*parsed.statement);
}

} // namespace sql::detail
