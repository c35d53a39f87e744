/*
 * Keeps named connections in a process-wide registry and manages the libpq handle behind each. A
 * handle is either opened here from the parameter lines, with the connect hooks around it, or
 * adopted; adopted_ decides whether close() ends it or merely forgets it. Queries attach
 * themselves to their database, so that close() can close their answers before the handle goes and
 * the destructor can cut their link.
 */
#include "platform/db/Database.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstring>

namespace db {

namespace {

std::vector<Database*>& registry()
{
    static std::vector<Database*> all;
    return all;
}

QString lineName(const QString& line)
{
    // The name ends at the first '=': "PASSWORD=a=b" gives "PASSWORD". A line without '=' is a
    // name as a whole.
    const int eq = line.indexOf(QLatin1Char('='));
    return (eq < 0 ? line : line.left(eq)).trimmed();
}

} // namespace

Database::Database(const QString& name, Dialect dialect) : name_(name), dialect_(dialect)
{
    // Checked before registering: a constructor that throws gets no destructor call, so an entry
    // made earlier would stay in the registry as a dangling pointer.
    if (find(name))
        throw DbError(QStringLiteral("Já existe um banco de dados com o nome %1.").arg(name));
    registry().push_back(this);
}

Database::~Database()
{
    // Closing queries notifies their observers, which may throw; an exception leaving a destructor
    // would end the program.
    try {
        close();
    } catch (...) {
    }
    // A query may outlive its database, so it is told to let go; its destructor and run() test for
    // a missing database.
    for (Query* q : queries_) q->detachFromDatabase();
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Database* Database::find(const QString& name)
{
    for (Database* d : registry())
        if (d->name_.compare(name, Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

Database& Database::byName(const QString& name)
{
    if (Database* d = find(name)) return *d;
    throw DbError(QStringLiteral("Banco de dados desconhecido: %1").arg(name));
}

void Database::setParams(const QStringList& lines)
{
    if (connected())
        throw DbError(QStringLiteral("Não é possível alterar os parâmetros de uma conexão aberta."));
    params_ = lines;
}

QString Database::param(const QString& name) const
{
    for (const QString& line : params_) {
        if (lineName(line).compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            const int eq = line.indexOf(QLatin1Char('='));
            // Cut at the first '=' and not trimmed, so a value may itself hold '=' or blanks:
            // "PASSWORD=a=b" gives "a=b".
            return eq < 0 ? QString() : line.mid(eq + 1);
        }
    }
    return {};
}

bool Database::hasParam(const QString& name) const
{
    return std::any_of(params_.begin(), params_.end(), [&](const QString& line) {
        return lineName(line).compare(name.trimmed(), Qt::CaseInsensitive) == 0;
    });
}

void Database::setHandle(PGconn* handle)
{
    // Nothing to do for a handle already adopted, or for nullptr while disconnected; in both cases
    // open queries stay open.
    if (handle == conn_ && (handle == nullptr || adopted_)) return;
    if (handle && PQstatus(handle) != CONNECTION_OK)
        throw DbError(QStringLiteral("A conexão recebida não está aberta: %1")
                          .arg(QString::fromUtf8(PQerrorMessage(handle)).trimmed()));
    if (handle) {
        // Texts travel as UTF-8 both ways (statements, parameters, the cells read); a
        // connection set to another client encoding would turn every accented letter into
        // a replacement character. It is refused, naming what it uses.
        const char* encoding = pg_encoding_to_char(PQclientEncoding(handle));
        if (!encoding || std::strcmp(encoding, "UTF8") != 0)
            throw DbError(QStringLiteral("A conexão recebida usa a codificação de caracteres %1; o relatório só "
                                         "trabalha com UTF8. Configure a conexão do ERP com client_encoding "
                                         "UTF8 e tente novamente.")
                              .arg(QString::fromUtf8(encoding ? encoding : "desconhecida")));
    }
    // Runs after the checks above, so that a refused handle leaves the present connection and its
    // queries as they were.
    close();
    if (handle) {
        conn_ = handle;
        adopted_ = true;
    }
}

std::vector<std::pair<std::string, std::string>> Database::connectionKeywords(const QStringList& params)
{
    std::vector<std::pair<std::string, std::string>> kw;
    auto value = [&](const char* name) -> QString {
        for (const QString& line : params) {
            if (lineName(line).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                const int eq = line.indexOf(QLatin1Char('='));
                return eq < 0 ? QString() : line.mid(eq + 1);
            }
        }
        return {};
    };
    // SERVER NAME holds a database name, a libpq connection string or a URI.
    const QString server = value("SERVER NAME");
    // Goes first because libpq expands a connection string found here in place and lets later
    // keywords win: the user, password, encoding and keepalives below override those in the
    // string.
    if (!server.isEmpty()) kw.emplace_back("dbname", server.toStdString());
    const QString user = value("USER NAME");
    if (!user.isEmpty()) kw.emplace_back("user", user.toStdString());
    const QString password = value("PASSWORD");
    if (!password.isEmpty()) kw.emplace_back("password", password.toStdString());
    kw.emplace_back("client_encoding", "UTF8");
    kw.emplace_back("application_name", "comissao");
    // TCP keepalives: a server or network that vanishes ends a wait with an error instead
    // of leaving it forever.
    kw.emplace_back("keepalives", "1");
    // After 60 s of silence the peer is probed every 10 s; 6 unanswered probes end the connection,
    // so about 60 + 6 * 10 = 120 s in all.
    kw.emplace_back("keepalives_idle", "60");
    kw.emplace_back("keepalives_interval", "10");
    kw.emplace_back("keepalives_count", "6");
    return kw;
}

void Database::open()
{
    if (conn_) return;
    // The hook comes before the parameters are read and while still disconnected, so it may change
    // them with setParams().
    if (beforeConnect_) beforeConnect_(*this);
    // Must live until the connect call returns: the two arrays below hold pointers into its
    // strings.
    const auto kw = connectionKeywords(params_);
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (const auto& [k, v] : kw) {
        keys.push_back(k.c_str());
        values.push_back(v.c_str());
    }
    // libpq finds the end of both arrays by a null entry.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 asks libpq to expand a connection string or URI given as dbname.
    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        const QString msg = c ? QString::fromUtf8(PQerrorMessage(c)).trimmed()
                              : QStringLiteral("sem memória para a conexão");
        // A failed attempt still returns an object that must be freed; its message is copied out
        // first.
        if (c) PQfinish(c);
        throw DbError(msg);
    }
    // Set before the hook runs, so that a hook calling connection() gets this handle instead of
    // opening another.
    conn_ = c;
    adopted_ = false;
    if (afterConnect_) afterConnect_(*this);
}

void Database::closeDataSets()
{
    // Closing a query does not detach it: copy, since hooks may open others.
    const auto open = queries_;
    for (Query* q : open) q->close();
}

void Database::close()
{
    closeDataSets();
    if (conn_ && !adopted_) PQfinish(conn_);
    conn_ = nullptr;
    adopted_ = false;
}

PGconn* Database::connection()
{
    if (!conn_) open();
    return conn_;
}

std::unique_ptr<Database> Database::sibling(const QString& name) const
{
    if (param(QStringLiteral("SERVER NAME")).trimmed().isEmpty()) return nullptr;
    auto other = std::make_unique<Database>(name, dialect_);
    other->setParams(params_);
    other->setBeforeConnect(beforeConnect_);
    // A statement beside the one the user waits for: it leaves the server's parallel
    // workers (and the cores they would take) to that one. A server that refuses the
    // setting runs it as it would anyway.
    other->setAfterConnect([hook = afterConnect_](Database& d) {
        if (hook) hook(d);
        PQclear(PQexec(d.connection(), "SET max_parallel_workers_per_gather = 0"));
    });
    return other;
}

// Anything but idle counts: an open block, a failed one, a command still in progress, or a broken
// connection whose state libpq cannot tell.
bool Database::inTransaction() const { return conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE; }

void Database::attach(Query* q) { queries_.push_back(q); }

void Database::detach(Query* q)
{
    queries_.erase(std::remove(queries_.begin(), queries_.end(), q), queries_.end());
}

} // namespace db
