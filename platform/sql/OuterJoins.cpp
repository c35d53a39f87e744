/*
 * Turns the FROM list of a query level whose WHERE holds (+) marks into one left-deep chain of
 * join nodes. The pass descends from the statement through its queries; at each SELECT it names
 * subqueries and drops DUAL, splits WHERE into AND-ed conditions, notes which FROM items each one
 * marks or names, and hands those index lists to planJoins. The planner works on indices alone,
 * and its answer decides which condition moves to which ON clause. Expressions are walked after
 * that step, so a mark still set by then is an error. The alias counter and the upper-case source
 * copy are shared by all levels of one statement.
 */
#include "platform/sql/OuterJoins.h"

#include "platform/sql/Names.h"
#include "platform/sql/Parser.h"

#include <algorithm>
#include <numeric>

namespace sql::detail {

// Works in two phases: the first sorts conditions into WHERE or the ON list of the item they mark,
// the second orders the marked items by repeated scans. For items A, B, C with a.id = b.id(+) and
// b.x = c.x(+), inner is {0}, B waits for A and C waits for B, so order is 0, 1, 2.
JoinPlan planJoins(size_t itemCount, const std::vector<ConjunctRefs>& conjuncts)
{
    JoinPlan plan;
    std::vector<bool> outer(itemCount, false);
    std::vector<std::vector<size_t>> parents(itemCount);
    std::vector<std::vector<size_t>> on(itemCount);
    // Position of the first condition that marks the item, kept for the error messages; it is
    // meaningful only where outer is true.
    std::vector<Pos> firstMark(itemCount);

    for (size_t c = 0; c < conjuncts.size(); ++c) {
        const ConjunctRefs& r = conjuncts[c];
        if (r.marked.empty()) {
            plan.where.push_back(c);
            continue;
        }
        if (r.marked.size() > 1) fail("(+) em colunas de duas tabelas na mesma condição", r.pos);
        const size_t m = r.marked.front();
        // Tested before outer[m] is set, so later conditions on the same item do not overwrite the
        // position.
        if (!outer[m]) firstMark[m] = r.pos;
        outer[m] = true;
        on[m].push_back(c);
        // The item itself is no parent: b.x(+) = b.y names B on both sides, and counting it would
        // make B wait for itself and be reported as a cycle.
        for (size_t p : r.referenced)
            if (p != m && std::find(parents[m].begin(), parents[m].end(), p) == parents[m].end()) parents[m].push_back(p);
    }
    // A condition such as b.x(+) = 5 marks B but names no other item, so on its own it ends here.
    // This check also guarantees that a level with every item marked has no ready item and fails
    // as a cycle; a returned plan for a non-empty level thus has at least one inner item.
    for (size_t i = 0; i < itemCount; ++i)
        if (outer[i] && parents[i].empty())
            fail("tabela marcada com (+) sem condição que a ligue a outra tabela", firstMark[i]);

    std::vector<bool> placed(itemCount, false);
    for (size_t i = 0; i < itemCount; ++i) {
        if (outer[i]) continue;
        plan.inner.push_back(i);
        placed[i] = true;
    }
    size_t remaining = itemCount - plan.inner.size();
    while (remaining > 0) {
        size_t next = itemCount;
        // The scan restarts at the first item after each placement and stops at the first ready
        // one, which keeps FROM order among items that are ready together.
        for (size_t i = 0; i < itemCount && next == itemCount; ++i) {
            if (placed[i]) continue;
            if (std::all_of(parents[i].begin(), parents[i].end(), [&](size_t p) { return placed[p]; })) next = i;
        }
        // At least one item is unplaced while remaining is above zero, so the inner loop does
        // throw, and the code below is not reached with next equal to itemCount.
        if (next == itemCount) { // what is left waits for itself
            for (size_t i = 0; i < itemCount; ++i)
                if (!placed[i]) fail("tabelas ligadas com (+) uma à outra em ciclo", firstMark[i]);
        }
        plan.outer.push_back(OuterJoin{next, on[next]});
        placed[next] = true;
        --remaining;
    }
    plan.order = plan.inner;
    for (const OuterJoin& o : plan.outer) plan.order.push_back(o.item);
    return plan;
}

namespace {

// Takes ownership and descends into nested ANDs, which parentheses produce: (a AND b) AND c gives
// a, b, c in written order. An OR or any other node is kept whole as one condition.
void flattenAnd(ExprPtr e, std::vector<ExprPtr>& out)
{
    if (!e) return;
    if (e->kind == ExprKind::And) {
        for (ExprPtr& a : e->args) flattenAnd(std::move(a), out);
        return;
    }
    out.push_back(std::move(e));
}

// The conditions as one: nothing, the condition itself, or their AND.
ExprPtr conjunction(std::vector<ExprPtr> conditions, Pos at)
{
    // A null result means no condition, which is how the tree represents an absent WHERE.
    if (conditions.empty()) return nullptr;
    if (conditions.size() == 1) return std::move(conditions.front());
    auto all = std::make_unique<Expr>(ExprKind::And, at);
    all->args = std::move(conditions);
    return all;
}

// Column references of a condition at this level (nested queries excluded), with the
// checks Oracle makes on conditions holding (+).
struct Refs {
    std::vector<Expr*> columns;
    bool markUnderOrOrIn = false;
    bool hasSubquery = false;
};

// The flag is passed down and never cleared, so a mark at any depth below an OR or an IN list is
// noticed, for instance inside a function call that is an operand of the OR.
void collectRefs(Expr& e, Refs& refs, bool underOrOrIn)
{
    if (e.kind == ExprKind::Column) {
        refs.columns.push_back(&e);
        if (e.outerMark && underOrOrIn) refs.markUnderOrOrIn = true;
    }
    // Only the presence of the nested query is recorded; its columns belong to another level and
    // are not collected.
    if (e.query) refs.hasSubquery = true;
    const bool under = underOrOrIn || e.kind == ExprKind::Or || e.kind == ExprKind::InList;
    for (ExprPtr& a : e.args) collectRefs(*a, refs, under);
    if (e.over) {
        for (ExprPtr& a : e.over->partition) collectRefs(*a, refs, under);
        for (OrderItem& o : e.over->order) collectRefs(*o.expr, refs, under);
    }
}

// Whether the condition holds a (+) at this level (nested queries excluded).
bool hasMark(const Expr& e)
{
    if (e.kind == ExprKind::Column) return e.outerMark;
    for (const ExprPtr& a : e.args)
        if (hasMark(*a)) return true;
    if (e.over) {
        for (const ExprPtr& a : e.over->partition)
            if (hasMark(*a)) return true;
        for (const OrderItem& o : e.over->order)
            if (hasMark(*o.expr)) return true;
    }
    return false;
}

// Index among `items` of the item a column's qualifier names, or -1.
long qualifierIndex(const Expr& column, const std::vector<LevelItem>& items)
{
    // An unqualified column cannot be tied to an item and gives -1, as does a qualifier that names
    // nothing here. For s.t.c the key covers the two parts s and t.
    const Name& n = column.name;
    if (n.size() < 2) return -1;
    const std::string key = nameKey(n, n.size() - 1);
    for (size_t i = 0; i < items.size(); ++i)
        if (qualifies(key, n.size() - 1, items[i])) return static_cast<long>(i);
    return -1;
}

class OuterJoinPass {
public:
    explicit OuterJoinPass(std::string_view source) : source_(source) {}

