/*
 * Scans the statement once from left to right and takes a whole token at each turn. Text in which
 * a colon means no parameter is copied as one piece, so the parameter branch never sees inside it;
 * the order of the branches matters for that. Names are collected in order of first appearance,
 * and their position gives the number.
 */
#include "platform/db/NamedParams.h"

#include <cctype>

namespace db {

namespace {

// Bytes from 0x80 up belong to UTF-8 letters, so accented names stay whole.
bool isIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool isIdentChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

sql::Translation rewriteNamedParams(std::string_view in)
{
    sql::Translation out;
    out.text.reserve(in.size());
    const size_t n = in.size();
    size_t i = 0;
    auto copyUntil = [&](size_t end) {
        out.text.append(in.substr(i, end - i));
        i = end;
    };
    while (i < n) {
        const char c = in[i];
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            while (j < n) {
                if (in[j] == c) {
                    // A doubled quote is part of the content: 'it''s :x' is one token and :x stays
                    // text.
                    if (j + 1 < n && in[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            copyUntil(std::min(n, j + 1));
        } else if (c == '-' && i + 1 < n && in[i + 1] == '-') {
            const size_t e = in.find('\n', i);
            copyUntil(e == std::string_view::npos ? n : e);
        } else if (c == '/' && i + 1 < n && in[i + 1] == '*') {
            const size_t e = in.find("*/", i + 2);
            copyUntil(e == std::string_view::npos ? n : e + 2);
        } else if (c == '$' && i + 1 < n && (in[i + 1] == '$' || isIdentStart(static_cast<unsigned char>(in[i + 1])))
                   && (i == 0 || !isIdentChar(static_cast<unsigned char>(in[i - 1])))) {
            // Dollar quote: $tag$ ... $tag$
            size_t j = i + 1;
            while (j < n && in[j] != '$' && isIdentChar(static_cast<unsigned char>(in[j]))) ++j;
            if (j < n && in[j] == '$') {
                // The tag includes both dollar signs, so in "$f$ :A $$ $f$" the inner "$$" does
                // not end the body.
                const std::string_view tag = in.substr(i, j - i + 1);
                const size_t e = in.find(tag, j + 1);
                copyUntil(e == std::string_view::npos ? n : e + tag.size());
            } else {
                copyUntil(j);
            }
        } else if (c == ':' && i + 1 < n && in[i + 1] == ':') {
            // Both colons are taken together; otherwise the second one in x::date would start a
            // parameter named DATE.
            copyUntil(i + 2);
        } else if (c == ':' && i + 1 < n
                   && (isIdentStart(static_cast<unsigned char>(in[i + 1])) || std::isdigit(static_cast<unsigned char>(in[i + 1])))) {
            size_t j = i + 1;
            while (j < n && isIdentChar(static_cast<unsigned char>(in[j]))) ++j;
            const std::string name = upper(std::string(in.substr(i + 1, j - i - 1)));
            // A name seen before reuses its number: ":a + :B + :A" becomes "$1 + $2 + $1" with the
            // parameters A and B.
            size_t pos = 0;
            while (pos < out.params.size() && out.params[pos].name != name) ++pos;
            if (pos == out.params.size()) out.params.push_back({name, std::nullopt});
            out.text += '$';
            out.text += std::to_string(pos + 1);
            i = j;
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

} // namespace db
