// libFuzzer target over the translator: any input either translates or is refused
// with TranslateError; nothing else may escape, crash, hang or trip a sanitizer. A
// translation must also be the same on the second run and through the cache.
#include "platform/sql/Translator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const sql::Translation first = sql::translate(text);
        const sql::Translation second = sql::translate(text);
        if (first.text != second.text || first.params.size() != second.params.size()) std::abort();
        const sql::Translation& cached = sql::translateCached(text);
        if (cached.text != first.text) std::abort();
        for (const sql::Parameter& p : first.params)
            if (!p.literal && p.name.empty()) std::abort();
    } catch (const sql::TranslateError& e) {
        if (e.line() < 1 || e.column() < 1) std::abort();
    }
    return 0;
}
