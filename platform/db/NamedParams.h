#pragma once

#include "platform/sql/Translator.h"

#include <string_view>

namespace db {

// Rewrites the ":NAME" parameters of a PostgreSQL statement as $1..$n, one number per
// distinct name (letter case ignored). Strings, quoted identifiers, comments, "::"
// casts and dollar-quoted bodies are left alone.
sql::Translation rewriteNamedParams(std::string_view text);

} // namespace db
