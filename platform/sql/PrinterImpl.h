#pragma once

// The printer's class, shared by Printer.cpp (statements, queries, FROM and joins, names,
// expressions) and PrinterFunctions.cpp (the function table and its printing rules). It
// prints a tree the passes have resolved, typed and rewritten. Internal to the translator.

#include "platform/sql/Parser.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sql::detail {

// Precedence of what the printer emits, in PostgreSQL's terms (higher binds tighter).
constexpr int kAtom = 100, kUnary = 90, kMul = 80, kAdd = 70, kOther = 60, kLike = 50, kCompare = 40,
              kIs = 30, kNot = 20, kAnd = 10, kOr = 5;

// NULL, or Oracle's empty text, which is null.
inline bool isNullLiteral(const Expr& e) { return e.kind == ExprKind::Null || (e.kind == ExprKind::String && e.text.empty()); }

class Printer {
public:
    explicit Printer(const ParsedStatement& parsed) : parsed_(parsed) {}
    std::string statement(const Statement& s);

private:

    // --- layout -----------------------------------------------------------------------
    std::string nl() const { return "\n" + std::string(static_cast<size_t>(indent_) * 2, ' '); }

    // --- statements -------------------------------------------------------------------
    void deleteStatement(std::string& out, const Statement& s);
    void updateStatement(std::string& out, const Statement& s);
    void insertStatement(std::string& out, const Statement& s);
    void call(std::string& out, const Statement& s);
    void setRole(std::string& out, const Statement& s);
    // A block of one statement runs as that statement. A block of several runs as a
    // DO block, which takes no parameters.
    void block(std::string& out, const Statement& s);

    // --- queries ----------------------------------------------------------------------
    void query(std::string& out, const Query& q);
    void parenthesisedQuery(std::string& out, const Query& q);
    void orderItems(std::string& out, const std::vector<OrderItem>& items);
    void fromItem(std::string& out, const FromItem& f);
    static void flattenAnd(const Expr* e, std::vector<const Expr*>& out);
    void selectCore(std::string& out, const SelectCore& core);

    // --- expressions ------------------------------------------------------------------
    void exprList(std::string& out, const std::vector<ExprPtr>& list);
    int precOf(const Expr& e);
    void expr(std::string& out, const Expr& e, int minPrec);
    void exprBody(std::string& out, const Expr& e);
    void caseExpr(std::string& out, const Expr& e);

    void plainCall(std::string& out, const std::string& pgName, const Expr& e);
    void window(std::string& out, const WindowSpec& w);
    void function(std::string& out, const Expr& e);
    std::string formatModel(const Expr& fmt, const std::string& function);

public:
    // --- the function table's rules (Functions.h) -----------------------------------
    // PostgreSQL's function of the same meaning (FunctionRule::pgName), with its window.
    void sameCall(std::string& out, const Expr& e);
    void toChar(std::string& out, const Expr& e);
    void toDate(std::string& out, const Expr& e);
    void toNumber(std::string& out, const Expr& e);
    void substr(std::string& out, const Expr& e);

private:
    const ParsedStatement& parsed_;
    int indent_ = 0;
};

} // namespace sql::detail
