/*
 * Runs a statement through libpq and keeps its answer as text cells, read by field and moved
 * through by row. run() drops the old answer, translates the text, binds the parameters, applies
 * the session settings and sends the statement; it then restores the settings, builds the fields
 * and tells observers and hooks. Field objects hold no cell data: they look it up in the query's
 * row store, at the current row or a given one, and so depend on the query staying open. Changing
 * the SQL text closes the query first.
 */
#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/NamedParams.h"
#include "platform/db/ResultRows.h"
#include "platform/db/StatementWait.h"
#include "platform/format/FormatSettings.h"
#include "platform/sql/Translator.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace db {

namespace {

// PostgreSQL type OIDs the layer knows.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
              kFloat4 = 700, kFloat8 = 701, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184,
              kNumeric = 1700;

// Decides how a column's cells are read. A type not listed, such as uuid or an array, is read as
// its text.
FieldType typeOfOid(Oid oid)
{
    switch (oid) {
    case kBool: return FieldType::Boolean;
    case kInt2: case kInt4: case kInt8: case kOid: return FieldType::Integer;
    case kFloat4: case kFloat8: case kNumeric: return FieldType::Float;
    case kDate: return FieldType::Date;
    case kTimestamp: case kTimestampTz: return FieldType::DateTime;
    case kBytea: return FieldType::Blob;
    default: return FieldType::String;
    }
}

// Not the inverse of typeOfOid: a Date goes out as a timestamp, and a Float as numeric, so that a
// comparison with a numeric column is made in decimal.
Oid oidOfType(FieldType t)
{
    switch (t) {
    case FieldType::Float: return kNumeric;
    case FieldType::Integer: return kInt8;
    case FieldType::Date: case FieldType::DateTime: return kTimestamp;
    case FieldType::Blob: return kBytea;
    case FieldType::Boolean: return kBool;
    default: return 0; // untyped: the server infers the type from the context
    }
}

std::string floatText(double v)
{
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // and no locale can turn the point into a comma: 0.1 is sent as "0.1".
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

QString serverMessage(PGresult* res, PGconn* conn)
{
    // The primary field comes without the severity prefix of the full message. A result without
    // fields falls back to its full message, and a missing result to the connection's last error.
    const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    QString msg;
    if (primary && *primary) {
        msg = QString::fromUtf8(primary);
        if (const char* detail = PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL); detail && *detail)
            msg += QLatin1Char('\n') + QString::fromUtf8(detail);
    } else if (res && *PQresultErrorMessage(res)) {
        msg = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    } else if (conn) {
        msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    }
    if (msg.isEmpty()) msg = QStringLiteral("Erro desconhecido do servidor de banco de dados.");
    // A connection that is gone says so in the user's language; libpq's words are the detail.
    if (conn && PQstatus(conn) == CONNECTION_BAD) return noConnectionMessage(msg);
    return msg;
}

// The settings a statement runs under: set when constructed, each to be restored to the
// value the session had. Inside a transaction they are set transaction-local, so that the
// transaction's end also ends them. In a transaction that has failed nothing is set (the
// statement fails anyway) and nothing needs restoring: the rollback undoes what was set
// in it.
class SessionSettingsScope {
public:
    // The choice between transaction-local and session-wide is made once here and used for both
    // setting and restoring.
    SessionSettingsScope(PGconn* conn, const std::vector<std::pair<std::string, std::string>>& settings)
        : conn_(conn), local_(PQtransactionStatus(conn) == PQTRANS_INTRANS ? "true" : "false")
    {
        if (settings.empty() || PQtransactionStatus(conn) == PQTRANS_INERROR) return;
        for (const auto& [name, value] : settings) {
            std::string old;
            // One round trip both reads the value in force and sets the new one; the first column,
            // the old value, is kept for the restore.
            if (!exec("SELECT current_setting($1), set_config($1, $2, $3)", name, value, &old)) {
                // Copied because the restore below can overwrite error_. The restore is called by
                // hand since the destructor does not run when a constructor throws.
                const QString msg = error_;
                restoreQuietly();
                throw DbError(msg);
            }
            saved_.emplace_back(name, old);
        }
    }
    ~SessionSettingsScope() { restoreQuietly(); }
    SessionSettingsScope(const SessionSettingsScope&) = delete;
    SessionSettingsScope& operator=(const SessionSettingsScope&) = delete;

