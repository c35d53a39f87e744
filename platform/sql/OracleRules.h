#pragma once

// Small rules of the Oracle-to-PostgreSQL mapping that need no syntax tree.

#include "platform/sql/Ast.h"

#include <optional>
#include <string>
#include <string_view>

namespace sql::detail {

// A name for PostgreSQL: unquoted names as written (both servers fold them, to
// opposite cases; the schema is created with unquoted names); quoted names ("Razão
// Social", "CNPJ") quoted exactly, so that column titles come back as written.
// Unquoted names that PostgreSQL reserves are quoted in the case it folds to.
std::string pgIdent(const Ident& id);
std::string pgName(const Name& name);

// KORVA, KORVA_FIS, KORVA_FIN, KORVA_FRO, KORVA_RH, KORVA_VEN (unquoted).
bool isKnownSchema(const Ident& id);

// SCHEMA.PACKAGE.MEMBER as PostgreSQL names it: schema.package__member.
std::string packageMemberName(const Name& name);

// A PostgreSQL string literal holding the text, read the same whatever the session's
// standard_conforming_strings (E'...' with doubled backslashes when the text has any).
std::string pgString(std::string_view text);

// A numeric literal as Oracle converts it to text: no trailing decimal zeros, no
// leading zero before the point (1.50 gives "1.5", 0.5 gives ".5", 1e3 gives "1000").
std::string oracleNumberText(std::string_view literal);

// True when the literal is a whole number at least 1 (a SUBSTR position PostgreSQL
// reads as Oracle does).
bool isPositiveInteger(std::string_view literal);

// The format model of TO_CHAR or TO_DATE when both servers read it alike; nullopt
// for models with elements outside that common set.
std::optional<std::string> commonFormatModel(std::string_view model);

} // namespace sql::detail
