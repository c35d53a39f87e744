#include "platform/sql/OracleRules.h"

#include "platform/sql/Parser.h"

#include <algorithm>
#include <array>

namespace sql::detail {

namespace {

// PostgreSQL's reserved key words (also those reserved except as function or type
// names): they cannot stand unquoted as a table, column or alias name.
constexpr std::array<std::string_view, 95> kPgReserved = {
    "all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "authorization",
    "binary", "both", "case", "cast", "check", "collate", "collation", "column", "concurrently",
    "constraint", "create", "cross", "current_catalog", "current_date", "current_role",
    "current_schema", "current_time", "current_timestamp", "current_user", "default", "deferrable",
    "desc", "distinct", "do", "else", "end", "except", "false", "fetch", "for", "foreign", "freeze",
    "from", "full", "grant", "group", "having", "ilike", "in", "initially", "inner", "intersect",
    "into", "is", "isnull", "join", "lateral", "leading", "left", "like", "limit", "localtime",
    "localtimestamp", "natural", "not", "notnull", "null", "offset", "on", "only", "or", "order",
    "outer", "overlaps", "placing", "primary", "references", "returning", "right", "select",
    "session_user", "similar", "some", "symmetric", "table", "tablesample", "then", "to", "trailing",
    "true", "union", "unique", "user", "using", "variadic"};

bool isPgReserved(std::string_view lower)
{
    return std::binary_search(kPgReserved.begin(), kPgReserved.end(), lower); // the list is sorted
}

std::string quoted(std::string_view s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string unquotedName(std::string_view written)
{
    const std::string lower = asciiLower(written);
    if (written.find('#') != std::string_view::npos || isPgReserved(lower)) return quoted(lower);
    return std::string(written);
}

} // namespace

std::string pgIdent(const Ident& id)
{
    return id.quoted ? quoted(id.text) : unquotedName(id.text);
}

std::string pgName(const Name& name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (i) out += '.';
        out += pgIdent(name[i]);
    }
    return out;
}

bool isKnownSchema(const Ident& id)
{
    if (id.quoted) return false;
    static constexpr std::string_view schemas[] = {"KORVA", "KORVA_FIS", "KORVA_FIN", "KORVA_FRO", "KORVA_RH", "KORVA_VEN"};
    return std::any_of(std::begin(schemas), std::end(schemas), [&](std::string_view s) { return equalsIgnoreCase(id.text, s); });
}

std::string packageMemberName(const Name& name)
{
    for (const Ident& part : name)
        if (part.quoted) fail("nome de pacote entre aspas", part.pos);
    return asciiLower(name[0].text) + "." + asciiLower(name[1].text) + "__" + asciiLower(name[2].text);
}

std::string pgString(std::string_view text)
{
    // A backslash means itself in Oracle; PostgreSQL reads it as an escape in '...' when
    // the session has standard_conforming_strings off (a setting of the host's connection,
    // its database, its role or PGOPTIONS). Such text is written as E'...' with the
    // backslashes doubled, which reads the same under either setting.
    const bool escape = text.find('\\') != std::string_view::npos;
    std::string out = escape ? "E'" : "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        if (c == '\\') out += '\\';
        out += c;
    }
    out += '\'';
    return out;
}

std::string oracleNumberText(std::string_view literal)
{
    // Split into digits and a decimal exponent: value = digits * 10^exp.
    std::string digits;
    long exp = 0;
    size_t i = 0;
    bool afterPoint = false;
    for (; i < literal.size(); ++i) {
        const char c = literal[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            if (afterPoint) --exp;
        } else {
            break; // exponent
        }
    }
    if (i < literal.size()) {
        ++i; // e or E
        bool negative = false;
        if (i < literal.size() && (literal[i] == '+' || literal[i] == '-')) negative = literal[i++] == '-';
        long e = 0;
        for (; i < literal.size() && e < 100000; ++i) e = e * 10 + (literal[i] - '0');
        exp += negative ? -e : e;
    }
    // Drop leading zeros of the digits and trailing zeros (moving them into exp).
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    digits.erase(0, first);
    while (digits.back() == '0') {
        digits.pop_back();
        ++exp;
    }
    if (exp >= 0) {
        if (exp > 200) return digits + "E+" + std::to_string(exp); // beyond any NUMBER
        return digits + std::string(static_cast<size_t>(exp), '0');
    }
    const size_t fraction = static_cast<size_t>(-exp);
    if (fraction > 200) return "0"; // below any NUMBER
    if (digits.size() > fraction) return digits.substr(0, digits.size() - fraction) + "." + digits.substr(digits.size() - fraction);
    return "." + std::string(fraction - digits.size(), '0') + digits;
}

bool isPositiveInteger(std::string_view literal)
{
    if (literal.empty() || literal.size() > 9) return false;
    if (!std::all_of(literal.begin(), literal.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    return literal.find_first_not_of('0') != std::string_view::npos;
}

std::optional<std::string> commonFormatModel(std::string_view model)
{
    // Elements both servers read alike; longer ones first.
    static constexpr std::string_view elements[] = {"HH24", "HH12", "YYYY", "FM", "YY", "MM", "DD", "HH", "MI", "SS"};
    size_t i = 0;
    while (i < model.size()) {
        const char c = model[i];
        if (c == '"') { // quoted text is copied as is by both
            const size_t e = model.find('"', i + 1);
            if (e == std::string_view::npos) return std::nullopt;
            i = e + 1;
            continue;
        }
        if (c == '9' || c == '0' || c == '.' || c == ',' || c == '/' || c == '-' || c == ':' || c == ' ') {
            ++i;
            continue;
        }
        bool matched = false;
        for (std::string_view el : elements) {
            if (equalsIgnoreCase(model.substr(i, el.size()), el)) {
                i += el.size();
                matched = true;
                break;
            }
        }
        if (!matched) return std::nullopt;
    }
    return std::string(model);
}

} // namespace sql::detail
