#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

typedef struct pg_conn PGconn;

namespace db {

class Query;

// How the statements handed to a database are written.
enum class Dialect {
    Oracle,     // the ERP's dialect: translated for PostgreSQL when prepared
    PostgreSQL  // already PostgreSQL text; only the :NAME parameters are rewritten
};

// A database connection registered under a name (matched without letter case).
// It either adopts a connection handle that belongs to somebody else (never closed
// here) or opens one of its own from its name=value parameter list.
class Database {
public:
    explicit Database(const QString& name, Dialect dialect = Dialect::Oracle);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The database registered under this name, or nullptr.
    static Database* find(const QString& name);
    // As find, but throws DbError when there is none.
    static Database& byName(const QString& name);

    QString name() const { return name_; }
    Dialect dialect() const { return dialect_; }
    void setDialect(Dialect d) { dialect_ = d; }

    // Parameter list: "NAME=value" lines. May change only while disconnected.
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines);
    // Value of the first line whose name matches without letter case; empty when absent.
    QString param(const QString& name) const;
    bool hasParam(const QString& name) const;

    // Adopts a handle (never closed by this object); nullptr drops the adopted one.
    // Giving a handle while an own connection is open closes that connection first.
    // A handle whose connection is not open is refused with DbError (and nothing changes).
    void setHandle(PGconn* handle);
    PGconn* handle() const { return conn_; }
    bool isAdopted() const { return conn_ != nullptr && adopted_; }

    bool connected() const { return conn_ != nullptr; }
    // Opens an own connection from the parameter list when not connected, then runs
    // the after-connect hook. Throws DbError when the server cannot be reached.
    void open();
    // Closes every open query on this database, then ends an own connection or drops
    // an adopted handle.
    void close();
    // Closes every open query on this database, leaving the connection as it is.
    void closeDataSets();

    // Runs before this object opens a connection of its own; may throw to refuse it.
    void setBeforeConnect(std::function<void(Database&)> hook) { beforeConnect_ = std::move(hook); }
    // Runs after this object has opened a connection of its own (never for adopted handles).
    void setAfterConnect(std::function<void(Database&)> hook) { afterConnect_ = std::move(hook); }

    // The live connection, opening an own one when needed.
    PGconn* connection();

    // A connection of the library's own beside this one, for a statement that runs while
    // this one is busy: the same parameter list, dialect and connect hooks, registered
    // under the name given and not yet connected. Its statements run without parallel
    // workers: the server's cores go to the statement the user waits for. nullptr when
    // the parameter list names no server (no installation settings).
    std::unique_ptr<Database> sibling(const QString& name) const;
    // Whether the connection is inside a transaction block: another session would not
    // see its uncommitted changes.
    bool inTransaction() const;

    // Builds the libpq keywords from the parameter list (exposed for tests).
    static std::vector<std::pair<std::string, std::string>> connectionKeywords(const QStringList& params);

private:
    friend class Query;
    void attach(Query* q);
    void detach(Query* q);

    QString name_;
    Dialect dialect_;
    QStringList params_;
    PGconn* conn_ = nullptr;
    bool adopted_ = false;
    std::function<void(Database&)> beforeConnect_;
    std::function<void(Database&)> afterConnect_;
    std::vector<Query*> queries_;
};

} // namespace db
