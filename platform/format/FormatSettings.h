#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace display {

// The library's number and date format settings. They follow the system locale; when
// that is the C/POSIX locale they fall back to Brazilian Portuguese. The short date
// format is always day/month/four-digit year.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    // Qt date format of the short date ("dd/MM/yyyy" with the date separator).
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
    QString longTimeFormat = QStringLiteral("hh:mm:ss");

    // The settings in force for the whole library (read each time they are used).
    static FormatSettings& current();
    // Settings taken from the system locale, Brazilian when it is C/POSIX.
    static FormatSettings fromSystem();
    static FormatSettings brazilian();
};

// A date as the short date format writes it ("dd/mm/yyyy").
QString formatShortDate(const QDate& date, const FormatSettings& fs = FormatSettings::current());
// A date-time as the library shows it: the short date, then the time when it is not midnight.
QString formatDateTime(const QDateTime& dt, const FormatSettings& fs = FormatSettings::current());

} // namespace display
