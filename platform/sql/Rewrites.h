#pragma once

// Oracle's rules as rewrites of the typed tree, each a pass of its own, run after the
// type pass and before the printer. New nodes are PostgreSQL's (PgCall, ToText, Cast, Case,
// NotDistinct);
// a rewritten node keeps the static type of the Oracle expression it replaces.

#include "platform/sql/Parser.h"

namespace sql::detail {

// The rules, each a function of its own, applied in one walk of the tree:
// - an optional filter `X = DECODE(s, c, X, r)` (c a literal, X not known as text) as a
//   condition of WHERE or of an ON made from (+) becomes CASE WHEN s = c THEN X IS NOT
//   NULL ELSE X = r END, which the server folds once s is bound (true for X never null);
// - NVL(a, b) as coalesce(a, b); a number literal after a known text becomes text, as NVL
//   converts its second argument to the type of the first;
// - arguments Oracle converts to text: the left side of LIKE, the text argument of the
//   character functions and REPLACE's search and replacement, and DECODE's later results
//   after a text first result (ora.to_char unless known as text already); after a number
//   first result, a known text is cast to numeric;
// - a || b with a null operand as empty text: each operand as text (literals written as
//   text, others through coalesce), the whole in nullif(..., '') unless a non-empty
//   literal keeps it from being empty, as Oracle's empty text is null;
// - TO_DATE without a format reads the session's date format, day/month/year here;
// - casts PostgreSQL needs where Oracle converts: a parameter tested by IS NULL as text,
//   a divisor as numeric (Oracle divides exactly), ROUND's places as integer unless an
//   unsigned integer literal;
// - DECODE(x, s1, r1, ..., [d]) as CASE: CASE x WHEN s1 ... over non-null literal searches
//   (x not a parameter), otherwise one WHEN per search on a copy of x: x IS NULL for a null
//   search, x = s for a literal, x IS NOT DISTINCT FROM s for an expression.
void rewriteOracleRules(ParsedStatement& parsed);

} // namespace sql::detail
