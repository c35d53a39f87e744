#pragma once

// The FROM items of one query level as its column references name them.

#include "platform/sql/Ast.h"

#include <optional>
#include <string>
#include <vector>

namespace sql::detail {

struct LevelItem {
    const FromItem* item = nullptr;
    std::string aliasKey; // key of the alias, or of the last part of an unaliased table
    std::string tableKey; // SCHEMA.TABLE key of an unaliased table
    bool dual = false;
};

// DUAL or SYS.DUAL, unquoted.
bool isDual(const FromItem& f);

// The first `count` parts of a dotted name as Oracle compares them.
std::string nameKey(const Name& n, size_t count);

// A table or a subquery of FROM (not a join) as a level item; the subquery has its
// alias already.
LevelItem levelItem(const FromItem& f);

// The table of UPDATE or DELETE as a level item.
LevelItem statementTable(const Name& table, const std::optional<Ident>& alias);

// Whether a qualifier (the name of a column without its last part) of `parts` parts
// and this key (nameKey) names the item.
bool qualifies(const std::string& key, size_t parts, const LevelItem& item);

struct ParsedStatement;

// The package-member pass: a dotted name that is no column of the statement's tables
// but starts with one of the system's schemas is a call without parentheses
// (KORVA.PKG_KORVA.GET_EMPRESA, KORVA.F), and becomes a function node. Raises
// TranslateError for a column of DUAL and a name of more than three parts.
void resolvePackageMembers(ParsedStatement& parsed);

} // namespace sql::detail
