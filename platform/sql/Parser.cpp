/*
 * Parses one Oracle statement into a syntax tree by recursive descent, and refuses constructs it
 * does not support with a message that names them and their position. The text is first tried as
 * SET ROLE with a separate lexer; otherwise it is cut into tokens, each unquoted word is
 * classified once, and the parser walks the token list with a few tokens of lookahead. Statements
 * call queries, queries call expressions, and expressions call queries again for subqueries, all
 * sharing one position, one nesting counter and one list of bind parameters. Precedence is
 * expressed by the call chain from orExpr down to primary. Errors are exceptions, so a failed
 * parse returns no partial tree.
 */
#include "platform/sql/Parser.h"

#include "platform/sql/Translator.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace sql::detail {

// Always throws. Line and column are put in the message for people and passed separately as
// numbers, which parseSetRole uses to report the same place with another text.
void fail(const std::string& what, Pos at)
{
    throw TranslateError("Tradutor SQL: " + what + " (linha " + std::to_string(at.line) + ", coluna "
                             + std::to_string(at.col) + ")",
                         at.line, at.col);
}

namespace {

bool isOneOf(const Token& t, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return t.isWord(w); });
}

// Classes of words, worked out once per token (Parser's constructor).
constexpr unsigned char kEndsExpression = 1; // can never be an alias written without AS
// The two classes are independent. LEFT ends an expression but may still name a column, while BY
// is reserved but is not in the other class.
constexpr unsigned char kReserved = 2;       // Oracle reserves it: never a name in an expression

// Each word of either class once, with its classes. Looked up for every unquoted identifier
// of a statement: a short scan of the words of the same length, compared without case and
// without an upper-case copy.
struct ClassedWord {
    std::string_view word;
    unsigned char classes;
};
constexpr unsigned char kBoth = kEndsExpression | kReserved;
constexpr ClassedWord kClassedWords[] = {
    // ends an expression and reserved
    {"FROM", kBoth}, {"WHERE", kBoth}, {"GROUP", kBoth}, {"HAVING", kBoth}, {"ORDER", kBoth}, {"UNION", kBoth},
    {"INTERSECT", kBoth}, {"MINUS", kBoth}, {"INTO", kBoth}, {"CONNECT", kBoth}, {"START", kBoth}, {"AND", kBoth},
    {"OR", kBoth}, {"NOT", kBoth}, {"IS", kBoth}, {"IN", kBoth}, {"LIKE", kBoth}, {"BETWEEN", kBoth},
    {"THEN", kBoth}, {"WHEN", kBoth}, {"ELSE", kBoth}, {"END", kBoth}, {"ASC", kBoth}, {"DESC", kBoth},
    {"ON", kBoth}, {"SELECT", kBoth}, {"WITH", kBoth}, {"SET", kBoth}, {"VALUES", kBoth}, {"ESCAPE", kBoth},
    {"AS", kBoth},
    // ends an expression only
    {"EXCEPT", kEndsExpression}, {"FOR", kEndsExpression}, {"NULLS", kEndsExpression}, {"JOIN", kEndsExpression},
    {"INNER", kEndsExpression}, {"LEFT", kEndsExpression}, {"RIGHT", kEndsExpression}, {"FULL", kEndsExpression},
    {"CROSS", kEndsExpression}, {"NATURAL", kEndsExpression}, {"OUTER", kEndsExpression},
    {"USING", kEndsExpression}, {"PARTITION", kEndsExpression}, {"OVER", kEndsExpression},
    {"MODEL", kEndsExpression}, {"PIVOT", kEndsExpression}, {"UNPIVOT", kEndsExpression},
    {"SAMPLE", kEndsExpression}, {"RETURNING", kEndsExpression}, {"LOG", kEndsExpression},
    // reserved only
    {"BY", kReserved}, {"DISTINCT", kReserved}, {"ALL", kReserved}, {"UNIQUE", kReserved}, {"INSERT", kReserved},
    {"UPDATE", kReserved}, {"DELETE", kReserved}, {"TABLE", kReserved}, {"ANY", kReserved}, {"SOME", kReserved},
};

// Length of INTERSECT, PARTITION and RETURNING. It must grow with the table: a longer word would
// index past the end of ofLength when the groups are built.
constexpr size_t kLongestClassedWord = 9;

// The table's words grouped by length, built once.
struct WordsByLength {
    std::vector<ClassedWord> ofLength[kLongestClassedWord + 1];
    WordsByLength()
    {
        for (const ClassedWord& w : kClassedWords) ofLength[w.word.size()].push_back(w);
    }
};

// Returns 0 for an ordinary name. The groups are built on the first call and only read afterwards.
unsigned char classifyWord(std::string_view word)
{
    static const WordsByLength words;
    if (word.size() > kLongestClassedWord) return 0;
    for (const ClassedWord& w : words.ofLength[word.size()])
        if (equalsIgnoreCase(word, w.word)) return w.classes;
    return 0;
}

// The kind is tested as well, so a quoted "FROM" is an ordinary name and may serve as an alias or
// a column.
bool endsExpression(const Token& t) { return t.kind == Tok::Ident && (t.wordClass & kEndsExpression); }
bool isReserved(const Token& t) { return t.kind == Tok::Ident && (t.wordClass & kReserved); }

// Names a token for error messages. Names, numbers and binds are cut to 40 characters, and the
// content of a string literal is left out altogether.
std::string describe(const Token& t)
{
    auto shortened = [](std::string_view s) {
        return std::string(s.size() > 40 ? s.substr(0, 40) : s) + (s.size() > 40 ? "..." : "");
    };
    switch (t.kind) {
    case Tok::End: return "o fim do comando";
    case Tok::Ident: return "'" + shortened(t.text) + "'";
    case Tok::QuotedIdent: return "o identificador \"" + shortened(t.value) + "\"";
    case Tok::Number: return "o número " + shortened(t.text);
    case Tok::String: return "um texto entre apóstrofos";
    case Tok::Bind: return "o parâmetro :" + shortened(t.value);
    case Tok::Symbol: return "'" + std::string(t.text) + "'";
    }
    return "?";
}

