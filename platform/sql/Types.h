#pragma once

// The type pass: each expression's static type, computed once, children first, and
// each function call checked against the function table and tied to its rule.

#include "platform/sql/Parser.h"

namespace sql::detail {

// Sets Expr::type and Expr::function over the whole statement. Raises TranslateError
// for a function outside the table and the system's schemas, and for a call Oracle
// refuses (argument count, OVER, DISTINCT or * where they do not belong).
void annotateTypes(ParsedStatement& parsed);

} // namespace sql::detail
