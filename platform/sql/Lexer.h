#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sql::detail {

// Position of a token in the Oracle text: 1-based line and column (columns count
// characters, not bytes).
struct Pos {
    int line = 1;
    int col = 1;
};

enum class Tok {
    End,
    Ident,        // unquoted identifier or keyword, as written
    QuotedIdent,  // "..." (value holds the name without the quotes)
    Number,       // numeric literal as written
    String,       // '...' (value holds the content with '' undone)
    Bind,         // :NAME or :1 (value holds the name with ASCII letters in upper case)
    Symbol        // ( ) , . ; + - * / || = <> != ^= ~= < <= > >=
};

struct Token {
    Tok kind = Tok::End;
    std::string_view text;  // the token as written in the source
    std::string value;      // see Tok
    Pos pos;
    size_t offset = 0;      // byte offset of the token in the source
    size_t end = 0;         // byte offset just after the token
    unsigned char wordClass = 0; // set by the parser for unquoted identifiers

    bool is(std::string_view symbol) const { return kind == Tok::Symbol && text == symbol; }
    // Unquoted identifier equal to the keyword, ASCII letters compared without case.
    bool isWord(std::string_view keyword) const;
};

// Oracle SQL tokens, one at a time. Comments and blanks are skipped. A text the lexer
// cannot read raises TranslateError at the offending position; messages never quote
// the text of the statement.
class Lexer {
public:
    explicit Lexer(std::string_view source) : src_(source) {}

    Token next();
    // Byte offset just after the last token returned.
    size_t offset() const { return pos_; }
    // The position of a byte offset already passed.
    Pos position() const { return {line_, col_}; }

    static std::vector<Token> tokenize(std::string_view source);

private:
    void skipBlanksAndComments();
    void advance(size_t bytes);
    [[noreturn]] void fail(const std::string& what, Pos at) const;

    std::string_view src_;
    size_t pos_ = 0;
    int line_ = 1;
    int col_ = 1;
};

// ASCII-only case helpers: identifiers fold as the database folds them.
bool equalsIgnoreCase(std::string_view a, std::string_view b);
std::string asciiUpper(std::string_view s);
std::string asciiLower(std::string_view s);

} // namespace sql::detail
