#pragma once

#include "platform/sql/Parser.h"

#include <string>

namespace sql::detail {

// Prints a parsed Oracle statement as PostgreSQL text. Binds print as $n with n their
// index in the parsed statement. Raises TranslateError for constructs that parse but
// have no faithful PostgreSQL form.
std::string printStatement(const ParsedStatement& parsed);

} // namespace sql::detail
