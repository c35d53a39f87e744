// libFuzzer target over the numeric edit's key processing: a random text, caret,
// selection and keys go through processKey one after another; the state stays
// consistent (caret and selection inside the text) and the text reads back to a value
// that writes and reads again the same.
#include "forms/NumEditLogic.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace numedit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int decimals = in.ConsumeIntegralInRange(0, 6);
    const QChar separator = in.ConsumeBool() ? QLatin1Char(',') : QLatin1Char('.');
    EditState state;
    state.text = QString::fromUtf8(in.ConsumeRandomLengthString(40));
    state.caret = in.ConsumeIntegralInRange<int>(0, static_cast<int>(state.text.size()));
    state.selLength = in.ConsumeIntegralInRange<int>(0, static_cast<int>(state.text.size()) - state.caret);
    while (in.remaining_bytes() >= 2) {
        const QChar key(in.ConsumeIntegral<char16_t>());
        const KeyResult r = processKey(state, key, decimals, separator);
        if (r.state.caret < 0 || r.state.caret > r.state.text.size() || r.state.selLength < 0
            || r.state.caret + r.state.selLength > r.state.text.size())
            std::abort();
        state = r.state;
        if (r.outcome == KeyOutcome::Pass && r.key.unicode() >= 32) {
            // The edit inserts the key over the selection.
            state.text.replace(state.caret, state.selLength, r.key);
            state.caret += 1;
            state.selLength = 0;
        }
    }
    const Number v = textToValue(state.text, separator);
    // Values written in full (scientific notation starts past 18 integer digits).
    if (std::fabs(static_cast<double>(v)) < 1e17) {
        const QString text = valueToText(v, decimals, separator);
        const Number again = textToValue(text, separator);
        if (valueToText(again, decimals, separator) != text) std::abort();
        (void)displayText(v, decimals, true, separator, separator == u',' ? QLatin1Char('.') : QLatin1Char(','));
    }
    return 0;
}
