#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace db {

// Parses the server's text of a timestamp or date ("2026-12-15 10:20:30[.fff]"). The
// fields give local times; a caller that only needs the date and the clock time (a
// spreadsheet cell) asks for UTC, which spares the time-zone lookup of every value.
QDateTime parseTimestamp(const char* s, int len, Qt::TimeSpec zone = Qt::LocalTime);

class Database;
class Query;
class ResultRows;

// Told when a query opens, closes, moves to another row or goes away; data-aware
// views (grids) follow their query through it.
class QueryObserver {
public:
    enum class Event { Opened, Closed, Scrolled, Destroyed };
    virtual ~QueryObserver() = default;
    virtual void queryEvent(Query& query, Event event) = 0;
};

// One column of an open query, read at the query's current row.
class Field {
public:
    QString name() const { return name_; }
    FieldType type() const { return type_; }
    int index() const { return index_; }
    unsigned typeOid() const { return oid_; }

    bool isNull() const;
    // Text as the layer shows it: numbers with the locale's decimal separator and no
    // trailing zeros, dates as dd/mm/yyyy (with the time when it is not midnight).
    QString asString() const;
    // The server's own text for the value (numbers exact, dates ISO); empty for null.
    QString rawText() const;
    // The same text as the server sent it, without conversion, valid until the query
    // closes; it is followed by a NUL byte. Empty for null.
    QByteArrayView rawBytes() const;
    double asFloat() const;      // null gives 0; text that is not a number throws
    qint64 asInteger() const;    // null gives 0; numbers are rounded half away from zero
    QDateTime asDateTime() const; // null gives an invalid date-time
    QByteArray asBlob() const;
    bool asBoolean() const;
    QVariant asVariant() const;  // typed value; a null QVariant for null
    QString displayText() const { return asString(); }
    // As asString, at any row of the result without moving the query (grids read
    // every visible row this way).
    QString asStringAt(int row) const;
    // As rawBytes, at any row; a null value is a view of no data (isNull()).
    QByteArrayView rawBytesAt(int row) const;

private:
    friend class Query;
    Field(const Query* q, int index, QString name, FieldType type, unsigned oid)
        : q_(q), index_(index), name_(std::move(name)), type_(type), oid_(oid) {}
    const char* cell() const;
    int cellLength() const;
    const char* cellAt(int row) const;
    int cellLengthAt(int row) const;
    QByteArray blobAt(int row) const;

    const Query* q_;
    int index_;
    QString name_;
    FieldType type_;
    unsigned oid_;
};

// A statement held as a list of lines, with named parameters (":NAME"; a name used
// several times takes one value), run on a Database.
class Query {
public:
    explicit Query(Database& db);
    // Runs on the database registered under this name (matched without letter case).
    explicit Query(const QString& databaseName);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Database& database() const { return *db_; }

    // --- statement ---------------------------------------------------------------
    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines);
    void setSql(const QString& text);
    void clearSql();
    void addLine(const QString& line);
    // Replaces one line (the lookup windows edit statements line by line).
    void setLine(int index, const QString& line);
    void insertLine(int index, const QString& line);
    void removeLine(int index);
    QString text() const { return sql_.join(QLatin1Char('\n')); }

    // --- parameters --------------------------------------------------------------
    // The value slot for a parameter name (letter case ignored); created on first use.
    ParamValue& param(const QString& name);
    bool hasParam(const QString& name) const;
    void clearParams();
    // Names of the parameters the current statement uses, in order of first use.
    QStringList paramNames() const;

    // --- session settings ----------------------------------------------------------
    // A server setting this statement runs under (for example jit = off): set just before
    // it and restored to the session's own value just after it, also when it fails; inside
    // the host's transaction as a transaction-local setting. The session is never left
    // changed. Only the library's own statements use this.
    void setSessionSetting(const QString& name, const QString& value);

    // --- running -----------------------------------------------------------------
    void open();     // runs a statement that returns rows
    void execSql();  // runs any statement; rows, if any, are discarded
    void close();
    bool isActive() const { return active_; }
    int rowsAffected() const { return rowsAffected_; }

    // --- navigation --------------------------------------------------------------
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const;
    int recNo() const { return row_; } // 0-based current row
    // Bytes the rows of the open statement take (0 when closed), for measurements.
    std::size_t rowBytes() const;

    // --- fields ------------------------------------------------------------------
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index);
    const Field& field(int index) const;
    Field& fieldByName(const QString& name);          // throws when absent
    Field* findField(const QString& name);             // nullptr when absent
    const Field* findField(const QString& name) const;
    QStringList fieldNames() const;

    // --- hooks -------------------------------------------------------------------
    void setAfterOpen(std::function<void(Query&)> hook) { afterOpen_ = std::move(hook); }
    void setAfterScroll(std::function<void(Query&)> hook) { afterScroll_ = std::move(hook); }
    // Observers are not owned; one that goes away first removes itself.
    void addObserver(QueryObserver* observer);
    void removeObserver(QueryObserver* observer);

    // The PostgreSQL text last sent to the server (for diagnosis and tests).
    QString preparedText() const { return prepared_; }

private:
    friend class Field;
    friend class Database;
    void run(bool wantRows);
    void scrolled();
    void notify(QueryObserver::Event event);
    void detachFromDatabase() { db_ = nullptr; }

    Database* db_;
    QStringList sql_;
    std::map<QString, ParamValue> params_; // keyed by upper-case name
    std::vector<std::pair<std::string, std::string>> settings_;
    bool active_ = false;
    std::unique_ptr<ResultRows> rows_; // the open statement's rows
    std::vector<Field> fields_;
    int row_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    int rowsAffected_ = 0;
    QString prepared_;
    std::function<void(Query&)> afterOpen_;
    std::function<void(Query&)> afterScroll_;
    std::vector<QueryObserver*> observers_;
};

} // namespace db
