#include "data/Relogio.h"

#include <QRegularExpression>

QDateTime relogioLocal(const QDateTime& horaServidor)
{
#ifndef COMISSAO_TEST_HOOKS
    // A user must not be able to switch the check off: the setting is for tests only.
    Q_UNUSED(horaServidor);
    return QDateTime::currentDateTime();
#else
    const QString setting = qEnvironmentVariable("COMISSAO_LOCAL_CLOCK").trimmed();
    if (setting.isEmpty()) return QDateTime::currentDateTime();
    static const QRegularExpression relative(QStringLiteral("^server\\s*([+-])\\s*(\\d+):(\\d\\d):(\\d\\d)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (const auto m = relative.match(setting); m.hasMatch()) {
        const qint64 secs = m.captured(2).toLongLong() * 3600 + m.captured(3).toLongLong() * 60
                            + m.captured(4).toLongLong();
        return horaServidor.addSecs(m.captured(1) == QLatin1String("-") ? -secs : secs);
    }
    const QDateTime fixed = QDateTime::fromString(setting, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
#endif
}

bool relogioMuitoDiferente(const QDateTime& horaServidor, const QDateTime& horaLocal)
{
    constexpr qint64 tolerancia = 3LL * 3600 * 1000; // 0.125 day
    // Both clocks are read as wall-clock times, as the database returns them.
    const QDateTime s(horaServidor.date(), horaServidor.time(), Qt::UTC);
    const QDateTime l(horaLocal.date(), horaLocal.time(), Qt::UTC);
    const qint64 diff = l.msecsTo(s);
    return diff > tolerancia || diff < -tolerancia;
}
