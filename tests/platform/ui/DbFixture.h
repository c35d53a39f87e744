#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <optional>

// The library's database alias on a fresh test database holding public.amostra.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto& t = testsupport::database("comissao_schema", {"tests/platform/ui/fixtures/amostra.sql"});
        session_ = std::make_unique<testsupport::Session>(t, db::Dialect::PostgreSQL);
    }
    void TearDown() override
    {
        session_.reset();
    }

    std::unique_ptr<testsupport::Session> session_;
};

// The name of the row of public.amostra with that code, read through the library's
// alias; nothing when there is no such row.
inline std::optional<QString> amostraNome(double codigo)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("select nome from public.amostra where codigo = :codigo"));
    q.param(QStringLiteral("codigo")).setFloat(codigo);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return q.fieldByName(QStringLiteral("nome")).asString();
}