    // Puts the session's values back; throws when the session is left changed.
    void restore()
    {
        QString failure;
        // Last set, first restored: if two entries name the same setting in different letter case,
        // the value from before both is the one that remains. Each entry is popped before its
        // attempt, so a failure neither stops the others nor is tried again by the destructor. The
        // first failure is the one reported.
        while (!saved_.empty()) {
            const auto [name, old] = saved_.back();
            saved_.pop_back();
            if (!exec("SELECT set_config($1, $2, $3)", name, old, nullptr)
                && PQtransactionStatus(conn_) != PQTRANS_INERROR && failure.isEmpty())
                failure = error_;
        }
        if (!failure.isEmpty()) throw DbError(failure);
    }

    void restoreQuietly() noexcept
    {
        try {
            restore();
        } catch (...) {
        }
    }

private:
    bool exec(const char* sql, const std::string& name, const std::string& value, std::string* first)
    {
        const char* values[] = {name.c_str(), value.c_str(), local_};
        PGresult* r = PQexecParams(conn_, sql, 3, nullptr, values, nullptr, nullptr, 0);
        const bool ok = r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
        if (ok && first) *first = PQgetvalue(r, 0, 0);
        if (!ok) error_ = serverMessage(r, conn_);
        if (r) PQclear(r);
        return ok;
    }

    PGconn* conn_;
    const char* local_;
    std::vector<std::pair<std::string, std::string>> saved_;
    QString error_;
};

// Reads what is left of the answer and drops it, so that the connection is ready for the
// next statement.
void discardAnswer(PGconn* conn)
{
    while (PGresult* r = PQgetResult(conn)) PQclear(r);
}

// Sends the statement and reads its answer through the installed waiter (blocked when
// there is none). The rows arrive one at a time (libpq's single-row mode) and are copied
// into `rows`, or dropped when it is null, so that the whole answer is never held twice.
// Returns the answer's last result (its status, its columns, the error); the rows are
// kept only when it reports success. Every result is read, so the connection is ready
// for the next statement whatever happens; a cancelled statement throws Cancelled.
PGresult* execute(PGconn* conn, const char* text, int count, const Oid* types, const char* const* values,
                  const int* lengths, const int* formats, ResultRows* rows)
{
    if (rows) rows->clear();
    // A null return means the statement was not sent; the caller then takes the error text from
    // the connection.
    if (!PQsendQueryParams(conn, text, count, types, values, lengths, formats, 0)) return nullptr;
    PQsetSingleRowMode(conn); // when refused, the rows come in one result, read the same way
    StatementWaiter* waiter = statementWaiter();
    bool cancelled = false;
    PGresult* last = nullptr;
    try {
        for (;;) {
            // The waiter returns as soon as the next result can be read without blocking;
            // after a cancel the rest (the server's error) is read blocked.
            if (waiter && !cancelled && PQisBusy(conn)) cancelled = waiter->waitForAnswer(conn);
            PGresult* r = PQgetResult(conn);
            if (!r) break;
            const ExecStatusType st = PQresultStatus(r);
            if (rows && !cancelled && !last && (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK)
                && PQntuples(r) > 0) {
                // The column count is known only once the first row arrives. The store is laid out
                // before any row is in it, not afterwards, which would lose rows already copied.
                if (rows->size() == 0 && rows->fieldCount() != PQnfields(r)) rows->reset(PQnfields(r));
                try {
                    rows->append(r);
                } catch (...) {
                    PQclear(r);
                    throw;
                }
            }
            // Single rows have been copied by now and can go. The first result of another kind
            // carries the status and the column list and is kept for the caller, who must clear
            // it.
            if (st == PGRES_SINGLE_TUPLE || last) PQclear(r);
            else last = r;
        }
    } catch (...) {
        if (last) PQclear(last);
        if (rows) rows->clear();
        discardAnswer(conn);
        throw;
    }
    const ExecStatusType st = last ? PQresultStatus(last) : PGRES_FATAL_ERROR;
    // In single-row mode rows arrive before the outcome is known: an error at row 1001 comes after
    // 1000 rows were stored, and these must not pass for an answer.
    if (rows && (cancelled || st != PGRES_TUPLES_OK)) rows->clear();
    if (cancelled) {
        if (last) PQclear(last);
        throw Cancelled();
    }
    return last;
}

} // namespace

