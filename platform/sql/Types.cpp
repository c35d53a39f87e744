/*
 * Gives expressions their static types bottom-up and ties built-in function calls to rules from
 * the function table. The walk visits children first, so typeOf reads argument types that are
 * already set and never recurses itself. Calls into known schemas stay Unknown and get no rule; a
 * call that fails a check ends the pass through fail.
 */
#include "platform/sql/Types.h"

#include "platform/sql/Functions.h"
#include "platform/sql/OracleRules.h"
#include "platform/sql/Walk.h"

#include <algorithm>

namespace sql::detail {

namespace {

// False sends a single unquoted name on to the function table. A quoted single name, an unknown
// schema or more than three name parts fails here.
bool knownSchemaFunction(const Expr& e)
{
    const Name& n = e.name;
    const bool schemaFunction = n.size() >= 2 && isKnownSchema(n[0]);
    if (!schemaFunction && n.size() == 1 && !n[0].quoted) return false;
    if (!schemaFunction || n.size() > 3) fail("função fora dos esquemas do sistema: " + pgName(n), e.pos);
    if (e.over || e.distinct || e.starArg) fail("função do sistema usada como agregação ou janela", e.pos);
    return true;
}

// The rule of an Oracle function call, after the checks Oracle makes.
const FunctionRule* checkedRule(const Expr& e)
{
    using Use = FunctionRule::Use;
    const std::string_view written = e.name[0].text;
    const FunctionRule* rule = findFunction(written);
    auto name = [&] { return rule ? std::string(rule->name) : asciiUpper(written); };
    // An unknown name used with OVER, DISTINCT or * is reported for that misuse first, before
    // being reported as unsupported.
    if (!rule || rule->use == Use::Scalar) {
        if (e.over || e.distinct || e.starArg) fail("OVER, DISTINCT ou * na função " + name(), e.pos);
        if (!rule) fail("função Oracle não suportada: " + name(), e.pos);
    }
    if (rule->use == Use::Window) {
        if (!e.over) fail(name() + " sem OVER", e.pos);
        if (e.distinct || e.starArg) fail("DISTINCT ou * em " + name(), e.pos);
    }
    const size_t count = e.args.size();
    // With * the argument count is not looked at; allowsStar alone decides.
    const bool countFits = e.starArg ? rule->allowsStar : count >= rule->minArgs && count <= rule->maxArgs;
    if (!countFits) fail("número de argumentos de " + name() + " diferente do que o Oracle aceita", e.pos);
    return rule;
}

SType typeOf(Expr& e)
{
    switch (e.kind) {
    case ExprKind::Number: return SType::Number;
    case ExprKind::String: return e.text.empty() ? SType::Null : SType::Text;
    case ExprKind::Null: return SType::Null;
    case ExprKind::Concat:
    case ExprKind::User: return SType::Text;
    case ExprKind::Sysdate:
    case ExprKind::DateLiteral: return SType::Date;
    case ExprKind::Unary: return e.args[0]->type;
    // A non-number operand makes the whole Unknown, so a date plus 1 is not typed as a date.
    case ExprKind::Arith:
        return std::all_of(e.args.begin(), e.args.end(), [](const ExprPtr& a) { return a->type == SType::Number; })
                   ? SType::Number
                   : SType::Unknown;
    case ExprKind::Case:
        // The first result that is not null, as Oracle types the whole.
        for (size_t i = e.hasOperand ? 2 : 1; i < e.args.size(); i += 2)
            if (e.args[i]->type != SType::Null) return e.args[i]->type;
        return SType::Unknown;
    case ExprKind::Function:
        if (knownSchemaFunction(e)) return SType::Unknown;
        e.function = checkedRule(e);
        return e.function->result(e);
    default: return SType::Unknown;
    }
}

} // namespace

void annotateTypes(ParsedStatement& parsed)
{
    auto visit = [](Expr& e) { e.type = typeOf(e); };
    walkExprs(*parsed.statement, visit);
}

} // namespace sql::detail
