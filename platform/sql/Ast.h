#pragma once

// Syntax tree of the Oracle statements the translator understands.

#include "platform/sql/Lexer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sql::detail {

struct Ident {
    std::string text; // as written (unquoted) or the name inside the quotes
    bool quoted = false;
    Pos pos;
    // The name as Oracle compares it: unquoted names in upper case.
    std::string key() const { return quoted ? text : asciiUpper(text); }
};
using Name = std::vector<Ident>; // dotted name: schema.table, alias.column, ...

struct Expr;
struct Query;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;

struct OrderItem {
    ExprPtr expr;
    bool desc = false;
    enum class Nulls { Default, First, Last } nulls = Nulls::Default;
};

struct WindowSpec {
    std::vector<ExprPtr> partition;
    std::vector<OrderItem> order;
};

// What the translator knows of an expression's type without the schema.
enum class SType { Unknown, Text, Number, Date, Null };

struct FunctionRule;

enum class ExprKind {
    Number,    // text: the literal as written
    String,    // text: the content
    Null,
    Bind,      // text: the parameter name; index: its $n
    Column,    // name; outerMark for (+)
    Star,      // name: the qualifier (empty for a bare *)
    Function,  // name, args, distinct, starArg (COUNT(*)), over
    User,      // the pseudo-column USER
    Sysdate,   // the pseudo-column SYSDATE
    DateLiteral, // text: the content of DATE '...'
    Unary,     // text: "-" or "+"; args[0]
    Compare,   // text: = <> < <= > >=; args[0], args[1]
    Arith,     // args: operands; ops: + - * / between args[i] and args[i+1] (left to right)
    Concat,    // args: the operands of ||
    And,       // args: the operands
    Or,        // args: the operands
    Not,       // args[0]
    IsNull,    // negated; args[0]
    Like,      // negated; args: value, pattern[, escape]
    Between,   // negated; args: value, low, high
    InList,    // negated; args: value, items...
    InQuery,   // negated; args[0]; query
    Exists,    // query
    Subquery,  // query (a scalar subquery)
    Case,      // args: [operand] when, then, when, then, ... [else]; hasOperand, hasElse
    // Made by the rewrite passes, in PostgreSQL's terms:
    PgCall,    // text: PostgreSQL's function; args
    True,      // the boolean true
    ToText,    // args[0] through Oracle's conversion to text (ora.to_char)
    Cast,      // args[0]::text (the type's name)
    NotDistinct // args[0] IS NOT DISTINCT FROM args[1]
};

struct Expr {
    ExprKind kind;
    Pos pos;
    std::string text;
    int index = 0;
    Name name;
    bool outerMark = false;
    bool negated = false;
    bool distinct = false;
    bool starArg = false;
    bool hasOperand = false;
    bool hasElse = false;
    std::vector<ExprPtr> args;
    std::vector<std::string> ops;
    QueryPtr query;
    std::unique_ptr<WindowSpec> over;
    // Set by the type pass: the static type, and for a function of Oracle's the rule
    // of the function table that checks, types and prints it.
    SType type = SType::Unknown;
    const FunctionRule* function = nullptr;

    Expr(ExprKind k, Pos p) : kind(k), pos(p) {}
};

// A deep copy: nested queries and windows included, with the type and function the
// type pass set.
ExprPtr clone(const Expr& e);
QueryPtr clone(const Query& q);

struct FromItem;
using FromPtr = std::unique_ptr<FromItem>;

struct FromItem {
    enum class Kind { Table, Subquery, Join } kind = Kind::Table;
    Pos pos;
    Name table;                  // Table
    QueryPtr query;              // Subquery
    std::optional<Ident> alias;  // Table, Subquery
    // Join: left JOINTYPE right [ON on]
    enum class JoinType { Inner, Left, Right, Full, Cross } joinType = JoinType::Inner;
    FromPtr left;
    FromPtr right;
    ExprPtr on;
    bool fromMarks = false;      // Join: made by the (+) pass from conditions of WHERE
};

struct SelectItem {
    ExprPtr expr;
    std::optional<Ident> alias;
};

struct SelectCore {
    Pos pos;
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromPtr> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

// A query expression: one SELECT or a set operation of two, with an optional ORDER BY.
struct Query {
    Pos pos;
    std::unique_ptr<SelectCore> select; // when not a set operation
    // A set operation of left and right, or Parenthesised: left alone, in parentheses
    // (a parenthesised query that keeps its own ORDER BY or set operation).
    enum class SetOp { None, Union, UnionAll, Intersect, Except, Parenthesised } setOp = SetOp::None;
    QueryPtr left;
    QueryPtr right;
    std::vector<OrderItem> orderBy;
};

struct Statement;
using StatementPtr = std::unique_ptr<Statement>;

struct Statement {
    enum class Kind { Query, Delete, Update, Insert, Call, Block, SetRole } kind;
    Pos pos;
    QueryPtr query;                   // Query; Insert ... SELECT
    Name table;                       // Delete, Update, Insert; Call: the procedure; SetRole: the role
    std::optional<Ident> alias;       // Delete, Update, Insert
    ExprPtr where;                    // Delete, Update
    std::vector<std::pair<Ident, ExprPtr>> assignments; // Update
    std::vector<Ident> columns;       // Insert
    std::vector<ExprPtr> values;      // Insert VALUES; Call arguments; SetRole: the password's bind
    std::vector<StatementPtr> body;   // Block

    Statement(Kind k, Pos p) : kind(k), pos(p) {}
};

} // namespace sql::detail
