#pragma once

#include "platform/report/Pipeline.h"

namespace db {
class Query;
}

namespace report {

// A pipeline over an open db::Query. The query's own after-scroll hook runs as the
// engine moves, so a detail query that follows it is re-opened for every row.
class QueryPipeline : public Pipeline {
public:
    explicit QueryPipeline(db::Query& query) : query_(query) {}

    db::Query& query() const { return query_; }

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override;
    bool isEmpty() const override;
    int fieldIndex(const QString& name) const override;
    using Pipeline::number;
    using Pipeline::text;
    using Pipeline::value;
    QVariant value(int field) const override;
    QString text(int field) const override;
    double number(int field) const override;

private:
    db::Query& query_;
};

} // namespace report
