#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <QString>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>

// The library's alias on a fresh connection of the test's own, for tests that export
// real query rows.
class ExportDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn_ = testsupport::connect(testsupport::database("comissao_schema"));
        database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"), db::Dialect::PostgreSQL);
        database_->setHandle(conn_);
    }
    void TearDown() override
    {
        database_.reset();
        if (conn_) PQfinish(conn_);
    }
    std::unique_ptr<db::Query> open(const QString& sql)
    {
        auto q = std::make_unique<db::Query>(*database_);
        q->setSql(sql);
        q->open();
        return q;
    }
    static QString work(const QString& name)
    {
        return QString::fromStdString(testsupport::workDir()) + QLatin1Char('/') + name;
    }

    PGconn* conn_ = nullptr;
    std::unique_ptr<db::Database> database_;
};
