#pragma once

#include "platform/sql/Ast.h"

#include <string>
#include <string_view>
#include <vector>

namespace sql::detail {

struct ParsedStatement {
    StatementPtr statement;
    // Bind names in order of first occurrence in the text; a Bind node's index is its
    // 1-based position here.
    std::vector<std::string> binds;
    // The statement's text (a view of the caller's string).
    std::string_view source;
};

// Parses one Oracle statement (a query, DML, CALL, or an anonymous BEGIN ... END
// block). Raises TranslateError, naming the construct and its position, for anything
// outside the supported dialect.
ParsedStatement parseStatement(std::string_view text);

// Raises the translator's error at a position; messages start with "Tradutor SQL: ".
[[noreturn]] void fail(const std::string& what, Pos at);

} // namespace sql::detail