class Parser {
public:
    explicit Parser(std::string_view text) : tokens_(Lexer::tokenize(text))
    {
        for (Token& t : tokens_)
            if (t.kind == Tok::Ident) t.wordClass = classifyWord(t.text);
    }

    // Accepts one statement with at most one final semicolon. Anything after it is an error, so
    // two statements in one text are refused instead of the second being ignored.
    ParsedStatement run()
    {
        ParsedStatement out;
        out.statement = statement();
        accept(";");
        if (peek().kind != Tok::End) unexpected("o fim do comando");
        out.binds = std::move(binds_);
        return out;
    }

private:
    // --- token access -------------------------------------------------------------
    const Token& peek(size_t k = 0) const { return tokens_[std::min(pos_ + k, tokens_.size() - 1)]; }
    // Does not move past the last token, so the parser can keep asking for tokens at the end of
    // the text. The returned reference stays valid, because the token list does not change after
    // construction; callers therefore go on using t after taking it.
    const Token& take() { const Token& t = tokens_[pos_]; if (pos_ + 1 < tokens_.size()) ++pos_; return t; }
    // Consumes the token only on a match. A false result leaves the position untouched, so
    // alternatives can be tried one after another.
    bool accept(std::string_view symbol)
    {
        if (!peek().is(symbol)) return false;
        take();
        return true;
    }
    bool acceptWord(std::string_view word)
    {
        if (!peek().isWord(word)) return false;
        take();
        return true;
    }
    [[noreturn]] void unexpected(const std::string& expected) const
    {
        fail("esperado " + expected + ", encontrado " + describe(peek()), peek().pos);
    }
    void expect(std::string_view symbol)
    {
        if (!accept(symbol)) unexpected("'" + std::string(symbol) + "'");
    }
    void expectWord(std::string_view word)
    {
        if (!acceptWord(word)) unexpected(std::string(word));
    }
    [[noreturn]] void unsupported(const std::string& construct, Pos at) const
    {
        fail(construct + " não é suportado", at);
    }

    // Words that merely end expressions, such as LOG or RETURNING, count as names here. Where such
    // a word may follow a name, the caller has to exclude it itself.
    bool isIdentToken(const Token& t) const { return t.kind == Tok::QuotedIdent || (t.kind == Tok::Ident && !isReserved(t)); }

    // Keeps whether the name was quoted, since quoted and unquoted names are compared and printed
    // differently.
    Ident ident(const std::string& expected = "um nome")
    {
        const Token& t = peek();
        if (t.kind == Tok::QuotedIdent) {
            take();
            return Ident{t.value, true, t.pos};
        }
        if (t.kind == Tok::Ident && !isReserved(t)) {
            take();
            return Ident{std::string(t.text), false, t.pos};
        }
        unexpected(expected);
    }

    // A dot is consumed only when a word follows, so the dot of t.* is left for the caller. A
    // reserved word after the dot is consumed as far as the dot and then refused by ident, as in
    // t.FROM.
    Name dottedName()
    {
        Name name;
        name.push_back(ident());
        while (peek().is(".") && (peek(1).kind == Tok::Ident || peek(1).kind == Tok::QuotedIdent)) {
            take();
            name.push_back(ident());
        }
        return name;
    }

    // --- statements ---------------------------------------------------------------
    StatementPtr statement()
    {
        // The keyword is only looked at here, because the methods for DELETE, UPDATE, INSERT and
        // BEGIN take it themselves to record its position. CALL is taken here, since call() also
        // reads procedure calls in blocks, which have no keyword.
        const Token& t = peek();
        if (t.isWord("SELECT") || t.is("(")) {
            auto s = std::make_unique<Statement>(Statement::Kind::Query, t.pos);
            s->query = query();
            return s;
        }
        if (t.isWord("DELETE")) return deleteStatement();
        if (t.isWord("UPDATE")) return updateStatement();
        if (t.isWord("INSERT")) return insertStatement();
        if (t.isWord("BEGIN")) return block();
        if (t.isWord("CALL")) {
            take();
            return call();
        }
        if (t.isWord("WITH")) unsupported("WITH (subconsulta nomeada)", t.pos);
        if (t.isWord("DECLARE")) unsupported("bloco PL/SQL com DECLARE", t.pos);
        // parseStatement has already handled texts that begin with SET ROLE, so a SET that arrives
        // here is some other form.
        if (t.isWord("SET")) fail("SET é suportado apenas como SET ROLE papel IDENTIFIED BY senha", t.pos);
        if (t.kind == Tok::Ident) unsupported("o comando " + describe(t), t.pos);
        unexpected("um comando SQL");
    }

    StatementPtr deleteStatement()
    {
        auto s = std::make_unique<Statement>(Statement::Kind::Delete, take().pos);
        // FROM is optional in Oracle's DELETE, so its absence is no error.
        acceptWord("FROM");
        s->table = dottedName();
        // RETURNING and LOG are not reserved, so without the explicit tests they would be taken
        // for the alias. Left in place, they are reported as unexpected by run() or block().
        if (isIdentToken(peek()) && !peek().isWord("WHERE") && !peek().isWord("RETURNING") && !peek().isWord("LOG"))
            s->alias = ident();
        if (acceptWord("WHERE")) s->where = expr();
        return s;
    }

    StatementPtr updateStatement()
    {
        auto s = std::make_unique<Statement>(Statement::Kind::Update, take().pos);
        s->table = dottedName();
        if (isIdentToken(peek()) && !peek().isWord("SET")) s->alias = ident();
        expectWord("SET");
        do {
            if (peek().is("(")) unsupported("SET com lista de colunas", peek().pos);
            // The column may be written with a qualifier, as in t.col = 1; only its last part is
            // kept in the assignment.
            Name column = dottedName();
            expect("=");
            s->assignments.emplace_back(column.back(), expr());
        } while (accept(","));
        if (acceptWord("WHERE")) s->where = expr();
        return s;
    }

