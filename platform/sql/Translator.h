#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sql {

// A statement or construct the translator does not understand. The text names the
// construct and its position (1-based line and column); it never quotes a password.
class TranslateError : public std::runtime_error {
public:
    TranslateError(const std::string& what, int line, int column)
        : std::runtime_error(what), line_(line), column_(column) {}
    int line() const { return line_; }
    int column() const { return column_; }

private:
    int line_;
    int column_;
};

// One positional parameter ($1, $2, ...) of the translated text.
struct Parameter {
    // The Oracle bind name with its ASCII letters in upper case (":empresa" gives
    // "EMPRESA", ":1" gives "1"); other characters are kept as written.
    std::string name;
    // Set when the translator took a literal out of the statement text and binds it
    // instead (the password of SET ROLE ... IDENTIFIED BY): the value to send as text.
    std::optional<std::string> literal;
};

struct Translation {
    std::string text;                // PostgreSQL text with $1..$n
    std::vector<Parameter> params;   // params[i] is $(i+1); each bind name occurs once
};

// Translates one statement of the ERP's Oracle dialect into PostgreSQL.
Translation translate(std::string_view oracle);

// As translate, with the result kept per statement text (the most recently used
// statements; statements with literal parameters are never kept). Safe to call from
// several threads. The reference stays valid until the calling thread's next call.
const Translation& translateCached(std::string_view oracle);

} // namespace sql
