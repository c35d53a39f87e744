#include "platform/sql/Translator.h"

#include "platform/sql/Names.h"
#include "platform/sql/OuterJoins.h"
#include "platform/sql/Parser.h"
#include "platform/sql/Printer.h"
#include "platform/sql/Rewrites.h"
#include "platform/sql/Types.h"

#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace sql {

namespace {

bool hasLiteral(const Translation& t)
{
    for (const Parameter& p : t.params)
        if (p.literal) return true;
    return false;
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
    detail::ParsedStatement parsed = detail::parseStatement(oracle);
    detail::resolvePackageMembers(parsed);
    detail::eliminateOuterJoins(parsed);
    detail::annotateTypes(parsed);
    detail::rewriteOracleRules(parsed);
    Translation out;
    out.text = detail::printStatement(parsed);
    out.params = std::move(parsed.binds);
    return out;
}

const Translation& translateCached(std::string_view oracle)
{
    pinned.reset();
    if (auto hit = cache().find(oracle)) {
        pinned = std::move(hit);
        return *pinned;
    }
    auto fresh = std::make_shared<const Translation>(translate(oracle));
    // A statement carrying a secret is never kept: it lives until this thread's next call.
    pinned = hasLiteral(*fresh) ? std::move(fresh) : cache().insert(oracle, std::move(fresh));
    return *pinned;
}

} // namespace sql
