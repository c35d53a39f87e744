/*
 * Checks how forms::orderByColumn rewrites the lines of a select when a column is picked for
 * sorting. Each table row gives the lines before, the field and the lines wanted after. Every
 * result is then ordered twice more by other fields, to show that repeated sorting changes the
 * ORDER BY text without making the statement grow.
 */
#include "forms/StatementMarkers.h"

#include <gtest/gtest.h>

namespace {

using forms::kOrderByMarker;
using forms::kWhereMarker;

TEST(StatementMarkers, TitleClickOrdering)
{
    struct Case {
        const char* what;
        QStringList before;
        QString field;
        QStringList after;
    };
    const QString select = QStringLiteral("select codigo, nome from t");
    // Where a marker counts, its whole line and all that follow go: "  ", the marker and " x" on
    // one line become the bare marker line and a new ORDER BY. The first line is exempt, so the
    // select itself is not cut away.
    const Case cases[] = {
        {"no markers: three lines at the end", {select, QStringLiteral("where x = 1")}, QStringLiteral("nome"),
         {select, QStringLiteral("where x = 1"), kWhereMarker, kOrderByMarker, QStringLiteral("ORDER BY \"nome\"")}},
        {"markers: the end from the ORDER BY marker is replaced",
         {select, kWhereMarker, QStringLiteral("WHERE \"nome\" LIKE 'A%' "), kOrderByMarker,
          QStringLiteral("ORDER BY \"codigo\""), QStringLiteral("anything after it")},
         QStringLiteral("nome"),
         {select, kWhereMarker, QStringLiteral("WHERE \"nome\" LIKE 'A%' "), kOrderByMarker,
          QStringLiteral("ORDER BY \"nome\"")}},
        {"the marker may stand inside a line", {select, QStringLiteral("  ") + kOrderByMarker + QStringLiteral(" x")},
         QStringLiteral("codigo"), {select, kOrderByMarker, QStringLiteral("ORDER BY \"codigo\"")}},
        {"a marker on the first line only counts as none", {kOrderByMarker + QStringLiteral(" ") + select},
         QStringLiteral("codigo"),
         {kOrderByMarker + QStringLiteral(" ") + select, kWhereMarker, kOrderByMarker,
          QStringLiteral("ORDER BY \"codigo\"")}},
        {"double quotes in the name are doubled", {select}, QStringLiteral("Raz\"ao"),
         {select, kWhereMarker, kOrderByMarker, QStringLiteral("ORDER BY \"Raz\"\"ao\"")}},
    };
    for (const Case& c : cases) {
        QStringList lines = c.before;
        forms::orderByColumn(lines, c.field);
        EXPECT_EQ(lines, c.after) << c.what;
        // Later clicks replace only the last two lines.
        forms::orderByColumn(lines, QStringLiteral("outra"));
        forms::orderByColumn(lines, QStringLiteral("mais uma"));
        EXPECT_EQ(lines.size(), c.after.size()) << c.what;
        // Everything but the last line must be as after the first ordering, the markers and any
        // WHERE line included.
        EXPECT_EQ(lines.mid(0, lines.size() - 1), c.after.mid(0, c.after.size() - 1)) << c.what;
        EXPECT_EQ(lines.last(), QStringLiteral("ORDER BY \"mais uma\"")) << c.what;
    }
}

} // namespace
