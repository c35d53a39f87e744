/*
 * Cuts Oracle text into tokens in a single forward scan. next() skips blanks and comments, picks
 * the token's form from its first byte, looks ahead with a local index and then moves through
 * advance(), which alone changes the offset, line and column. Error positions stay right only
 * while nothing else moves the offset. tokenize() repeats next() until the End token.
 */
#include "platform/sql/Lexer.h"

#include "platform/sql/Translator.h"

namespace sql::detail {

namespace {

bool isAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Letters of other alphabets (accented letters in UTF-8) may start and continue an
// unquoted identifier, as Oracle allows national characters in names.
bool isIdentStart(unsigned char c) { return isAsciiLetter(c) || c >= 0x80; }
// Digits, _, $ and # continue a name but do not start one: A_1 is one token, while _A is refused
// by next().
bool isIdentChar(unsigned char c) { return isIdentStart(c) || isDigit(c) || c == '_' || c == '$' || c == '#'; }
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

char upperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char lowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

} // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    // Comparing lengths first also keeps b[i] in range in the loop.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperChar(a[i]) != upperChar(b[i])) return false;
    return true;
}

std::string asciiUpper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = upperChar(c);
    return out;
}

std::string asciiLower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = lowerChar(c);
    return out;
}

bool Token::isWord(std::string_view keyword) const
{
    // A quoted identifier has another kind, so "SELECT" in quotes does not match the keyword.
    return kind == Tok::Ident && equalsIgnoreCase(text, keyword);
}

void Lexer::fail(const std::string& what, Pos at) const
{
    // The position goes into the message for the reader and again as numbers for the caller.
    throw TranslateError("Tradutor SQL: " + what + " (linha " + std::to_string(at.line) + ", coluna "
                             + std::to_string(at.col) + ")",
                         at.line, at.col);
}

void Lexer::advance(size_t bytes)
{
    // Stops at the end of the source even if asked for more bytes.
    for (size_t k = 0; k < bytes && pos_ < src_.size(); ++k, ++pos_) {
        const auto c = static_cast<unsigned char>(src_[pos_]);
        if (c == '\n') {
            ++line_;
            // The column restarts at 1 for the character after the newline.
            col_ = 1;
        } else if ((c & 0xC0) != 0x80) {
            // Continuation bytes (10xxxxxx) do not count: é is the two bytes C3 A9 and moves the
            // column by one.
            ++col_; // one character per UTF-8 lead byte
        }
    }
}

void Lexer::skipBlanksAndComments()
{
    while (pos_ < src_.size()) {
        const auto c = static_cast<unsigned char>(src_[pos_]);
        if (isBlank(c)) {
            advance(1);
        } else if (c == '-' && pos_ + 1 < src_.size() && src_[pos_ + 1] == '-') {
            // The newline itself is left for the blank branch on the next turn, which counts the
            // line. A comment on the last line may end with the source.
            size_t e = src_.find('\n', pos_);
            advance((e == std::string_view::npos ? src_.size() : e) - pos_);
        } else if (c == '/' && pos_ + 1 < src_.size() && src_[pos_ + 1] == '*') {
            const Pos start = position();
            const size_t e = src_.find("*/", pos_ + 2);
            if (e == std::string_view::npos) fail("comentário /* sem o */ que o fecha", start);
            advance(e + 2 - pos_);
        } else {
            return;
        }
    }
}

