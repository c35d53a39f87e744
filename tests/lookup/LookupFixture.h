#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The library's database alias, in the Oracle dialect, on a copy of the generator's data
// with public.pesquisa added.
class LookupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto& t = testsupport::database("comissao_template", {"tests/lookup/fixtures/pesquisa.sql"});
        session_ = std::make_unique<testsupport::Session>(t);
        previousHandler_ = ui::setErrorHandler([this](const std::exception& e) { errors.push_back(e.what()); });
    }
    void TearDown() override
    {
        ui::setErrorHandler(previousHandler_);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a wait cursor was left on";
        session_.reset();
    }

    // One value from the server, as text.
    std::string scalar(const std::string& sql)
    {
        PGresult* r = PQexec(session_->conn(), sql.c_str());
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
        std::string v = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return v;
    }

    // Runs `steps` once the modal window shows and is active, while `open` waits for
    // it; a window the steps leave open is cancelled (and the test fails).
    template <typename Open>
    auto whileShown(QDialog& window, std::function<void()> steps, Open open)
    {
        bool ran = false;
        QTimer::singleShot(0, &window, [&] {
            ran = true;
            QApplication::setActiveWindow(&window);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "the lookup did not become active";
            steps();
            if (window.isVisible()) {
                ADD_FAILURE() << "the lookup was left open";
                window.done(2);
            }
        });
        auto result = open();
        EXPECT_TRUE(ran) << "the lookup never showed";
        return result;
    }

    std::unique_ptr<testsupport::Session> session_;
    std::vector<std::string> errors;

private:
    ui::ErrorHandler previousHandler_;
};

// Clicks a column title of a grid.
inline void clickTitle(QTableView* grid, int section)
{
    QHeaderView* h = grid->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
}

// The texts of one column of a grid, top to bottom.
inline QStringList gridColumn(const QTableView* grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, c).data().toString();
    return out;
}

// Counts the openings and row moves of a query.
class OpenCounter : public db::QueryObserver {
public:
    explicit OpenCounter(db::Query& q) : query_(q) { q.addObserver(this); }
    ~OpenCounter() override { query_.removeObserver(this); }
    void queryEvent(db::Query&, Event e) override
    {
        if (e == Event::Opened) ++opened;
        if (e == Event::Scrolled) ++scrolled;
    }
    int opened = 0;
    int scrolled = 0;

private:
    db::Query& query_;
};