namespace {
// Per thread: the window's waiter runs the event loop and belongs to the thread that
// installed it; a statement of a worker thread (the report's second connection) waits
// blocked.
thread_local StatementWaiter* g_waiter = nullptr;
}

// Returns the waiter that was installed before, so that the caller can put it back.
StatementWaiter* setStatementWaiter(StatementWaiter* waiter) { return std::exchange(g_waiter, waiter); }
StatementWaiter* statementWaiter() { return g_waiter; }

bool cancelRunning(PGconn* conn)
{
    PGcancel* cancel = conn ? PQgetCancel(conn) : nullptr;
    if (!cancel) return false;
    char error[256];
    // Success means the request was sent, not that the statement stopped: it may have finished
    // meanwhile. PQcancel uses a connection of its own, so the busy one is not disturbed.
    const bool sent = PQcancel(cancel, error, sizeof error) == 1;
    PQfreeCancel(cancel);
    return sent;
}

// Reads PostgreSQL's ISO text by fixed positions: in "2024-03-05 14:30:15.25" the month is at 5,
// the hour at 11 and the fraction at 20. A non-digit gives -1 and so an invalid date or time.
// Shorter text, such as "infinity", gives an invalid result. A zone offset at the end is not read.
QDateTime parseTimestamp(const char* s, int len, Qt::TimeSpec zone)
{
    auto num = [&](int pos, int count) {
        int v = 0;
        for (int k = 0; k < count; ++k) {
            if (pos + k >= len) return -1;
            const char c = s[pos + k];
            if (c < '0' || c > '9') return -1;
            v = v * 10 + (c - '0');
        }
        return v;
    };
    if (len < 10) return {};
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    // A date alone, or text too short for the seconds, becomes midnight.
    if (len < 19) return QDateTime(d, QTime(0, 0), zone);
    int ms = 0;
    if (len > 20 && s[19] == '.') {
        int digits = 0;
        // Takes up to three digits and pads the rest: ".25" gives 25, then 250 ms. Further digits
        // are cut, not rounded: ".123987" gives 123 ms.
        for (int k = 20; k < len && s[k] >= '0' && s[k] <= '9' && digits < 3; ++k, ++digits)
            ms = ms * 10 + (s[k] - '0');
        for (; digits < 3; ++digits) ms *= 10;
    }
    return QDateTime(d, QTime(num(11, 2), num(14, 2), num(17, 2), ms), zone);
}

