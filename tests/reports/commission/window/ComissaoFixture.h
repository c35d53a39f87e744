#pragma once

#include "lookup/C_PesquisaGlobal5.h"
#include "tests/lookup/LookupFixture.h"

#include <functional>
#include <string>
#include <vector>

// The library's database alias on a copy of the generator's data (see LookupFixture),
// with the shared word-search lookup window that start-up would create.
class ComissaoFixture : public LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    }
    void TearDown() override
    {
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        LookupFixture::TearDown();
    }

    double number(const std::string& sql) { return std::stod(scalar(sql)); }
    QString text(const std::string& sql) { return QString::fromStdString(scalar(sql)); }
    void exec(const std::string& sql) { testsupport::exec(session_->conn(), sql); }

    // Runs `steps` on the lookup window once it shows, while `action` waits for it; a
    // window the steps leave open is cancelled (and the test fails). Returns whether
    // the lookup showed.
    bool withLookup(std::function<void(TF_PesquisaGlobal5&)> steps, const std::function<void()>& action)
    {
        bool shown = false;
        QTimer::singleShot(0, F_PesquisaGlobal5, [&] {
            TF_PesquisaGlobal5& w = *F_PesquisaGlobal5;
            if (!w.isVisible()) return;
            shown = true;
            QApplication::setActiveWindow(&w);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the lookup did not become active";
            steps(w);
            if (w.isVisible()) {
                ADD_FAILURE() << "the lookup was left open";
                w.done(2);
            }
        });
        action();
        QApplication::processEvents(); // the timer of an action that opened nothing goes now
        return shown;
    }
};
