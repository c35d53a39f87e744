#include "platform/sql/Translator.h"

#include "platform/sql/Lexer.h"
#include "platform/sql/OracleRules.h"
#include "platform/sql/Parser.h"
#include "platform/sql/Printer.h"

#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace sql {

namespace {

using detail::Lexer;
using detail::Tok;
using detail::Token;

// SET ROLE role IDENTIFIED BY password. The password leaves the text as a literal
// parameter; no message of this routine quotes any part of the statement.
std::optional<Translation> translateSetRole(std::string_view text)
{
    Lexer lexer(text);
    Token first;
    Token second;
    try {
        first = lexer.next();
        if (!first.isWord("SET")) return std::nullopt;
        second = lexer.next();
    } catch (const TranslateError&) {
        return std::nullopt; // not a SET ROLE; the parser reports the error
    }
    if (!second.isWord("ROLE")) return std::nullopt;

    auto refuse = [&](const char* what, detail::Pos at) {
        detail::fail(std::string("SET ROLE: ") + what, at);
    };
    Token role;
    Token identified;
    Token by;
    try {
        role = lexer.next();
        identified = lexer.next();
        by = lexer.next();
    } catch (const TranslateError& e) {
        refuse("comando ilegível; use SET ROLE papel IDENTIFIED BY senha", detail::Pos{e.line(), e.column()});
    }
    if (role.kind != Tok::Ident && role.kind != Tok::QuotedIdent) refuse("falta o nome do papel", role.pos);
    if (!identified.isWord("IDENTIFIED") || !by.isWord("BY"))
        refuse("suportado apenas como SET ROLE papel IDENTIFIED BY senha", identified.pos);

    // The password: the rest of the text, without blanks around it and without a
    // final semicolon; either one word or a name between double quotes.
    const detail::Pos at = lexer.position();
    std::string_view rest = text.substr(lexer.offset());
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
    if (!rest.empty() && rest.back() == ';') rest.remove_suffix(1);
    while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
    std::string password;
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        password = std::string(rest.substr(1, rest.size() - 2));
        if (password.find('"') != std::string::npos) refuse("senha em formato não suportado", at);
    } else {
        password = std::string(rest);
        for (char c : password)
            if (isBlank(c) || c == '"' || c == '\'' || c == ';') refuse("senha em formato não suportado", at);
    }
    if (password.empty()) refuse("falta a senha", at);

    const std::string roleName = role.kind == Tok::QuotedIdent ? role.value : detail::asciiLower(role.text);
    Translation t;
    t.text = "CALL korva.set_role_identified(" + detail::pgString(roleName) + ", $1)";
    t.params.push_back(Parameter{"", std::move(password)});
    return t;
}

bool hasLiteral(const Translation& t)
{
    for (const Parameter& p : t.params)
        if (p.literal) return true;
    return false;
}

// Literal parameters carry secrets: overwrite them before the memory goes back.
void wipeAndDelete(const Translation* t)
{
    for (const Parameter& p : t->params)
        if (p.literal && !p.literal->empty()) {
            volatile char* data = const_cast<char*>(p.literal->data());
            for (size_t i = 0; i < p.literal->size(); ++i) data[i] = 0;
        }
    delete t;
}

// The most recently used translations, at most kCapacity of them. Statement texts
// that embed values (the lookup windows' criteria) would otherwise grow the cache
// for the whole life of the host process.
class Cache {
public:
    static constexpr size_t kCapacity = 512;

    std::shared_ptr<const Translation> find(std::string_view text)
    {
        std::lock_guard lock(mutex_);
        const auto it = index_.find(text);
        if (it == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->second;
    }

    std::shared_ptr<const Translation> insert(std::string_view text, std::shared_ptr<const Translation> t)
    {
        std::lock_guard lock(mutex_);
        if (const auto it = index_.find(text); it != index_.end()) return it->second->second;
        entries_.emplace_front(std::string(text), std::move(t));
        index_.emplace(std::string_view(entries_.front().first), entries_.begin());
        if (entries_.size() > kCapacity) {
            index_.erase(std::string_view(entries_.back().first));
            entries_.pop_back();
        }
        return entries_.front().second;
    }

private:
    using Entry = std::pair<std::string, std::shared_ptr<const Translation>>;
    std::mutex mutex_;
    std::list<Entry> entries_;
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

Cache& cache()
{
    static Cache c;
    return c;
}

// Keeps the translation last handed out on this thread alive, whatever the cache
// drops meanwhile.
thread_local std::shared_ptr<const Translation> pinned;

} // namespace

Translation translate(std::string_view oracle)
{
    if (auto role = translateSetRole(oracle)) return std::move(*role);
    const detail::ParsedStatement parsed = detail::parseStatement(oracle);
    Translation out;
    out.text = detail::printStatement(parsed);
    out.params.reserve(parsed.binds.size());
    for (const std::string& name : parsed.binds) out.params.push_back(Parameter{name, std::nullopt});
    return out;
}

const Translation& translateCached(std::string_view oracle)
{
    pinned.reset();
    if (auto hit = cache().find(oracle)) {
        pinned = std::move(hit);
        return *pinned;
    }
    std::shared_ptr<const Translation> fresh(new Translation(translate(oracle)), wipeAndDelete);
    // A statement carrying a secret is never kept: it lives until this thread's next call.
    pinned = hasLiteral(*fresh) ? std::move(fresh) : cache().insert(oracle, std::move(fresh));
    return *pinned;
}

} // namespace sql