    StatementPtr insertStatement()
    {
        auto s = std::make_unique<Statement>(Statement::Kind::Insert, take().pos);
        expectWord("INTO");
        s->table = dottedName();
        if (isIdentToken(peek()) && !peek().isWord("VALUES")) s->alias = ident();
        // A parenthesis directly followed by SELECT opens the source query, not a column list.
        // When no list is written, columns stays empty.
        if (peek().is("(") && !peek(1).isWord("SELECT")) {
            take();
            // As in UPDATE, a qualified column keeps only its last part.
            do s->columns.push_back(dottedName().back());
            while (accept(","));
            expect(")");
        }
        if (acceptWord("VALUES")) {
            expect("(");
            do s->values.push_back(expr());
            while (accept(","));
            expect(")");
        } else if (peek().isWord("SELECT") || peek().is("(")) {
            s->query = query();
        } else {
            unexpected("VALUES ou SELECT");
        }
        return s;
    }

    // Reads name, name() or name(arguments); the first two give the same node with no values. The
    // procedure name is stored in the table field of the statement.
    StatementPtr call()
    {
        const Pos at = peek().pos;
        auto s = std::make_unique<Statement>(Statement::Kind::Call, at);
        s->table = dottedName();
        if (accept("(")) {
            if (!accept(")")) {
                do s->values.push_back(argument());
                while (accept(","));
                expect(")");
            }
        }
        return s;
    }

    // Reads statements until END, each closed by its own semicolon. The optional semicolon after
    // END is left to run().
    StatementPtr block()
    {
        auto s = std::make_unique<Statement>(Statement::Kind::Block, take().pos);
        while (!peek().isWord("END")) {
            const Token& t = peek();
            if (t.kind == Tok::End) unexpected("END");
            // NULL does nothing in PL/SQL, so it adds no entry and a block may end up with an
            // empty body.
            if (t.isWord("NULL")) {
                take();
            } else if (t.isWord("DELETE")) {
                s->body.push_back(deleteStatement());
            } else if (t.isWord("UPDATE")) {
                s->body.push_back(updateStatement());
            } else if (t.isWord("INSERT")) {
                s->body.push_back(insertStatement());
            } else if (t.isWord("BEGIN") || t.isWord("DECLARE")) {
                unsupported("bloco PL/SQL aninhado", t.pos);
            } else if (t.isWord("SELECT")) {
                // These words are tested before the general name branch. COMMIT or IF are not in
                // the reserved table, so they would otherwise be read as calls to procedures of
                // that name.
                unsupported("SELECT dentro de um bloco PL/SQL", t.pos);
            } else if (isOneOf(t, {"IF", "LOOP", "FOR", "WHILE", "EXCEPTION", "RAISE", "RETURN", "COMMIT",
                                   "ROLLBACK", "EXECUTE", "OPEN", "FETCH", "CLOSE", "GOTO", "EXIT", "CASE"})) {
                unsupported("o comando PL/SQL " + describe(t), t.pos);
            } else if (t.kind == Tok::Bind) {
                unsupported("atribuição a parâmetro em bloco PL/SQL", t.pos);
            } else if (isIdentToken(t)) {
                s->body.push_back(call());
                // In x := 1 the call above has already read x as a procedure without arguments;
                // the symbol after it shows that it was an assignment.
                if (peek().is(":=")) unsupported("atribuição (:=) em bloco PL/SQL", peek().pos);
            } else {
                unexpected("um comando do bloco");
            }
            expect(";");
        }
        take(); // END
        return s;
    }

    // --- queries ------------------------------------------------------------------
    // query := term { set-operator term } [ORDER BY ...]
    QueryPtr query()
    {
        // Set operators are combined from left to right with equal precedence: a UNION b MINUS c
        // becomes Except(Union(a, b), c). The tree fixes this grouping, and a different one has to
        // be written with parentheses.
        DepthGuard guard(*this);
        QueryPtr q = queryTerm();
        for (;;) {
            Query::SetOp op;
            const Pos at = peek().pos;
            if (acceptWord("UNION")) op = acceptWord("ALL") ? Query::SetOp::UnionAll : Query::SetOp::Union;
            else if (acceptWord("INTERSECT")) op = Query::SetOp::Intersect;
            else if (acceptWord("MINUS")) op = Query::SetOp::Except;
            else break;
            auto set = std::make_unique<Query>();
            set->pos = at;
            set->setOp = op;
            set->left = std::move(q);
            set->right = queryTerm();
            q = std::move(set);
        }
        // Attached to the whole result so far, that is, to the topmost set operation or to the
        // single SELECT.
        if (peek().isWord("ORDER")) {
            take();
            if (acceptWord("SIBLINGS")) unsupported("ORDER SIBLINGS BY", peek().pos);
            expectWord("BY");
            q->orderBy = orderList();
        }
        // Checked here because these clauses can only follow a complete query; naming them gives a
        // clearer message than a complaint about a leftover word.
        if (peek().isWord("FOR")) unsupported("FOR UPDATE", peek().pos);
        if (peek().isWord("OFFSET") || peek().isWord("FETCH")) unsupported("OFFSET/FETCH", peek().pos);
        return q;
    }

    QueryPtr queryTerm()
    {
        if (peek().is("(")) {
            const Pos at = take().pos;
            // Only a query may stand in these parentheses, so the error is reported at the first
            // token inside them.
            if (!peek().isWord("SELECT") && !peek().is("(")) unexpected("SELECT");
            QueryPtr inner = query();
            expect(")");
            // A parenthesised query keeps its own ORDER BY; wrap it so that an ORDER BY
            // of the enclosing set operation is not taken for its own.
            if (!inner->orderBy.empty() || inner->setOp != Query::SetOp::None) {
                // The wrapper has no select of its own, just the inner query as left. It also
                // preserves grouping, as in a MINUS (b UNION c). A plain SELECT without ORDER BY
                // needs no wrapper and is returned directly.
                auto wrap = std::make_unique<Query>();
                wrap->pos = at;
                wrap->setOp = Query::SetOp::Parenthesised;
                wrap->left = std::move(inner);
                return wrap;
            }
            return inner;
        }
        if (!peek().isWord("SELECT")) unexpected("SELECT");
        auto q = std::make_unique<Query>();
        q->pos = peek().pos;
        q->select = selectCore();
        return q;
    }