namespace {

// Number text without trailing decimal zeros, with the library's decimal separator.
QString numberText(const char* s, int len)
{
    std::string_view v(s, static_cast<size_t>(len));
    // With an exponent the last zeros are not decimals: cutting "1.5e+20" would give "1.5e+2".
    if (v.find_first_of("eE") == std::string_view::npos) {
        const size_t dot = v.find('.');
        if (dot != std::string_view::npos) {
            // "12.500" stops at "12.5"; "12.00" stops right behind the point, which then goes too,
            // leaving "12". A number without a point, like "100", keeps its zeros.
            size_t end = v.size();
            while (end > dot + 1 && v[end - 1] == '0') --end;
            if (end == dot + 1) end = dot;
            v = v.substr(0, end);
        }
    }
    QString out = QString::fromLatin1(v.data(), static_cast<qsizetype>(v.size()));
    // Tested after the zeros are cut, so "-0.00" also ends up as "0".
    if (out == QLatin1String("-0")) out = QStringLiteral("0");
    out.replace(QLatin1Char('.'), display::FormatSettings::current().decimalSeparator);
    return out;
}

// Parameter names are matched without regard to the case of the ASCII letters, as
// the translator and the native rewrite spell them.
QString paramKey(const QString& name)
{
    QString key = name.trimmed();
    // QString::toUpper would change accented letters as well, and the key would no longer match
    // the name run() looks up: "código" must become "CóDIGO".
    for (QChar& c : key)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return key;
}

} // namespace

// --- Field -----------------------------------------------------------------------

const char* Field::cell() const { return cellAt(q_->row_); }
int Field::cellLength() const { return cellLengthAt(q_->row_); }

// Null stands for an SQL null, a closed query and a row out of range alike, so the readers built
// on it give their empty value in all three cases.
const char* Field::cellAt(int row) const
{
    if (!q_->active_ || row < 0 || row >= q_->rows_->size()) return nullptr;
    return q_->rows_->cell(row, index_);
}

int Field::cellLengthAt(int row) const
{
    if (!q_->active_ || row < 0 || row >= q_->rows_->size()) return 0;
    return q_->rows_->length(row, index_);
}

bool Field::isNull() const { return cell() == nullptr; }

QString Field::rawText() const
{
    const char* c = cell();
    if (!c) return {};
    // A blob cell holds the server's escaped text, which is plain ASCII. It is returned undecoded
    // here, while asString() decodes it.
    if (type_ == FieldType::Blob) return QString::fromLatin1(c, cellLength());
    return QString::fromUtf8(c, cellLength());
}

// The view does not own its bytes: copy them before the query is closed or run again.
QByteArrayView Field::rawBytes() const
{
    const char* c = cell();
    return c ? QByteArrayView(c, cellLength()) : QByteArrayView();
}

double Field::asFloat() const
{
    const char* c = cell();
    if (!c) return 0.0;
    switch (type_) {
    case FieldType::Boolean: return c[0] == 't' ? 1.0 : 0.0;
    case FieldType::Date: case FieldType::DateTime: {
        // Days since 30/12/1899, as the date-time values of the ERP count them.
        const QDateTime dt = parseTimestamp(c, cellLength());
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
        // 86400000 is the milliseconds in a day, so the time of day becomes the fraction:
        // 31/12/1899 12:00 gives 1.5.
        return static_cast<double>(base.msecsTo(dt)) / 86400000.0;
    }
    default: break;
    }
    double v = 0.0;
    const int len = cellLength();
    const char* begin = c;
    while (begin < c + len && *begin == ' ') ++begin;
    const auto r = std::from_chars(begin, c + len, v);
    // The number must use up the whole text: "12 kg" is refused instead of being read as 12, and
    // so is an empty text.
    if (r.ec != std::errc() || r.ptr != c + len) {
        if (std::strcmp(c, "NaN") == 0) return std::nan("");
        throw DbError(QStringLiteral("'%1' não é um valor numérico válido.").arg(QString::fromUtf8(c, len)));
    }
    return v;
}

qint64 Field::asInteger() const
{
    const char* c = cell();
    if (!c) return 0;
    // Read directly, because a double holds whole numbers exactly only up to 53 bits. Other types
    // go through asFloat() and are rounded with halves away from zero: 2.5 gives 3 and -2.5 gives
    // -3.
    if (type_ == FieldType::Integer) {
        qint64 v = 0;
        std::from_chars(c, c + cellLength(), v);
        return v;
    }
    return static_cast<qint64>(std::llround(asFloat()));
}

