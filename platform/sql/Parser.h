#pragma once

#include "platform/sql/Ast.h"
#include "platform/sql/Translator.h"

#include <string>
#include <string_view>
#include <vector>

namespace sql::detail {

struct ParsedStatement {
    StatementPtr statement;
    // The parameters: bind names in order of first occurrence in the text, or a literal
    // the parser took out of the text (the SET ROLE password, which has no name). A Bind
    // node's index is its 1-based position here.
    std::vector<Parameter> binds;
    // The statement's text (a view of the caller's string).
    std::string_view source;
};

// Parses one Oracle statement (a query, DML, CALL, an anonymous BEGIN ... END block,
// or SET ROLE ... IDENTIFIED BY). Raises TranslateError, naming the construct and its position, for anything
// outside the supported dialect.
ParsedStatement parseStatement(std::string_view text);

// Raises the translator's error at a position; messages start with "Tradutor SQL: ".
[[noreturn]] void fail(const std::string& what, Pos at);

} // namespace sql::detail