    // The caller has already seen SELECT. Clauses are read in their fixed order, so one that is
    // out of place is left over and reported by whoever expected the query to end.
    std::unique_ptr<SelectCore> selectCore()
    {
        auto core = std::make_unique<SelectCore>();
        core->pos = take().pos; // SELECT
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE")) core->distinct = true;
        else acceptWord("ALL");
        do core->items.push_back(selectItem());
        while (accept(","));
        if (peek().isWord("INTO")) unsupported("SELECT ... INTO", peek().pos);
        // FROM is mandatory, so a SELECT without a table has to name DUAL.
        expectWord("FROM");
        // Each comma-separated entry may itself be a chain of JOINs, so the list can mix both
        // styles.
        do core->from.push_back(fromItem());
        while (accept(","));
        if (acceptWord("WHERE")) core->where = expr();
        if (peek().isWord("CONNECT") || peek().isWord("START")) unsupported("consulta hierárquica (CONNECT BY)", peek().pos);
        if (peek().isWord("GROUP")) {
            take();
            expectWord("BY");
            // These words are not reserved here; ROLLUP(a, b) would otherwise pass through expr()
            // as a call to an ordinary function.
            if (peek().isWord("ROLLUP") || peek().isWord("CUBE") || peek().isWord("GROUPING"))
                unsupported("GROUP BY " + describe(peek()), peek().pos);
            do {
                if (peek().kind == Tok::Number)
                    unsupported("GROUP BY com um número (o Oracle agrupa pela constante, o PostgreSQL pela posição)", peek().pos);
                core->groupBy.push_back(expr());
            } while (accept(","));
        }
        if (acceptWord("HAVING")) core->having = expr();
        if (peek().isWord("MODEL")) unsupported("MODEL", peek().pos);
        return core;
    }

    SelectItem selectItem()
    {
        SelectItem item;
        const Token& t = peek();
        if (t.is("*")) {
            item.expr = std::make_unique<Expr>(ExprKind::Star, take().pos);
            return item;
        }
        // qualifier.* (alias.* or schema.table.*)
        size_t k = 0;
        while (isIdentToken(peek(k)) && peek(k + 1).is(".")) k += 2;
        // The loop above only looks ahead. For s.t.* it stops at k = 4, where the star is; for
        // s.t.c it also stops at 4 but finds a name, so nothing has been consumed and expr()
        // starts from the first token. In a.b * 2 it stops at b, so the star remains a
        // multiplication.
        if (k > 0 && peek(k).is("*")) {
            auto star = std::make_unique<Expr>(ExprKind::Star, t.pos);
            while (!peek().is("*")) {
                star->name.push_back(ident());
                take(); // .
            }
            take(); // *
            item.expr = std::move(star);
            return item;
        }
        item.expr = expr();
        // After AS a word such as LEFT is accepted, because ident() rejects just the reserved
        // ones. Without AS the word must also not be one that could continue the query.
        if (acceptWord("AS")) item.alias = ident("o nome da coluna");
        else if (peek().kind == Tok::QuotedIdent || (peek().kind == Tok::Ident && !endsExpression(peek()) && !isReserved(peek())))
            item.alias = ident();
        return item;
    }

    // Reads one table and then folds each following JOIN into a node whose left side is everything
    // read before, so a JOIN b ON ... JOIN c ON ... becomes Join(Join(a, b), c).
    FromPtr fromItem()
    {
        FromPtr item = tableReference();
        for (;;) {
            const Token& t = peek();
            using JoinType = FromItem::JoinType;
            JoinType type = JoinType::Inner;
            if (t.isWord("JOIN")) {
                // JOIN itself is not taken in any branch; the branches consume only the words
                // before it, and the common code below expects it.
                type = JoinType::Inner;
            } else if (t.isWord("INNER") && peek(1).isWord("JOIN")) {
                take();
                type = JoinType::Inner;
            } else if ((t.isWord("LEFT") || t.isWord("RIGHT") || t.isWord("FULL"))
                       && (peek(1).isWord("JOIN") || (peek(1).isWord("OUTER") && peek(2).isWord("JOIN")))) {
                // side keeps referring to the LEFT, RIGHT or FULL token after the position has
                // moved on, so the type can still be read from it.
                const Token& side = take();
                type = side.isWord("LEFT") ? JoinType::Left : side.isWord("RIGHT") ? JoinType::Right : JoinType::Full;
                acceptWord("OUTER");
            } else if (t.isWord("CROSS") && peek(1).isWord("JOIN")) {
                take();
                type = JoinType::Cross;
            } else if (t.isWord("NATURAL")) {
                unsupported("NATURAL JOIN", t.pos);
            } else if (t.isWord("OUTER") || (t.isWord("CROSS") && peek(1).isWord("APPLY"))) {
                // An OUTER that belongs to LEFT, RIGHT or FULL JOIN was consumed above, so one
                // found here is not part of those forms.
                unsupported("APPLY", t.pos);
            } else {
                return item;
            }
            const Pos at = peek().pos;
            expectWord("JOIN");
            auto join = std::make_unique<FromItem>();
            join->kind = FromItem::Kind::Join;
            join->pos = at;
            join->joinType = type;
            join->left = std::move(item);
            join->right = tableReference();
            // The right side is a single table or subquery, so ON has to follow it at once; nested
            // forms with two ONs in a row are not accepted. A CROSS join leaves on null.
            if (type != JoinType::Cross) {
                if (peek().isWord("USING")) unsupported("JOIN ... USING", peek().pos);
                expectWord("ON");
                join->on = expr();
            }
            item = std::move(join);
        }
    }

