#pragma once

// The printer's class, shared by Printer.cpp (statements, queries, FROM and joins, names,
// expressions) and PrinterFunctions.cpp (Oracle's functions, ||, types). Internal to the
// translator.

#include "platform/sql/OuterJoins.h"
#include "platform/sql/Parser.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sql::detail {

// Precedence of what the printer emits, in PostgreSQL's terms (higher binds tighter).
constexpr int kAtom = 100, kUnary = 90, kMul = 80, kAdd = 70, kOther = 60, kLike = 50, kCompare = 40,
              kIs = 30, kNot = 20, kAnd = 10, kOr = 5;

// What the translator knows of an expression's type without the schema.
enum class SType { Unknown, Text, Number, Date, Null };
SType staticType(const Expr& e);

// NULL, or Oracle's empty text, which is null.
inline bool isNullLiteral(const Expr& e) { return e.kind == ExprKind::Null || (e.kind == ExprKind::String && e.text.empty()); }

// The items of one query level, for resolving qualifiers.
struct LevelItem {
    const FromItem* item = nullptr;
    std::string aliasKey;     // key of the alias, or of the last part of an unaliased table
    std::string tableKey;     // SCHEMA.TABLE key of an unaliased table
    std::string printedAlias; // the name that qualifies its columns in the output
    bool dual = false;
};

struct Scope {
    std::vector<LevelItem> items;
};

class Printer {
public:
    explicit Printer(const ParsedStatement& parsed) : parsed_(parsed) {}
    std::string statement(const Statement& s);

private:

    // --- layout -----------------------------------------------------------------------
    std::string nl() const { return "\n" + std::string(static_cast<size_t>(indent_) * 2, ' '); }
    struct ScopeGuard {
        ScopeGuard(Printer& p, Scope s) : printer(p) { printer.scopes_.push_back(std::move(s)); }
        ~ScopeGuard() { printer.scopes_.pop_back(); }
        Printer& printer;
    };

    // --- statements -------------------------------------------------------------------
    Scope tableScope(const Name& table, const std::optional<Ident>& alias);
    void deleteStatement(std::string& out, const Statement& s);
    void updateStatement(std::string& out, const Statement& s);
    void insertStatement(std::string& out, const Statement& s);
    void call(std::string& out, const Statement& s);
    // A block of one statement runs as that statement. A block of several runs as a
    // DO block, which takes no parameters.
    void block(std::string& out, const Statement& s);

    // --- queries ----------------------------------------------------------------------
    void query(std::string& out, const Query& q);
    void parenthesisedQuery(std::string& out, const Query& q);
    void orderItems(std::string& out, const std::vector<OrderItem>& items);
    void addLevelItems(const FromItem& f, Scope& scope, bool insideJoin);
    // Whether the statement's text holds the word anywhere (letter case ignored), so
    // that a generated name never meets one of the statement's own.
    bool sourceMentions(std::string_view word);
    const LevelItem& levelItemOf(const FromItem& f) const;
    void fromItem(std::string& out, const FromItem& f);
    static void flattenAnd(const Expr* e, std::vector<const Expr*>& out);
    // Column references of an expression at this level (nested queries excluded), with
    // the checks Oracle makes on conditions holding (+).
    struct Refs {
        std::vector<const Expr*> columns;
        bool markUnderOrOrIn = false;
        bool hasSubquery = false;
    };
    static void collectRefs(const Expr& e, Refs& refs, bool underOrOrIn);
    // Index among `joinable` of the item a column's qualifier names, or -1.
    static long resolveQualifier(const Expr& column, const std::vector<const LevelItem*>& joinable);
    void selectCore(std::string& out, const SelectCore& core);
    void outerJoinChain(std::string& out, const JoinPlan& plan, const std::vector<const LevelItem*>& items,
                        const std::vector<const Expr*>& conjuncts);

    // --- names ------------------------------------------------------------------------
    bool namesLevelItem(const Name& qualifier) const;
    bool namesDual(const Name& qualifier) const;
    void column(std::string& out, const Expr& e);

    // --- expressions ------------------------------------------------------------------
    void exprList(std::string& out, const std::vector<ExprPtr>& list);
    // A run of || with Oracle's rules: a null operand counts as empty text, numbers and
    // dates convert as Oracle converts them, and an empty result is null.
    struct ConcatParts {
        std::vector<std::string> pieces;
        bool needsNullif = true;
    };
    ConcatParts concatParts(const Expr& e);
    int precOf(const Expr& e);
    void expr(std::string& out, const Expr& e, int minPrec);
    // The expression as text for a character function or ||: as is when it is text
    // already, through Oracle's conversion otherwise.
    void textOf(std::string& out, const Expr& e);
    void exprBody(std::string& out, const Expr& e);
    void caseExpr(std::string& out, const Expr& e);

    // --- functions --------------------------------------------------------------------
    void argCount(const Expr& e, size_t min, size_t max, const std::string& name);
    void plainCall(std::string& out, const std::string& pgName, const Expr& e);
    void window(std::string& out, const WindowSpec& w);
    void function(std::string& out, const Expr& e);
    void scalarFunction(std::string& out, const std::string& name, const Expr& e);
    std::string formatModel(const Expr& fmt, const std::string& function);
    // DECODE(x, s1, r1, ..., [default]) as CASE. A null search value matches a null x;
    // the result takes the type of the first result, as in Oracle.
    void decode(std::string& out, const Expr& e);
    // A condition of WHERE or ON: the optional filter `X = DECODE(s, c, X, r)` as a CASE
    // the server folds once s is bound (see there), anything else as an expression.
    void condition(std::string& out, const Expr& e, int minPrec);

    const ParsedStatement& parsed_;
    std::string upperSource_;
    std::vector<Scope> scopes_;
    int indent_ = 0;
    int generatedAliases_ = 0;
    bool allowMarks_ = false;
};

} // namespace sql::detail