    // Visits every place where a statement can hold expressions or queries. In UPDATE and DELETE
    // the WHERE goes straight to expr, so a (+) there is refused rather than turned into a join.
    void statement(Statement& s)
    {
        if (s.query) query(*s.query);
        if (s.where) expr(*s.where);
        for (auto& [column, value] : s.assignments) expr(*value);
        for (ExprPtr& v : s.values) expr(*v);
        for (StatementPtr& b : s.body) statement(*b);
    }

private:
    void query(Query& q)
    {
        if (q.select) selectCore(*q.select);
        if (q.left) query(*q.left);
        if (q.right) query(*q.right);
        for (OrderItem& o : q.orderBy) expr(*o.expr);
    }

    // Every mark of the level's conditions is gone when its expressions are walked; one
    // left is outside WHERE's join conditions.
    void expr(Expr& e)
    {
        if (e.kind == ExprKind::Column && e.outerMark) fail("(+) fora de uma condição de junção do WHERE", e.pos);
        for (ExprPtr& a : e.args) expr(*a);
        // A nested query is handled as a level of its own, with its own FROM list and marks.
        if (e.query) query(*e.query);
        if (e.over) {
            for (ExprPtr& p : e.over->partition) expr(*p);
            for (OrderItem& o : e.over->order) expr(*o.expr);
        }
    }