QDateTime Field::asDateTime() const
{
    const char* c = cell();
    if (!c) return {};
    if (type_ == FieldType::Date || type_ == FieldType::DateTime) return parseTimestamp(c, cellLength());
    const QString s = QString::fromUtf8(c, cellLength());
    // A text column is tried as an ISO date first and then in the configured short format, so text
    // that fits both is read as ISO.
    QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) dt = QDateTime::fromString(s, display::FormatSettings::current().shortDateFormat);
    if (!dt.isValid()) throw DbError(QStringLiteral("'%1' não é uma data válida.").arg(s));
    return dt;
}

QByteArray Field::asBlob() const { return blobAt(q_->row_); }

QByteArray Field::blobAt(int row) const
{
    const char* c = cellAt(row);
    if (!c) return {};
    // Only blob columns arrive escaped; the bytes of any other type are returned as they are.
    if (type_ != FieldType::Blob) return QByteArray(c, cellLengthAt(row));
    size_t len = 0;
    // libpq allocates the decoded buffer, so it must go back through PQfreemem once copied; len
    // counts zero bytes inside the content too.
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(c), &len);
    if (!raw) throw DbError(QStringLiteral("Conteúdo binário ilegível."));
    QByteArray out(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(len));
    PQfreemem(raw);
    return out;
}

bool Field::asBoolean() const
{
    const char* c = cell();
    if (!c) return false;
    if (type_ == FieldType::Boolean) return c[0] == 't';
    return asFloat() != 0.0;
}

QString Field::asString() const { return asStringAt(q_->row_); }

QByteArrayView Field::rawBytesAt(int row) const
{
    const char* c = cellAt(row);
    return c ? QByteArrayView(c, cellLengthAt(row)) : QByteArrayView();
}

QString Field::asStringAt(int row) const
{
    const char* c = cellAt(row);
    if (!c) return {};
    const int len = cellLengthAt(row);
    switch (type_) {
    case FieldType::Float: return numberText(c, len);
    // Read as UTC because a date becomes midnight, and local midnight does not exist on a day when
    // summer time starts at that hour.
    case FieldType::Date: return display::formatShortDate(parseTimestamp(c, len, Qt::UTC).date());
    case FieldType::DateTime: return display::formatDateTime(parseTimestamp(c, len));
    case FieldType::Boolean: return c[0] == 't' ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob: return QString::fromLatin1(blobAt(row));
    default: return QString::fromUtf8(c, len);
    }
}

QVariant Field::asVariant() const
{
    // Null becomes an invalid QVariant, so it stays distinct from 0, false or an empty text.
    if (isNull()) return {};
    switch (type_) {
    case FieldType::Integer: return QVariant::fromValue(asInteger());
    case FieldType::Float: return asFloat();
    case FieldType::Boolean: return asBoolean();
    case FieldType::Date: return parseTimestamp(cell(), cellLength(), Qt::UTC).date();
    case FieldType::DateTime: return asDateTime();
    case FieldType::Blob: return asBlob();
    default: return rawText();
    }
}

// --- Query -----------------------------------------------------------------------

Query::Query(Database& database) : db_(&database), rows_(std::make_unique<ResultRows>()) { db_->attach(this); }

Query::Query(const QString& databaseName) : Query(Database::byName(databaseName)) {}

// Observers hear Closed if the query was open, and Destroyed last, once it has left its database's
// list.
Query::~Query()
{
    close();
    if (db_) db_->detach(this);
    notify(QueryObserver::Event::Destroyed);
}

