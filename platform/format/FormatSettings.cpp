/*
 * Builds the number and date settings and writes dates with them. current() fills one shared
 * object from the system locale on its first call and returns that same object afterwards, so a
 * change made through the reference affects later uses.
 */
#include "platform/format/FormatSettings.h"

#include <QDateTime>
#include <QLocale>

namespace display {

FormatSettings FormatSettings::brazilian() { return FormatSettings{}; }

FormatSettings FormatSettings::fromSystem()
{
    const QLocale sys = QLocale::system();
    if (sys.language() == QLocale::C)
        return brazilian();
    FormatSettings fs;
    const QString dec = sys.decimalPoint();
    const QString grp = sys.groupSeparator();
    fs.decimalSeparator = dec.isEmpty() ? QLatin1Char(',') : dec.at(0);
    fs.thousandSeparator = grp.isEmpty() ? QLatin1Char('.') : grp.at(0);
    // The short date keeps the day/month/year order whatever the system says; only the
    // separator follows the system.
    const QString sysDate = sys.dateFormat(QLocale::ShortFormat);
    // The first character that is neither letter nor blank becomes the separator: yyyy-MM-dd gives
    // dd-MM-yyyy. If there is none, the default slash stays.
    for (const QChar c : sysDate) {
        if (!c.isLetter() && !c.isSpace()) { fs.dateSeparator = c; break; }
    }
    fs.shortDateFormat = QStringLiteral("dd%1MM%1yyyy").arg(fs.dateSeparator);
    return fs;
}

FormatSettings& FormatSettings::current()
{
    static FormatSettings settings = fromSystem();
    return settings;
}

QString formatShortDate(const QDate& date, const FormatSettings& fs)
{
    if (!date.isValid()) return {};
    return date.toString(fs.shortDateFormat);
}

QString formatDateTime(const QDateTime& dt, const FormatSettings& fs)
{
    if (!dt.isValid()) return {};
    const QString d = dt.date().toString(fs.shortDateFormat);
    // Midnight counts as having no time.
    if (dt.time() == QTime(0, 0)) return d;
    return d + QLatin1Char(' ') + dt.time().toString(fs.longTimeFormat);
}

} // namespace display