    FromPtr tableReference()
    {
        auto item = std::make_unique<FromItem>();
        item->pos = peek().pos;
        if (peek().is("(")) {
            // Two opening parentheses are let through, since query() handles a parenthesised query
            // by itself.
            if (!peek(1).isWord("SELECT") && !peek(1).is("(")) unsupported("junção entre parênteses no FROM", peek().pos);
            take();
            item->kind = FromItem::Kind::Subquery;
            item->query = query();
            expect(")");
        } else if (peek().isWord("TABLE") || peek().isWord("LATERAL") || peek().isWord("ONLY")) {
            // LATERAL and ONLY are not reserved and would be read as table names; TABLE is
            // reserved and would just give a vague error.
            unsupported(describe(peek()) + " no FROM", peek().pos);
        } else {
            item->kind = FromItem::Kind::Table;
            item->table = dottedName();
            // Must come before the alias is read, so that these clauses are reported by name.
            if (peek().isWord("PARTITION") || peek().isWord("SAMPLE") || peek().is("@"))
                unsupported(describe(peek()) + " no FROM", peek().pos);
        }
        // Same alias rule as for selected columns. In FROM a LEFT JOIN b, LEFT is in the class
        // that ends expressions, so it is not taken as the alias of a.
        if (acceptWord("AS")) item->alias = ident("o apelido da tabela");
        else if (peek().kind == Tok::QuotedIdent || (peek().kind == Tok::Ident && !endsExpression(peek()) && !isReserved(peek())))
            item->alias = ident();
        return item;
    }

    // Serves both the ORDER BY of a query and the one inside OVER. When NULLS is not written,
    // nulls keeps its default, so later code can tell an explicit choice from none.
    std::vector<OrderItem> orderList()
    {
        std::vector<OrderItem> items;
        do {
            OrderItem item;
            item.expr = expr();
            if (acceptWord("DESC")) item.desc = true;
            else acceptWord("ASC");
            if (acceptWord("NULLS")) {
                if (acceptWord("FIRST")) item.nulls = OrderItem::Nulls::First;
                else if (acceptWord("LAST")) item.nulls = OrderItem::Nulls::Last;
                else unexpected("FIRST ou LAST");
            }
            items.push_back(std::move(item));
        } while (accept(","));
        return items;
    }

    // --- expressions ---------------------------------------------------------------
    // Nesting (parentheses, subqueries, NOT, unary signs) is bounded so that a hostile
    // text cannot exhaust the stack; chains of AND, OR, + - * / and || are flat lists.
    struct DepthGuard {
        // Counts one level for the life of the object, so each early return of the guarded method
        // gives the level back. If the constructor throws, the destructor does not run and the
        // count stays raised, which has no effect because the exception ends the parse.
        explicit DepthGuard(Parser& p) : parser(p)
        {
            if (++parser.depth_ > kMaxDepth) fail("comando aninhado demais", parser.peek().pos);
        }
        ~DepthGuard() { --parser.depth_; }
        Parser& parser;
    };
    // Counts guarded calls, not parentheses. Each parenthesis passes through expr, notExpr and
    // unary and costs 3, so a selected expression of a top-level query can have 65 nested
    // parentheses (1 + 3 * 66 = 199), and a 66th reaches 202 and is refused.
    static constexpr int kMaxDepth = 200;

    ExprPtr compare(std::string op, ExprPtr l, ExprPtr r, Pos at)
    {
        auto e = std::make_unique<Expr>(ExprKind::Compare, at);
        e->text = std::move(op);
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return e;
    }

    // Entry point for every full expression or condition. Values and conditions share one grammar,
    // so a condition is accepted syntactically wherever an expression is.
    ExprPtr expr()
    {
        DepthGuard guard(*this);
        return orExpr();
    }

    // A single operand is returned as it is, without an Or node around it. a OR b OR c becomes one
    // node with three operands, so long chains add no nesting.
    ExprPtr orExpr()
    {
        ExprPtr e = andExpr();
        if (!peek().isWord("OR")) return e;
        auto list = std::make_unique<Expr>(ExprKind::Or, e->pos);
        list->args.push_back(std::move(e));
        while (acceptWord("OR")) list->args.push_back(andExpr());
        return list;
    }

    // Binds tighter than OR. The AND inside a BETWEEN does not get here, because predicate()
    // consumes it together with the upper bound.
    ExprPtr andExpr()
    {
        ExprPtr e = notExpr();
        if (!peek().isWord("AND")) return e;
        auto list = std::make_unique<Expr>(ExprKind::And, e->pos);
        list->args.push_back(std::move(e));
        while (acceptWord("AND")) list->args.push_back(notExpr());
        return list;
    }

    // NOT applies to the whole predicate after it: NOT a = b is NOT (a = b). Each repeated NOT
    // adds a nesting level, hence the guard.
    ExprPtr notExpr()
    {
        DepthGuard guard(*this);
        if (peek().isWord("NOT")) {
            auto e = std::make_unique<Expr>(ExprKind::Not, take().pos);
            e->args.push_back(notExpr());
            return e;
        }
        return predicate();
    }