void Query::addObserver(QueryObserver* observer)
{
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Query::removeObserver(QueryObserver* observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Query::notify(QueryObserver::Event event)
{
    // An observer may remove itself while it is told.
    const auto observers = observers_;
    // Walking a copy keeps the loop valid when the list changes. The second search skips an
    // observer that an earlier one removed, since it may no longer exist.
    for (QueryObserver* o : observers)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->queryEvent(*this, event);
}

// Every edit of the text closes the query first, so an open answer never belongs to another text
// than the present one.
void Query::setSql(const QStringList& lines) { close(); sql_ = lines; }
void Query::setSql(const QString& text) { close(); sql_ = text.split(QLatin1Char('\n')); }
void Query::clearSql() { close(); sql_.clear(); }
void Query::addLine(const QString& line) { close(); sql_.append(line); }
void Query::setLine(int index, const QString& line) { close(); sql_[index] = line; }
void Query::insertLine(int index, const QString& line) { close(); sql_.insert(index, line); }
void Query::removeLine(int index) { close(); sql_.removeAt(index); }

// Asking for a name creates its entry, so an entry alone does not mean a value: hasParam() and
// run() also check isBound().
ParamValue& Query::param(const QString& name) { return params_[paramKey(name)]; }

bool Query::hasParam(const QString& name) const
{
    const auto it = params_.find(paramKey(name));
    return it != params_.end() && it->second.isBound();
}

void Query::clearParams() { params_.clear(); }

QStringList Query::paramNames() const
{
    const std::string text = this->text().toStdString();
    const sql::Translation t = (db_ && db_->dialect() == Dialect::Oracle) ? sql::translateCached(text)
                                                                          : rewriteNamedParams(text);
    QStringList names;
    // A parameter with a literal brings its value from the translation itself; only the others
    // need one from the caller.
    for (const auto& p : t.params)
        if (!p.literal) names << QString::fromStdString(p.name);
    return names;
}

void Query::open() { run(true); }
void Query::execSql() { run(false); }

// May be called repeatedly: Closed is sent only when the query was open, and after the state is
// reset, so observers see a closed query. With no rows both eof_ and bof_ are true.
void Query::close()
{
    const bool wasOpen = active_;
    active_ = false;
    rows_->clear();
    fields_.clear();
    row_ = 0;
    eof_ = bof_ = true;
    if (wasOpen) notify(QueryObserver::Event::Closed);
}

void Query::setSessionSetting(const QString& name, const QString& value)
{
    const std::string n = name.toStdString();
    // Setting a name again replaces its value in place, so run() applies each spelling once. The
    // names are compared with letter case.
    for (auto& [existing, v] : settings_)
        if (existing == n) {
            v = value.toStdString();
            return;
        }
    settings_.emplace_back(n, value.toStdString());
}

void Query::run(bool wantRows)
{
    // Closing first means that any failure below leaves the query closed, not showing the previous
    // answer.
    close();
    if (!db_) throw DbError(QStringLiteral("A consulta não tem banco de dados."));
    // The server cannot receive a NUL character: libpq would end the text there and the
    // statement would fail with a confusing syntax error, or compare a shortened value.
    if (this->text().contains(QChar(0)))
        throw DbError(QStringLiteral("O texto digitado contém um caractere nulo (código 0), que não pode ser "
                                     "pesquisado. Apague-o e tente novamente."));
    const std::string text = this->text().toStdString();

    // Translation comes first: a statement that cannot be translated never reaches
    // the server, and opening a connection for it is not needed.
    const sql::Translation* translation = nullptr;
    // Declared out here because translation may point to it and is used until the statement has
    // been sent.
    sql::Translation native;
    if (db_->dialect() == Dialect::Oracle) {
        try {
            translation = &sql::translateCached(text);
        } catch (const sql::TranslateError& e) {
            throw DbError(QString::fromUtf8(e.what()));
        }
    } else {
        native = rewriteNamedParams(text);
        translation = &native;
    }

    const size_t count = translation->params.size();
    // Owns the texts that values points into. It gets its full size now because growing it later
    // would move the strings and break those pointers.
    std::vector<std::string> storage(count);
    std::vector<const char*> values(count, nullptr);
    std::vector<int> lengths(count, 0);
    std::vector<int> formats(count, 0);
    std::vector<Oid> types(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const sql::Parameter& p = translation->params[i];
        if (p.literal) {
            // Its type stays 0, so the server infers it from the context.
            storage[i] = *p.literal;
            values[i] = storage[i].c_str();
            continue;
        }
        const auto it = params_.find(QString::fromStdString(p.name));
        if (it == params_.end() || !it->second.isBound())
            throw DbError(QStringLiteral("Nenhum valor para o parâmetro '%1'.").arg(QString::fromStdString(p.name)));
        const ParamValue& v = it->second;
        types[i] = oidOfType(v.type());
        // The value pointer stays null, which libpq sends as SQL NULL; the type set above still
        // goes with it.
        if (v.isNull()) continue;
        switch (v.type()) {
        case FieldType::Float: storage[i] = floatText(v.asFloat()); break;
        case FieldType::Integer: storage[i] = std::to_string(v.asInteger()); break;
        case FieldType::Date:
        case FieldType::DateTime: {
            const QDateTime dt = v.asDateTime();
            // The fraction is written only when there is one: midnight of 5 March 2024 goes as
            // "2024-03-05 00:00:00".
            const char* f = dt.time().msec() ? "yyyy-MM-dd hh:mm:ss.zzz" : "yyyy-MM-dd hh:mm:ss";
            storage[i] = dt.toString(QLatin1String(f)).toStdString();
            break;
        }
        case FieldType::Blob: {
            const QByteArray b = v.asBlob();
            storage[i].assign(b.constData(), static_cast<size_t>(b.size()));
            // Sent in binary, so the bytes need no escaping. The length is then required, as the
            // content may hold zeros; for text parameters libpq ignores it.
            formats[i] = 1;
            lengths[i] = static_cast<int>(b.size());
            break;
        }
        case FieldType::Boolean: storage[i] = v.asInteger() ? "t" : "f"; break;
        default:
            if (v.asString().contains(QChar(0)))
                throw DbError(QStringLiteral("O valor informado para '%1' contém um caractere nulo (código 0), que "
                                             "não pode ser enviado ao banco de dados. Apague-o e tente novamente.")
                                  .arg(QString::fromStdString(p.name)));
            storage[i] = v.asString().toStdString();
            break;
        }
        values[i] = storage[i].c_str();
    }

    // Asked for only after every parameter has its value, so a missing one is reported without
    // opening a connection.
    PGconn* conn = db_->connection();
    // Kept before sending, so that it holds the text of a failed statement too.
    prepared_ = QString::fromStdString(translation->text);
    // If the statement fails or is cancelled, the destructor puts the settings back quietly and
    // the original exception goes on.
    SessionSettingsScope settings(conn, settings_);
    PGresult* res = execute(conn, translation->text.c_str(), static_cast<int>(count), types.data(), values.data(),
                            lengths.data(), formats.data(), wantRows ? rows_.get() : nullptr);
    const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        // Taken before the exception leaves: the settings' destructor then runs statements of its
        // own, which replace the connection's error text.
        const QString msg = serverMessage(res, conn);
        if (res) PQclear(res);
        throw DbError(msg);
    }
    try {
        // Called explicitly on success so that a failed restore is reported. The destructor would
        // swallow it and leave the session changed unnoticed.
        settings.restore();
    } catch (...) {
        PQclear(res);
        rows_->clear();
        throw;
    }
    // The server has already carried out the command by now: an UPDATE given to open() throws
    // here, yet its changes are made.
    if (wantRows && st != PGRES_TUPLES_OK) {
        PQclear(res);
        rows_->clear();
        throw DbError(QStringLiteral("O comando não retornou um conjunto de registros."));
    }
    if (!wantRows) {
        const char* affected = PQcmdTuples(res);
        // The count is empty for commands that touch no rows, such as CREATE TABLE, and is taken
        // as 0.
        rowsAffected_ = (affected && *affected) ? std::atoi(affected) : 0;
        PQclear(res);
        return;
    }
    // The last result of a single-row answer has no rows but describes the columns.
    const int nf = PQnfields(res);
    // With an empty answer no row ever set the column count, so it is set from the description.
    if (rows_->fieldCount() != nf) rows_->reset(nf);
    fields_.reserve(static_cast<size_t>(nf));
    for (int i = 0; i < nf; ++i) {
        const Oid oid = PQftype(res, i);
        fields_.push_back(Field(this, i, QString::fromUtf8(PQfname(res, i)), typeOfOid(oid), oid));
    }
    PQclear(res);
    // The state is complete before anybody is told, since observers and hooks may read fields or
    // move the row. They hear Opened, then the after-open hook, then Scrolled for the first row.
    active_ = true;
    rowsAffected_ = rows_->size();
    row_ = 0;
    bof_ = true;
    eof_ = rows_->size() == 0;
    notify(QueryObserver::Event::Opened);
    if (afterOpen_) afterOpen_(*this);
    scrolled();
}

int Query::recordCount() const { return active_ ? rows_->size() : 0; }

std::size_t Query::rowBytes() const { return rows_->memoryUsed(); }

void Query::scrolled()
{
    notify(QueryObserver::Event::Scrolled);
    if (afterScroll_) afterScroll_(*this);
}

void Query::first()
{
    if (!active_) throw DbError(QStringLiteral("A consulta não está aberta."));
    row_ = 0;
    bof_ = true;
    eof_ = recordCount() == 0;
    // first() and last() report a scroll even when the row stays the same or there is none.
    scrolled();
}

void Query::last()
{
    if (!active_) throw DbError(QStringLiteral("A consulta não está aberta."));
    const int n = recordCount();
    row_ = n > 0 ? n - 1 : 0;
    // Set on arriving at the last row, whereas next() sets it only when asked to go beyond.
    eof_ = true;
    bof_ = n == 0;
    scrolled();
}

void Query::next()
{
    if (!active_) throw DbError(QStringLiteral("A consulta não está aberta."));
    // Past the end the row stays and no scroll is reported. With 3 rows, next() on row 2 leaves
    // row_ at 2 and sets eof_, so a loop until eof_ visits the last row once.
    if (row_ + 1 < recordCount()) {
        ++row_;
        bof_ = false;
        eof_ = false;
        scrolled();
    } else {
        eof_ = true;
    }
}

void Query::prior()
{
    if (!active_) throw DbError(QStringLiteral("A consulta não está aberta."));
    // Mirror of next(): before the first row only bof_ changes.
    if (row_ > 0) {
        --row_;
        bof_ = false;
        eof_ = false;
        scrolled();
    } else {
        bof_ = true;
    }
}

void Query::moveTo(int row)
{
    if (!active_) throw DbError(QStringLiteral("A consulta não está aberta."));
    const int n = recordCount();
    if (n == 0) return;
    // Out-of-range rows go to the nearest end: of 10 rows, 25 gives 9 and -1 gives 0. If that is
    // the current row, neither the flags change nor is a scroll reported.
    row = std::clamp(row, 0, n - 1);
    if (row == row_) return;
    row_ = row;
    bof_ = false;
    eof_ = false;
    scrolled();
}

// at() throws std::out_of_range, not DbError. A negative index turns into a huge unsigned one and
// is refused the same way.
Field& Query::field(int index) { return fields_.at(static_cast<size_t>(index)); }
const Field& Query::field(int index) const { return fields_.at(static_cast<size_t>(index)); }

// When two columns share a name the first one wins. The pointer is good until close() clears the
// fields.
Field* Query::findField(const QString& name)
{
    for (Field& f : fields_)
        if (f.name_.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

const Field* Query::findField(const QString& name) const
{
    // The cast is sound because the other overload changes nothing; the result is const again for
    // the caller.
    return const_cast<Query*>(this)->findField(name);
}

Field& Query::fieldByName(const QString& name)
{
    if (Field* f = findField(name)) return *f;
    throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const Field& f : fields_) names << f.name_;
    return names;
}

} // namespace db
