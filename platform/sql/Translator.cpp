#include "platform/sql/Translator.h"

#include <map>
#include <mutex>

namespace sql {

Translation translate(std::string_view)
{
    throw TranslateError("a tradução de comandos Oracle ainda não está disponível", 1, 1);
}

const Translation& translateCached(std::string_view oracle)
{
    static std::mutex mutex;
    static std::map<std::string, Translation, std::less<>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(oracle); it != cache.end()) return it->second;
    return cache.emplace(std::string(oracle), translate(oracle)).first->second;
}

} // namespace sql