    // Reads one operand and at most one condition on it. In a = b = c the second comparison is
    // left over and reported by the caller. Without an operator the operand itself is returned,
    // which is how plain values pass through.
    ExprPtr predicate()
    {
        ExprPtr left = additive();
        const Token& t = peek();
        const Pos at = left->pos; // a condition is placed where it starts
        static constexpr std::string_view comparisons[] = {"=", "<>", "!=", "^=", "~=", "<", "<=", ">", ">="};
        for (std::string_view op : comparisons) {
            if (t.is(op)) {
                take();
                // A list bound as one array parameter: "= ANY(:ids)".
                if (op == "=" && peek().isWord("ANY") && peek(1).is("(") && peek(2).kind == Tok::Bind && peek(3).is(")")) {
                    take();
                    take();
                    ExprPtr lista = additive();
                    expect(")");
                    return compare("= ANY", std::move(left), std::move(lista), at);
                }
                if (peek().isWord("ANY") || peek().isWord("SOME") || peek().isWord("ALL"))
                    unsupported("comparação com " + describe(peek()), peek().pos);
                // Oracle's other spellings of "not equal" are reduced to one, so later code has a
                // single operator to deal with.
                const std::string pgOp = (op == "!=" || op == "^=" || op == "~=") ? "<>" : std::string(op);
                return compare(pgOp, std::move(left), additive(), at);
            }
        }
        if (t.isWord("IS")) {
            take();
            auto e = std::make_unique<Expr>(ExprKind::IsNull, at);
            e->negated = acceptWord("NOT");
            if (!acceptWord("NULL")) unsupported("IS " + describe(peek()), peek().pos);
            e->args.push_back(std::move(left));
            return e;
        }
        bool negated = false;
        // NOT is taken only with one of these words behind it; otherwise it is not part of this
        // predicate and stays for the caller to report.
        if (t.isWord("NOT") && (peek(1).isWord("LIKE") || peek(1).isWord("IN") || peek(1).isWord("BETWEEN"))) {
            take();
            negated = true;
        }
        if (acceptWord("LIKE")) {
            auto e = std::make_unique<Expr>(ExprKind::Like, at);
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->args.push_back(additive());
            // The node has two operands, or three when ESCAPE is written; the count is what tells
            // the two forms apart.
            if (acceptWord("ESCAPE")) e->args.push_back(additive());
            return e;
        }
        if (acceptWord("BETWEEN")) {
            auto e = std::make_unique<Expr>(ExprKind::Between, at);
            e->negated = negated;
            e->args.push_back(std::move(left));
            // The bounds are read with additive(), which stops before AND. Reading them with
            // expr() would swallow the AND and everything joined by it.
            e->args.push_back(additive());
            expectWord("AND");
            e->args.push_back(additive());
            return e;
        }
        if (acceptWord("IN")) {
            expect("(");
            // The second test covers a query in doubled parentheses, IN ((SELECT ...)). Other
            // parentheses, as in IN ((1), (2)), belong to list elements.
            if (peek().isWord("SELECT") || (peek().is("(") && peek(1).isWord("SELECT"))) {
                auto e = std::make_unique<Expr>(ExprKind::InQuery, at);
                e->negated = negated;
                e->args.push_back(std::move(left));
                e->query = query();
                expect(")");
                return e;
            }
            auto e = std::make_unique<Expr>(ExprKind::InList, at);
            e->negated = negated;
            // The first operand is the tested value and the rest are the list, so x IN (1, 2) has
            // three operands.
            e->args.push_back(std::move(left));
            do e->args.push_back(expr());
            while (accept(","));
            expect(")");
            return e;
        }
        if (t.isWord("LIKEC") || t.isWord("LIKE2") || t.isWord("LIKE4") || t.isWord("MEMBER") || t.isWord("SUBMULTISET"))
            unsupported(describe(t), t.pos);
        return left;
    }

    // Oracle gives + - and || one precedence, evaluated left to right. A run of || is
    // one Concat; a run of + and - is one Arith whose operands may be Concats.
    ExprPtr additive()
    {
        // e is the operand being built and arith the open run of + and -. For a + b || c - d: the
        // plus stores a and leaves b in e; || closes the run, and a + b becomes the first part of
        // a Concat with c; the minus opens a new run with that Concat, and d ends it. The result
        // is ((a + b) || c) - d.
        ExprPtr e = multiplicative();
        ExprPtr arith;
        for (;;) {
            const Token& t = peek();
            if (t.is("||")) {
                take();
                if (arith) { // a + b || c is (a + b) || c
                    arith->args.push_back(std::move(e));
                    // The move leaves arith null, which makes a later + or - start a new run.
                    e = std::move(arith);
                }
                ExprPtr right = multiplicative();
                // A run of || extends the same node, so a || b || c is one Concat with three
                // parts.
                if (e->kind != ExprKind::Concat) {
                    auto c = std::make_unique<Expr>(ExprKind::Concat, e->pos);
                    c->args.push_back(std::move(e));
                    e = std::move(c);
                }
                e->args.push_back(std::move(right));
            } else if (t.is("+") || t.is("-")) {
                if (!arith) arith = std::make_unique<Expr>(ExprKind::Arith, e->pos);
                arith->args.push_back(std::move(e));
                arith->ops.emplace_back(take().text);
                e = multiplicative();
            } else {
                break;
            }
        }
        if (!arith) return e;
        // The last operand is added only here, so a finished Arith has one operand more than
        // operators.
        arith->args.push_back(std::move(e));
        return arith;
    }

    // Collects a run of * and / left to right in one node: a * b / c has operands a, b, c and
    // operators * and /. A single operand comes back unchanged.
    ExprPtr multiplicative()
    {
        ExprPtr e = unary();
        if (!peek().is("*") && !peek().is("/")) return e;
        auto arith = std::make_unique<Expr>(ExprKind::Arith, e->pos);
        arith->args.push_back(std::move(e));
        while (peek().is("*") || peek().is("/")) {
            arith->ops.emplace_back(take().text);
            arith->args.push_back(unary());
        }
        return arith;
    }

    // A sign binds tighter than * and ||, and signs may be repeated. Each one adds a level, so a
    // long run of signs meets the depth limit instead of the end of the stack.
    ExprPtr unary()
    {
        DepthGuard guard(*this);
        if (peek().is("-") || peek().is("+")) {
            auto e = std::make_unique<Expr>(ExprKind::Unary, peek().pos);
            e->text = std::string(take().text);
            e->args.push_back(unary());
            return e;
        }
        if (peek().isWord("PRIOR")) unsupported("PRIOR", peek().pos);
        return primary();
    }

