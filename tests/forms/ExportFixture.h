/*
 * Gives a test its own session on the comissao_schema test database, open queries on that session
 * and file paths in the work directory. SetUp creates the session and TearDown drops it.
 */
#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/support/Session.h"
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
        session_ = std::make_unique<testsupport::Session>(
            testsupport::database("comissao_schema"), db::Dialect::PostgreSQL);
    }
    void TearDown() override
    {
        session_.reset();
    }
    // The query comes back already open and uses the session's database, so it must be gone before
    // TearDown.
    std::unique_ptr<db::Query> open(const QString& sql)
    {
        auto q = std::make_unique<db::Query>(session_->database());
        q->setSql(sql);
        q->open();
        return q;
    }
    static QString work(const QString& name)
    {
        return QString::fromStdString(testsupport::workDir()) + QLatin1Char('/') + name;
    }

    std::unique_ptr<testsupport::Session> session_;
};