    // Runs on the rebuilt list, so it also visits the ON conditions moved out of WHERE; they pass
    // expr because their marks were cleared.
    void fromItem(FromItem& f)
    {
        if (f.query) query(*f.query);
        if (f.left) fromItem(*f.left);
        if (f.right) fromItem(*f.right);
        if (f.on) expr(*f.on);
    }

    // Names the subqueries of FROM that have no alias: PostgreSQL wants one on each.
    void nameSubqueries(FromItem& f, bool insideJoin)
    {
        if (f.kind == FromItem::Kind::Join) {
            nameSubqueries(*f.left, true);
            nameSubqueries(*f.right, true);
            return;
        }
        // A DUAL that is an item of its own is removed from the list later, but one inside a join
        // node cannot be taken out without changing the join, so it is refused.
        if (insideJoin && isDual(f)) fail("DUAL dentro de um JOIN", f.pos);
        if (f.kind != FromItem::Kind::Subquery || f.alias) return;
        std::string alias;
        // The counter is raised before each try and is not reset between levels, so two generated
        // names never coincide. If the text already contains ora_sub1, the first subquery gets
        // ora_sub2.
        do alias = "ora_sub" + std::to_string(++generatedAliases_);
        while (sourceMentions(alias));
        f.alias = Ident{alias, false, f.pos};
    }

    // Whether the statement's text holds the word anywhere (letter case ignored), so
    // that a generated name never meets one of the statement's own.
    bool sourceMentions(std::string_view word)
    {
        // Built at the first need, since many statements have no unnamed subquery. The search is
        // for a substring, so ora_sub12 in the text also rules out ora_sub1; that merely skips a
        // number.
        if (upperSource_.empty()) upperSource_ = asciiUpper(source_);
        return upperSource_.find(asciiUpper(word)) != std::string::npos;
    }

    // The order matters: aliases are given first because levelItem and expandBareStars rely on
    // them, ansi is read before the pass creates join nodes of its own, and expressions are walked
    // last, once valid marks are gone.
    void selectCore(SelectCore& core)
    {
        bool ansi = false;
        for (FromPtr& f : core.from) {
            if (f->kind == FromItem::Kind::Join) ansi = true;
            nameSubqueries(*f, false);
        }
        // DUAL leaves the list; the plan covers the other items.
        core.from.erase(std::remove_if(core.from.begin(), core.from.end(), [](const FromPtr& f) { return isDual(*f); }),
                        core.from.end());
        joinOuterItems(core, ansi);

        for (SelectItem& item : core.items) expr(*item.expr);
        for (FromPtr& f : core.from) fromItem(*f);
        if (core.where) expr(*core.where);
        for (ExprPtr& g : core.groupBy) expr(*g);
        if (core.having) expr(*core.having);
    }