    ExprPtr primary()
    {
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Number: {
            auto e = std::make_unique<Expr>(ExprKind::Number, t.pos);
            // The number is kept as written, without conversion, so no digits are lost in the
            // parser.
            e->text = std::string(take().text);
            return e;
        }
        case Tok::String: {
            auto e = std::make_unique<Expr>(ExprKind::String, t.pos);
            e->text = take().value;
            return e;
        }
        case Tok::Bind: {
            auto e = std::make_unique<Expr>(ExprKind::Bind, t.pos);
            e->text = take().value;
            // A repeated name shares one parameter. With :a, :b, :a the indices are 1, 2, 1 and
            // binds_ holds two entries, in order of first appearance. The value stays unset,
            // because the parser knows only the name.
            auto it = std::find_if(binds_.begin(), binds_.end(), [&](const Parameter& p) { return p.name == e->text; });
            if (it == binds_.end()) {
                binds_.push_back(Parameter{e->text, std::nullopt});
                it = binds_.end() - 1;
            }
            e->index = static_cast<int>(it - binds_.begin()) + 1;
            if (peek().is("(") && peek(1).is("+")) unsupported("(+) depois de um parâmetro", peek().pos);
            return e;
        }
        case Tok::Symbol:
            if (t.is("(")) {
                const Pos at = take().pos;
                // Parentheses are a scalar subquery when a SELECT follows, also behind a second
                // parenthesis; otherwise they group an expression.
                if (peek().isWord("SELECT") || (peek().is("(") && peek(1).isWord("SELECT"))) {
                    auto e = std::make_unique<Expr>(ExprKind::Subquery, at);
                    e->query = query();
                    expect(")");
                    return e;
                }
                ExprPtr inner = expr();
                if (peek().is(",")) unsupported("lista de expressões entre parênteses", peek().pos);
                expect(")");
                // No node records the parentheses; the shape of the tree carries the grouping, and
                // code that prints it has to work out where they are needed again.
                return inner;
            }
            unexpected("uma expressão");
        case Tok::End:
            unexpected("uma expressão");
        case Tok::Ident:
        case Tok::QuotedIdent:
            break;
        }

        // These words have a meaning only when unquoted; a quoted "NULL" or "USER" goes on to be
        // read as a name.
        if (t.kind == Tok::Ident) {
            if (t.isWord("NULL")) return std::make_unique<Expr>(ExprKind::Null, take().pos);
            if (t.isWord("CASE")) return caseExpr();
            if (t.isWord("EXISTS")) {
                auto e = std::make_unique<Expr>(ExprKind::Exists, take().pos);
                expect("(");
                e->query = query();
                expect(")");
                return e;
            }
            // DATE is special only directly before a string. Otherwise it can be a column name and
            // falls through to the name handling below.
            if (t.isWord("DATE") && peek(1).kind == Tok::String) {
                // ANSI date literal: DATE 'YYYY-MM-DD'
                const Pos at = take().pos;
                auto e = std::make_unique<Expr>(ExprKind::DateLiteral, at);
                e->text = take().value;
                return e;
            }
            if ((t.isWord("TIMESTAMP") || t.isWord("INTERVAL")) && peek(1).kind == Tok::String)
                unsupported("literal " + asciiUpper(t.text), t.pos);
            // Refused because they would otherwise pass as ordinary column names. A word followed
            // by a dot is a qualifier instead, as in level.x, and is let through.
            if (isOneOf(t, {"ROWNUM", "ROWID", "LEVEL", "SYSTIMESTAMP", "CURRENT_DATE", "CURRENT_TIMESTAMP",
                            "LOCALTIMESTAMP", "UID", "SESSIONTIMEZONE", "DBTIMEZONE", "CONNECT_BY_ROOT",
                            "CONNECT_BY_ISLEAF", "ORA_ROWSCN"})
                && !peek(1).is(".")) {
                unsupported("a pseudocoluna " + asciiUpper(t.text), t.pos);
            }
            // Followed by a dot or a parenthesis, these words are read as a qualifier or a
            // function name.
            if ((t.isWord("USER") || t.isWord("SYSDATE")) && !peek(1).is(".") && !peek(1).is("(")) {
                return std::make_unique<Expr>(t.isWord("USER") ? ExprKind::User : ExprKind::Sysdate, take().pos);
            }
            if (isReserved(t)) unexpected("uma expressão");
        }

        const Pos at = t.pos;
        Name name = dottedName();
        // Every part is checked, so both a bare ROWID and the last part of seq.NEXTVAL are caught.
        // Quoted parts are ordinary names and are accepted.
        for (const Ident& part : name)
            if (!part.quoted && (equalsIgnoreCase(part.text, "ROWID") || equalsIgnoreCase(part.text, "NEXTVAL")
                                 || equalsIgnoreCase(part.text, "CURRVAL")))
                unsupported(asciiUpper(part.text), part.pos);
        // Has to be tested before the function call, since both start with a parenthesis. All
        // three tokens must match: in f(+1) the third is a number, so it remains a call.
        if (peek().is("(") && peek(1).is("+") && peek(2).is(")")) {
            take();
            take();
            take();
            auto e = std::make_unique<Expr>(ExprKind::Column, at);
            e->name = std::move(name);
            e->outerMark = true;
            return e;
        }
        if (peek().is("(")) return functionCall(std::move(name), at);
        // A name without parentheses becomes a column here even when it may be a package function;
        // resolvePackageMembers settles that later with the tables of the statement at hand.
        auto e = std::make_unique<Expr>(ExprKind::Column, at);
        e->name = std::move(name);
        return e;
    }

    // For p(x => 1) the arrow is the token after the name, so it is seen before expr() would read
    // x as a column.
    ExprPtr argument()
    {
        if (peek(1).is("=>")) unsupported("argumento nomeado (=>)", peek().pos);
        return expr();
    }

    ExprPtr functionCall(Name name, Pos at)
    {
        auto e = std::make_unique<Expr>(ExprKind::Function, at);
        e->name = std::move(name);
        expect("(");
        // COUNT(*) is recorded as a flag with no operands, which keeps it apart from the Star node
        // of a select list.
        if (accept("*")) {
            e->starArg = true;
        } else if (!peek().is(")")) {
            if (acceptWord("DISTINCT") || acceptWord("UNIQUE")) e->distinct = true;
            else acceptWord("ALL");
            do e->args.push_back(argument());
            while (accept(","));
        }
        if (!peek().is(")")) {
            // A word left after the arguments signals special syntax. In EXTRACT(YEAR FROM d),
            // YEAR is read as a column and FROM is what gets reported.
            if (peek().kind == Tok::Ident) unsupported("a sintaxe " + describe(peek()) + " dentro de uma chamada de função", peek().pos);
            unexpected("')'");
        }
        take();
        // Checked at once because these words are not reserved; after a selected function they
        // would be taken for the column alias.
        if (peek().isWord("KEEP") || peek().isWord("WITHIN") || peek().isWord("IGNORE") || peek().isWord("RESPECT"))
            unsupported(describe(peek()) + " depois de uma função", peek().pos);
        if (peek().isWord("OVER")) {
            take();
            expect("(");
            // Created even for an empty OVER (), as its presence is what makes the call a window
            // function.
            e->over = std::make_unique<WindowSpec>();
            if (acceptWord("PARTITION")) {
                expectWord("BY");
                do e->over->partition.push_back(expr());
                while (accept(","));
            }
            if (acceptWord("ORDER")) {
                expectWord("BY");
                e->over->order = orderList();
            }
            if (peek().isWord("ROWS") || peek().isWord("RANGE"))
                unsupported("janela com " + asciiUpper(peek().text), peek().pos);
            expect(")");
        }
        return e;
    }

    // Operands are stored flat: the optional operand, then WHEN and THEN in pairs, then the
    // optional ELSE. CASE x WHEN 1 THEN 'a' ELSE 'b' END gives x, 1, 'a', 'b'. Four entries could
    // also be two WHEN pairs, so hasOperand and hasElse are needed to read the list.
    ExprPtr caseExpr()
    {
        auto e = std::make_unique<Expr>(ExprKind::Case, take().pos);
        if (!peek().isWord("WHEN")) {
            e->hasOperand = true;
            e->args.push_back(expr());
        }
        // At least one WHEN is required; the loop alone would accept CASE x END.
        if (!peek().isWord("WHEN")) unexpected("WHEN");
        while (acceptWord("WHEN")) {
            e->args.push_back(expr());
            expectWord("THEN");
            e->args.push_back(expr());
        }
        if (acceptWord("ELSE")) {
            e->hasElse = true;
            e->args.push_back(expr());
        }
        expectWord("END");
        return e;
    }

    std::vector<Token> tokens_;
    // Index of the next token to read; it stays within the list because take() stops at the last
    // one.
    size_t pos_ = 0;
    int depth_ = 0;
    // The position in this list plus one is the index stored in Bind nodes, so entries must not be
    // reordered or removed while parsing.
    std::vector<Parameter> binds_;
};

