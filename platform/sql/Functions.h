#pragma once

// The Oracle functions the translator knows: one row each with the arguments Oracle
// takes, the static type of the result and the printer's rule that writes it for
// PostgreSQL.

#include "platform/sql/Ast.h"

#include <limits>
#include <string>
#include <string_view>

namespace sql::detail {

class Printer;

struct FunctionRule {
    enum class Use { Scalar, Aggregate, Window };
    static constexpr unsigned kAnyCount = std::numeric_limits<unsigned>::max();

    std::string_view name;   // Oracle's name, in upper case
    std::string_view pgName; // PostgreSQL's function, where the call maps one to one
    Use use;
    unsigned minArgs;
    unsigned maxArgs;        // kAnyCount: no upper bound
    bool allowsStar;         // COUNT(*)
    SType (*result)(const Expr& call); // of a call whose arguments are typed
    void (Printer::*emit)(std::string& out, const Expr& call);
};

// The rule of a one-part function name (ASCII letters in any case), or nullptr.
const FunctionRule* findFunction(std::string_view name);

} // namespace sql::detail
