/*
 * Checks the tolerance between the server's clock and the local one, and the environment variable
 * that replaces the local clock in tests.
 */
#include "data/Relogio.h"

#include <gtest/gtest.h>

namespace {

TEST(Relogio, ThreeHoursEitherWayIsTheLimit)
{
    const QDateTime server(QDate(2026, 12, 15), QTime(12, 0, 0));
    // The offset is local time minus server time. 3 * 3600 = 10800 seconds is still accepted and
    // 10801 is not. The case of -24 hours has the same time of day as the server, so it would pass
    // if the date were ignored.
    struct { qint64 localOffsetSecs; bool differs; } cases[] = {
        {0, false},
        {-3 * 3600, false},     // server 3 hours ahead
        {3 * 3600, false},      // server 3 hours behind
        {-3 * 3600 - 1, true},  // 3 hours and 1 second
        {3 * 3600 + 1, true},
        {-24 * 3600, true},
        {13 * 3600, true},      // across midnight
    };
    for (const auto& c : cases)
        EXPECT_EQ(relogioMuitoDiferente(server, server.addSecs(c.localOffsetSecs)), c.differs) << c.localOffsetSecs;
}

TEST(Relogio, LocalClockCanBePinnedForTests)
{
    const QDateTime server(QDate(2026, 12, 15), QTime(12, 0, 0));
    qputenv("COMISSAO_LOCAL_CLOCK", "server-03:00:01");
    EXPECT_EQ(relogioLocal(server), server.addSecs(-10801));
    qputenv("COMISSAO_LOCAL_CLOCK", "server+3:00:00");
    EXPECT_EQ(relogioLocal(server), server.addSecs(10800));
    qputenv("COMISSAO_LOCAL_CLOCK", "2020-01-02 03:04:05");
    EXPECT_EQ(relogioLocal(server), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    qunsetenv("COMISSAO_LOCAL_CLOCK");
    // Two readings of the real clock are compared, so a little time may pass between them.
    EXPECT_LE(qAbs(relogioLocal(server).secsTo(QDateTime::currentDateTime())), 2);
}

} // namespace