Token Lexer::next()
{
    skipBlanksAndComments();
    Token t;
    t.pos = position();
    t.offset = pos_;
    // At the end of the source each further call returns End again, with an empty text.
    if (pos_ >= src_.size()) {
        t.kind = Tok::End;
        t.end = pos_;
        return t;
    }
    const size_t start = pos_;
    const auto c = static_cast<unsigned char>(src_[pos_]);
    // Gives 0 past the end, which is neither a digit nor a letter, so callers need no bounds check
    // of their own.
    auto peek = [&](size_t k) -> unsigned char {
        return pos_ + k < src_.size() ? static_cast<unsigned char>(src_[pos_ + k]) : 0;
    };

    if (isIdentStart(c)) {
        size_t j = pos_ + 1;
        while (j < src_.size() && isIdentChar(static_cast<unsigned char>(src_[j]))) ++j;
        t.kind = Tok::Ident;
        advance(j - pos_);
    } else if (c == '"') {
        // Quoted identifier; a doubled quote stands for one quote character.
        size_t j = pos_ + 1;
        // The value is built apart from the source because a doubled quote shrinks to one: "a""b"
        // has the value a"b, while text keeps both quotes.
        std::string value;
        for (;;) {
            if (j >= src_.size()) fail("identificador entre aspas sem a aspa que o fecha", t.pos);
            if (src_[j] == '"') {
                if (j + 1 < src_.size() && src_[j + 1] == '"') {
                    value += '"';
                    j += 2;
                    continue;
                }
                break;
            }
            if (src_[j] == '\n') fail("identificador entre aspas sem a aspa que o fecha", t.pos);
            value += src_[j++];
        }
        if (value.empty()) fail("identificador vazio entre aspas", t.pos);
        t.kind = Tok::QuotedIdent;
        t.value = std::move(value);
        // j stands on the closing quote; the extra 1 consumes it.
        advance(j + 1 - pos_);
    } else if (c == '\'') {
        size_t j = pos_ + 1;
        std::string value;
        for (;;) {
            if (j >= src_.size()) fail("texto entre apóstrofos sem o apóstrofo que o fecha", t.pos);
            if (src_[j] == '\'') {
                if (j + 1 < src_.size() && src_[j + 1] == '\'') {
                    value += '\'';
                    j += 2;
                    continue;
                }
                break;
            }
            // Unlike a quoted identifier, a string may run over line ends and may be empty.
            value += src_[j++];
        }
        t.kind = Tok::String;
        t.value = std::move(value);
        advance(j + 1 - pos_);
    } else if (isDigit(c) || (c == '.' && isDigit(peek(1)))) {
        // j may start on the point itself: .5 has no leading digits, and 5. has none after the
        // point.
        size_t j = pos_;
        while (j < src_.size() && isDigit(static_cast<unsigned char>(src_[j]))) ++j;
        if (j < src_.size() && src_[j] == '.') {
            ++j;
            while (j < src_.size() && isDigit(static_cast<unsigned char>(src_[j]))) ++j;
        }
        if (j < src_.size() && (src_[j] == 'e' || src_[j] == 'E')) {
            // The exponent is taken only if a digit follows e and its optional sign. In 1.5e-3 k
            // passes the sign and j ends after the 3; in 1e j stays on the e, which the check
            // below then refuses.
            size_t k = j + 1;
            if (k < src_.size() && (src_[k] == '+' || src_[k] == '-')) ++k;
            if (k < src_.size() && isDigit(static_cast<unsigned char>(src_[k]))) {
                while (k < src_.size() && isDigit(static_cast<unsigned char>(src_[k]))) ++k;
                j = k;
            }
        }
        if (j < src_.size() && isIdentChar(static_cast<unsigned char>(src_[j]))) {
            // Moves up to the offending letter first, so the error points there: 12x starting at
            // column 1 is reported at column 3.
            advance(j - pos_);
            fail("número seguido de letra (literais BINARY_FLOAT/BINARY_DOUBLE não são suportados)", position());
        }
        t.kind = Tok::Number;
        advance(j - pos_);
    } else if (c == ':') {
        const unsigned char n = peek(1);
        // The first character may be a digit, for :1, but not _, $ or #. Blanks after the colon
        // are refused as well.
        if (!(isIdentStart(n) || isDigit(n))) fail("dois-pontos sem o nome de um parâmetro", t.pos);
        size_t j = pos_ + 1;
        while (j < src_.size() && isIdentChar(static_cast<unsigned char>(src_[j]))) ++j;
        t.kind = Tok::Bind;
        t.value = asciiUpper(src_.substr(pos_ + 1, j - pos_ - 1));
        advance(j - pos_);
    } else {
        static constexpr std::string_view twoChar[] = {"||", "<>", "!=", "^=", "~=", "<=", ">=", "=>", ":="};
        size_t len = 0;
        // Pairs are tried before single characters, or <= would come out as < and =. The
        // characters |, !, ^ and ~ are valid only within a pair.
        for (std::string_view s : twoChar)
            if (src_.substr(pos_, 2) == s) len = 2;
        if (len == 0 && std::string_view("(),.;+-*/=<>").find(static_cast<char>(c)) != std::string_view::npos) len = 1;
        if (len == 0) {
            if (c == '@') fail("ligação a outro banco de dados (@) não é suportada", t.pos);
            fail("caractere que não pertence à sintaxe SQL", t.pos);
        }
        t.kind = Tok::Symbol;
        advance(len);
    }
    // A view into the source, not a copy: the source text must outlive the tokens.
    t.text = src_.substr(start, pos_ - start);
    t.end = pos_;
    return t;
}

std::vector<Token> Lexer::tokenize(std::string_view source)
{
    Lexer lexer(source);
    std::vector<Token> tokens;
    // A guess at about four bytes per token, to spare reallocations; the vector still grows if
    // there are more.
    tokens.reserve(source.size() / 4 + 8);
    for (;;) {
        // End is stored too, so the list has at least one token and a reader can stop on it.
        tokens.push_back(lexer.next());
        if (tokens.back().kind == Tok::End) break;
    }
    return tokens;
}

} // namespace sql::detail
