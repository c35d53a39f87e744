#pragma once

#include "platform/db/Query.h"

namespace relatorio {

// The report statements run once per print over a whole period: their cost, dominated by
// the per-CT-e subqueries of the ERP's text (the first driver, the chosen vehicle, the
// receivables), passes the server's JIT thresholds from a month of a large carrier on, and
// compiling the plan then takes longer than running it (22 s of 43 s for the analytic
// statement on 52 000 lines). They run with JIT off, set around each statement only: the
// host's session keeps its own setting for everything else it runs.
inline void semJit(db::Query& q)
{
    q.setSessionSetting(QStringLiteral("jit"), QStringLiteral("off"));
}

} // namespace relatorio