// SET ROLE role IDENTIFIED BY password, read with a lexer of its own: a password need
// not be a token of the dialect. The password leaves the statement as a literal
// parameter (the statement holds a bind in its place), and no message of this routine
// quotes any part of the text. nullopt when the text does not start with SET ROLE.
std::optional<ParsedStatement> parseSetRole(std::string_view text)
{
    Lexer lexer(text);
    Token first;
    Token second;
    // Reads no further than needed to recognise the command. An unreadable start counts as "not
    // SET ROLE", so the normal parser reports it with its own message.
    try {
        first = lexer.next();
        if (!first.isWord("SET")) return std::nullopt;
        second = lexer.next();
    } catch (const TranslateError&) {
        return std::nullopt; // not a SET ROLE; the parser reports the error
    }
    if (!second.isWord("ROLE")) return std::nullopt;

    // Takes fixed text and a position only, so callers have no way to pass on words from the
    // statement.
    auto refuse = [](const char* what, Pos at) { fail(std::string("SET ROLE: ") + what, at); };
    Token role;
    Token identified;
    Token by;
    try {
        role = lexer.next();
        identified = lexer.next();
        by = lexer.next();
    } catch (const TranslateError& e) {
        // Replaces the lexer's message, which might quote the text, and keeps just its position.
        refuse("comando ilegível; use SET ROLE papel IDENTIFIED BY senha", Pos{e.line(), e.column()});
    }
    if (role.kind != Tok::Ident && role.kind != Tok::QuotedIdent) refuse("falta o nome do papel", role.pos);
    if (!identified.isWord("IDENTIFIED") || !by.isWord("BY"))
        refuse("suportado apenas como SET ROLE papel IDENTIFIED BY senha", identified.pos);

    // The password: the rest of the text, without blanks around it and without a
    // final semicolon; either one word or a name between double quotes.
    const Pos at = lexer.position();
    // Starts right after BY and is taken as raw characters, without tokens.
    std::string_view rest = text.substr(lexer.offset());
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
    // Removes one semicolon at most; blanks before it are trimmed afterwards, so "abc ; " gives
    // abc. A second semicolon stays and is refused below.
    if (!rest.empty() && rest.back() == ';') rest.remove_suffix(1);
    while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
    std::string password;
    // The enclosing quotes are dropped and blanks between them are kept. A further quote inside is
    // refused, so doubled quotes are not interpreted.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        password = std::string(rest.substr(1, rest.size() - 2));
        if (password.find('"') != std::string::npos) refuse("senha em formato não suportado", at);
    } else {
        password = std::string(rest);
        for (char c : password)
            if (isBlank(c) || c == '"' || c == '\'' || c == ';') refuse("senha em formato não suportado", at);
    }
    // Covers both a missing word after BY and an empty pair of quotes.
    if (password.empty()) refuse("falta a senha", at);

    ParsedStatement parsed;
    parsed.statement = std::make_unique<Statement>(Statement::Kind::SetRole, first.pos);
    parsed.statement->table.push_back(role.kind == Tok::QuotedIdent ? Ident{role.value, true, role.pos}
                                                                     : Ident{std::string(role.text), false, role.pos});
    auto secret = std::make_unique<Expr>(ExprKind::Bind, at);
    // Refers to the single entry added to binds below. Unlike the parameters of other statements,
    // that entry carries its value already and has an empty name.
    secret->index = 1;
    parsed.statement->values.push_back(std::move(secret));
    parsed.binds.push_back(Parameter{"", std::move(password)});
    return parsed;
}

} // namespace

ParsedStatement parseStatement(std::string_view text)
{
    // Has to come first: the Parser constructor cuts the whole text into tokens, which a password
    // need not survive, and its error messages quote tokens.
    std::optional<ParsedStatement> setRole = parseSetRole(text);
    ParsedStatement parsed = setRole ? std::move(*setRole) : Parser(text).run();
    // Set for both paths; eliminateOuterJoins later searches this text to choose aliases the
    // statement does not contain.
    parsed.source = text;
    return parsed;
}

} // namespace sql::detail
