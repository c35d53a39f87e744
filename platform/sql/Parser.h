#pragma once

#include "platform/sql/Ast.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sql::detail {

struct ParsedStatement {
    StatementPtr statement;
    // Bind names in order of first occurrence in the text; a Bind node's index is its
    // 1-based position here.
    std::vector<std::string> binds;
    // Every identifier of the text, as Oracle compares them (unquoted in upper case).
    std::set<std::string> identifiers;
};

// Parses one Oracle statement (a query, DML, CALL, or an anonymous BEGIN ... END
// block). Raises TranslateError, naming the construct and its position, for anything
// outside the supported dialect.
ParsedStatement parseStatement(std::string_view text);

// Raises the translator's error at a position; messages start with "Tradutor SQL: ".
[[noreturn]] void fail(const std::string& what, Pos at);

} // namespace sql::detail
