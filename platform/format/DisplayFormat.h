#pragma once

#include "platform/format/FormatSettings.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace display {

// Display formats as the report layouts and grids write them.
//
// Numbers ("#,0.00;-#,0.00"): up to three sections separated by ';' for positive,
// negative and zero values; an empty negative or zero section falls back to the
// positive one (a negative value then gets a leading minus). In a section:
//   0     a digit, printed even when it is a leading or trailing zero
//   #     a digit, left out when it is a leading or trailing zero
//   .     the decimal separator (the first one; the library's separator is printed)
//   ,     anywhere in the section: thousands separators in the integer part
//   "..." '...'  literal text; any other character is printed as it stands
// Values are rounded half away from zero at the decimals the section shows, on their
// 15-digit decimal form (2.675 becomes 2.68). A value that rounds to zero prints as
// zero, without a minus sign. An empty format gives the plain number text.
QString displayNumber(const QString& format, double value,
                      const FormatSettings& fs = FormatSettings::current());

// Dates and times ("dd/mm/yyyy h:nn"), letters in either case:
//   d dd       day without / with a leading zero;  ddd dddd  short / long day name
//   ddddd      the short date;                      dddddd   the long date
//   m mm       month (minutes right after an h or hh);  mmm mmmm  short / long month name
//   yy yyyy    two / four digit year
//   h hh  n nn  s ss  z zzz   hours, minutes, seconds, milliseconds
//   t tt       short / long time;   c  the short date, then the long time unless midnight
//   am/pm a/p ampm   twelve-hour clock with the marker
//   /  :       the library's date separator and the time separator
//   "..." '...'  literal text; any other character is printed as it stands
// An empty format is "c". An invalid date-time gives an empty text.
QString displayDateTime(const QString& format, const QDateTime& value,
                        const FormatSettings& fs = FormatSettings::current());

// A number with the library's decimal separator, up to 15 significant digits and no
// trailing zeros ("1234,5"), as fields show numbers that have no display format.
QString plainNumber(double value, const FormatSettings& fs = FormatSettings::current());

// A value with a display format: numbers through displayNumber, dates and date-times
// through displayDateTime, anything else as its text. A null value gives an empty text.
// Without a format, numbers are plain, dates short and date-times as display::formatDateTime.
QString displayValue(const QString& format, const QVariant& value,
                     const FormatSettings& fs = FormatSettings::current());

} // namespace display
