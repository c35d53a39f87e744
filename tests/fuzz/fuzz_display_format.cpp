// libFuzzer target over the display formats: any format text with any number or
// date-time gives a text, never a crash, a hang or a sanitizer report, and the same
// text twice.
#include "platform/format/DisplayFormat.h"
#include "platform/format/FormatSettings.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDateTime>

#include <cstdint>
#include <cstdlib>

using namespace display;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const double number = in.ConsumeFloatingPoint<double>();
    const qint64 msecs = in.ConsumeIntegralInRange<qint64>(-62135596800000LL, 253402300799000LL);
    const QString format = QString::fromUtf8(in.ConsumeRemainingBytesAsString());
    const FormatSettings fs = FormatSettings::brazilian();
    const QString a = displayNumber(format, number, fs);
    if (a != displayNumber(format, number, fs)) std::abort();
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    const QString b = displayDateTime(format, when, fs);
    if (b != displayDateTime(format, when, fs)) std::abort();
    (void)plainNumber(number, fs);
    return 0;
}