    void joinOuterItems(SelectCore& core, bool ansi)
    {
        // Without a mark the FROM list and WHERE stay exactly as parsed.
        if (!core.where || !hasMark(*core.where)) return;
        std::vector<LevelItem> items;
        // levelItem takes no join nodes, so items stays empty for a level with JOIN syntax; a
        // marked condition is then refused below before items is searched.
        if (!ansi)
            for (const FromPtr& f : core.from) items.push_back(levelItem(*f));

        const Pos wherePos = core.where->pos;
        std::vector<ExprPtr> conjuncts;
        flattenAnd(std::move(core.where), conjuncts);
        std::vector<ConjunctRefs> refs(conjuncts.size());
        std::vector<std::vector<Expr*>> marks(conjuncts.size());
        bool anyMark = false;
        for (size_t c = 0; c < conjuncts.size(); ++c) {
            Refs r;
            collectRefs(*conjuncts[c], r, false);
            refs[c].pos = conjuncts[c]->pos;
            // Leaving marked empty is what tells planJoins to keep this condition in WHERE.
            if (std::none_of(r.columns.begin(), r.columns.end(), [](const Expr* e) { return e->outerMark; })) continue;
            anyMark = true;
            if (ansi) fail("(+) numa consulta que também usa JOIN", conjuncts[c]->pos);
            if (r.markUnderOrOrIn) fail("(+) dentro de OR ou de IN", conjuncts[c]->pos);
            if (r.hasSubquery) fail("(+) numa condição com subconsulta", conjuncts[c]->pos);
            for (Expr* col : r.columns) {
                if (col->name.size() < 2) fail("coluna sem o nome da tabela numa condição com (+)", col->pos);
                const long i = qualifierIndex(*col, items);
                // An unmarked column may belong to an enclosing query. It then creates no
                // dependency between the items of this level.
                if (i < 0) {
                    if (col->outerMark) fail("(+) em coluna de uma tabela que não está no FROM desta consulta", col->pos);
                    continue;
                }
                // The column nodes are remembered so that their marks can be cleared later. The
                // pointers stay valid when the condition is moved, because only the owning pointer
                // changes hands.
                if (col->outerMark) marks[c].push_back(col);
                auto& list = col->outerMark ? refs[c].marked : refs[c].referenced;
                if (std::find(list.begin(), list.end(), static_cast<size_t>(i)) == list.end())
                    list.push_back(static_cast<size_t>(i));
            }
        }
        if (!anyMark) {
            core.where = conjunction(std::move(conjuncts), wherePos);
            return;
        }
        const JoinPlan plan = planJoins(items.size(), refs);

        // A bare * lists the columns in FROM order, as Oracle does, even when the chain
        // puts the items in another order.
        std::vector<size_t> identity(items.size());
        std::iota(identity.begin(), identity.end(), size_t{0});
        // Must happen before core.from is moved, as the expansion reads it. For FROM a, b WHERE
        // a.id(+) = b.id the order is b, a, so * is written out as a.*, b.*.
        if (plan.order != identity) expandBareStars(core);

        std::vector<FromPtr> from = std::move(core.from);
        // planJoins has either thrown or found an item without a mark, so front() exists here.
        FromPtr chain = std::move(from[plan.inner.front()]);
        // Makes the chain so far the left side of a new join node and the given item its right
        // side. Each item may be passed once, since its FROM entry is moved out.
        auto join = [&](FromItem::JoinType type, size_t item) {
            auto j = std::make_unique<FromItem>();
            j->kind = FromItem::Kind::Join;
            j->joinType = type;
            j->fromMarks = true;
            j->pos = from[item]->pos;
            j->left = std::move(chain);
            j->right = std::move(from[item]);
            chain = std::move(j);
        };
        for (size_t i = 1; i < plan.inner.size(); ++i) join(FromItem::JoinType::Cross, plan.inner[i]);
        for (const OuterJoin& o : plan.outer) {
            join(FromItem::JoinType::Left, o.item);
            std::vector<ExprPtr> on;
            for (size_t c : o.on) {
                // Clearing the marks here is what lets the later walk through the ON clause
                // succeed.
                for (Expr* col : marks[c]) col->outerMark = false;
                on.push_back(std::move(conjuncts[c]));
            }
            chain->on = conjunction(std::move(on), chain->pos);
        }
        core.from.clear();
        core.from.push_back(std::move(chain));
        std::vector<ExprPtr> where;
        // Every condition index appears either in plan.where or in one ON list, so no condition is
        // moved twice or lost.
        for (size_t c : plan.where) where.push_back(std::move(conjuncts[c]));
        core.where = conjunction(std::move(where), wherePos);
    }

    static void expandBareStars(SelectCore& core)
    {
        std::vector<SelectItem> items;
        for (SelectItem& item : core.items) {
            // alias.* is already tied to one item and is kept as written.
            if (item.expr->kind != ExprKind::Star || !item.expr->name.empty()) {
                items.push_back(std::move(item));
                continue;
            }
            for (const FromPtr& f : core.from) {
                SelectItem star;
                star.expr = std::make_unique<Expr>(ExprKind::Star, item.expr->pos);
                // An unaliased table is referred to by its last part, so KORVA.T gives T.*.
                // Subqueries have an alias by now, and join nodes do not reach this point.
                star.expr->name.push_back(f->alias ? *f->alias : f->table.back());
                items.push_back(std::move(star));
            }
        }
        core.items = std::move(items);
    }

    std::string_view source_;
    std::string upperSource_;
    int generatedAliases_ = 0;
};

} // namespace

void eliminateOuterJoins(ParsedStatement& parsed)
{
    OuterJoinPass(parsed.source).statement(*parsed.statement);
}

} // namespace sql::detail
