// The windows as a desktop user sees them, under a real X server with a window manager
// (run-under-x): each window opened through the library, grabbed from the screen with
// its frame, checked by program, and kept as a PNG in build/gui-shots.
#include "data/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "forms/U_Preview.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Progress.h"
#include "plugin/Biblioteca.h"
#include "reports/commission/U_RFaturamentoLiquidoComissaoMotorista.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WindowChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

namespace {

using plugin::Biblioteca;

// The window's rectangle on the screen with its frame. Qt keeps the frame's margins it read
// once; read before the window manager framed the window they can stay wrong (a 1x1 frame at
// the window's corner was seen under load): then the window without its frame.
QRect shownFrame(QWidget* w)
{
    const QRect frame = w->frameGeometry();
    return frame.contains(w->geometry()) ? frame : w->geometry();
}

// The window with its frame as the screen shows it, kept as name.png.
QImage shoot(QWidget* w, const QString& name)
{
    // The window manager frames the window and the window paints: wait for both (a busy
    // machine, or a sanitizer build, takes its time), then grab. The frame is read afresh on
    // every try. A window seen without a frame after 5 s is grabbed as it is.
    QElapsedTimer waited;
    waited.start();
    QRect frame;
    QImage img;
    QImage before;
    const bool ready = QTest::qWaitFor([&] {
        frame = shownFrame(w);
        const bool framed = frame != w->geometry() || waited.elapsed() > 5000;
        if (!w->isVisible() || !framed) {
            before = QImage();
            return false;
        }
        img = w->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
        if (img.size() != frame.size()) return false;
        // Painted and settled: the same picture twice in a row, with more than the ground's
        // colour inside the frame.
        const bool settled = img == before;
        before = img;
        if (!settled) return false;
        const QRect client = QRect(w->geometry().topLeft() - frame.topLeft(), w->size()).intersected(img.rect());
        std::set<QRgb> colours;
        for (int y = client.top(); y <= client.bottom() && colours.size() < 4; y += 4)
            for (int x = client.left(); x <= client.right() && colours.size() < 4; x += 4) colours.insert(img.pixel(x, y));
        return colours.size() >= 4;
    }, 30000);
    EXPECT_TRUE(ready) << name.toStdString() << ": the window was not framed and painted within 30 s; frame "
                       << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << ", window "
                       << w->geometry().x() << "," << w->geometry().y() << " " << w->width() << "x" << w->height()
                       << (w->isVisible() ? "" : ", hidden") << ", grab " << img.width() << "x" << img.height();
    EXPECT_EQ(img.size(), frame.size()) << name.toStdString() << ": the grab missed the window";
    QDir().mkpath(QStringLiteral(COMISSAO_GUI_SHOTS));
    img.save(QStringLiteral(COMISSAO_GUI_SHOTS "/") + name + QStringLiteral(".png"));
    return img;
}

// A child's rectangle in the coordinates of its window's screenshot.
QRect inShot(QWidget* window, QWidget* child)
{
    const QPoint offset = window->geometry().topLeft() - shownFrame(window).topLeft();
    return QRect(child->mapTo(window, QPoint(0, 0)) + offset, child->size());
}

// The window manager offers neither maximise nor resize.
void expectNoResizeOffered(QWidget* w)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()),
                                      QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    ASSERT_TRUE(p.waitForFinished(5000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("MAXIMIZE"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("_NET_WM_ACTION_RESIZE"))) << out.toStdString();
}

// Each toolbar caption is whole on the screen: ink of the caption inside the button, none
// on its last row (a clipped caption is cut there).
void expectCaptionsWholeOnScreen(QWidget* window, const QImage& shot)
{
    for (QToolButton* b : window->findChildren<QToolButton*>()) {
        if (!b->isVisible() || b->text().isEmpty() || b->toolButtonStyle() != Qt::ToolButtonTextUnderIcon) continue;
        const QRect r = inShot(window, b).intersected(shot.rect());
        const auto caption = [&](int x, int y) {
            const QColor c = shot.pixelColor(x, y);
            return c.blue() > c.red() + 40 && c.blue() > c.green() + 40; // the navy caption
        };
        int ink = 0, bottomInk = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (caption(x, y)) {
                    ++ink;
                    if (y == r.bottom()) ++bottomInk;
                }
        EXPECT_GT(ink, 10) << b->objectName().toStdString() << ": no caption seen";
        EXPECT_EQ(bottomInk, 0) << b->objectName().toStdString() << ": caption cut at the bottom";
    }
}

// Every label, radio button and check box reads at 4.5:1 or better: the colour farthest
// from the ground (the most frequent colour) against the ground.
void expectReadableOnScreen(QWidget* window, const QImage& shot)
{
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const bool texty = qobject_cast<QLabel*>(c) || qobject_cast<QRadioButton*>(c) || qobject_cast<QCheckBox*>(c);
        if (!texty || !c->isVisible()) continue;
        const QString text = qobject_cast<QLabel*>(c) ? qobject_cast<QLabel*>(c)->text()
                                                       : qobject_cast<QAbstractButton*>(c)->text();
        if (text.trimmed().isEmpty()) continue;
        const QRect r = inShot(window, c).intersected(shot.rect());
        std::map<QRgb, int> count;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) ++count[shot.pixel(x, y)];
        if (count.empty()) continue;
        QRgb ground = count.begin()->first;
        for (const auto& [rgb, n] : count)
            if (n > count[ground]) ground = rgb;
        double best = 1;
        for (const auto& [rgb, n] : count) best = std::max(best, ui::contrastRatio(QColor(rgb), QColor(ground)));
        EXPECT_GE(best, 4.5) << c->metaObject()->className() << " " << c->objectName().toStdString() << " \""
                             << text.toStdString() << "\"";
    }
}

// Runs `steps` on the modal window that `open` shows, then closes it.
template <typename Open>
void whileModal(Open open, const std::function<void(QWidget*)>& steps)
{
    bool seen = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || seen) return;
        seen = true;
        watch.stop();
        steps(m);
        m->close();
    });
    watch.start();
    open();
    EXPECT_TRUE(seen) << "no modal window showed";
}

class Gui : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host_ = testsupport::connect(testsupport::database());
        Biblioteca::instancia().iniciar();
        Biblioteca::instancia().DBSync(host_);
    }
    static void TearDownTestSuite()
    {
        Biblioteca::instancia().descarregar();
        PQfinish(host_);
    }
    static PGconn* host_;
};
PGconn* Gui::host_ = nullptr;

TEST_F(Gui, TheCommissionWindow)
{
    Biblioteca::instancia().abrirRelatorio(false);
    QWidget* w = F_RFaturamentoLiquidoComissaoMotorista;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QImage shot = shoot(w, QStringLiteral("comissao"));
    expectCaptionsWholeOnScreen(w, shot);
    expectReadableOnScreen(w, shot);
    expectNoResizeOffered(w);
    w->close();
}

TEST_F(Gui, TheLookup)
{
    whileModal([] {
        F_PesquisaGlobal5->Open(QStringLiteral("SELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Razão Social\" "
                                               "FROM KORVA_VEN.ENTIDADE E"),
                                1, 2, 3, pgWordSearch, {});
    }, [](QWidget* m) {
        auto* w = qobject_cast<TF_PesquisaGlobal5*>(m);
        ASSERT_NE(w, nullptr);
        const QImage shot = shoot(w, QStringLiteral("pesquisa"));
        expectCaptionsWholeOnScreen(w, shot);
        expectReadableOnScreen(w, shot);
        expectNoResizeOffered(w);
        // No empty grid area: the columns reach the grid's right edge.
        QHeaderView* h = w->DBGrid1->horizontalHeader();
        const int last = h->count() - 1;
        EXPECT_EQ(h->sectionViewportPosition(last) + h->sectionSize(last), w->DBGrid1->viewport()->width());
    });
}

TEST_F(Gui, TheErrorWindow)
{
    whileModal([] { ui::guard([] { throw std::runtime_error("Mensagem de teste da janela de erro."); }); },
               [](QWidget* m) {
                   EXPECT_EQ(m, static_cast<QWidget*>(F_Erro));
                   const QImage shot = shoot(m, QStringLiteral("erro"));
                   expectCaptionsWholeOnScreen(m, shot);
               });
}

TEST_F(Gui, ThePreviewAtItsDefaultZoom)
{
    report::MemoryPipeline data{{QStringLiteral("N")}, {}};
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 60; ++i) rows.push_back({QStringLiteral("Linha %1 CNH: 27778925500 Data Saída Chegada").arg(i)});
    data.setRows(rows);
    report::Report r;
    r.pipeline = &data;
    r.detail.define(4, {{report::Field(QStringLiteral("N")), {}, report::Arial(7), report::Align::Left, 10, 0, 120}});
    TF_Preview preview;
    whileModal([&] { preview.Execute(&r); }, [&](QWidget* m) {
        shoot(m, QStringLiteral("visualizacao"));
        QComboBox* zoom = preview.zoomChooser;
        QStyleOptionComboBox opt;
        opt.initFrom(zoom);
        const QRect text = zoom->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, zoom);
        for (int i = 0; i < zoom->count(); ++i)
            EXPECT_GE(text.width(), zoom->fontMetrics().horizontalAdvance(zoom->itemText(i))) << zoom->itemText(i).toStdString();
    });
}

// A long report: the progress window over the report window, then the preview painted
// with page 1 while the other pages are still being laid out.
TEST_F(Gui, TheProgressWindowAndThePreviewWhilePagesArrive)
{
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Relatório"));
    janela.resize(500, 300);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    {
        ui::Progress progress(&janela);
        QElapsedTimer clock;
        clock.start();
        for (int page = 1; clock.elapsed() < 1500; ++page) {
            QTest::qSleep(20);
            progress.layingOut(page);
        }
        ASSERT_NE(progress.dialog(), nullptr);
        EXPECT_TRUE(progress.dialog()->isVisible());
        const QImage shot = shoot(progress.dialog(), QStringLiteral("progresso"));
        EXPECT_TRUE(progress.text().startsWith(QStringLiteral("Montando a página ")));
        expectReadableOnScreen(progress.dialog(), shot);

        // Then the pages printed: the longest text a year's report shows, whole on the screen.
        for (int page = 2040; page <= 2048; ++page) {
            QTest::qSleep(20);
            progress.printing(page, 2049);
        }
        const QString printing = progress.text();
        EXPECT_EQ(printing, QStringLiteral("Imprimindo a página 2048 de 2049..."));
        const QImage printingShot = shoot(progress.dialog(), QStringLiteral("progresso-imprimindo"));
        expectReadableOnScreen(progress.dialog(), printingShot);
        bool labelSeen = false;
        for (QLabel* label : progress.dialog()->findChildren<QLabel*>()) {
            if (label->text() != printing) continue;
            labelSeen = true;
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(printing))
                << "the text is cut";
            EXPECT_TRUE(progress.dialog()->rect().contains(QRect(label->mapTo(progress.dialog(), QPoint(0, 0)), label->size())));
        }
        EXPECT_TRUE(labelSeen) << "no label shows " << printing.toStdString();
        expectNoResizeOffered(progress.dialog());
        // While pages are printed their count is known: the bar shows the share done.
        auto* bar = progress.dialog()->findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->maximum(), 2049);
        EXPECT_EQ(bar->value(), 2047);
    }

    report::MemoryPipeline data{{QStringLiteral("N")}, {}};
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 40000; ++i) rows.push_back({QStringLiteral("Linha %1 CNH: 27778925500 Data Saída Chegada").arg(i)});
    data.setRows(rows);
    report::Report r;
    r.pipeline = &data;
    r.pageHeader.define(8, {{report::System(report::SystemValue::PageSetDesc), {}, report::Arial(9), report::Align::Left, 10, 0, 80}});
    r.detail.define(4, {{report::Field(QStringLiteral("N")), {}, report::Arial(7), report::Align::Left, 10, 0, 120}});
    TF_Preview preview;
    whileModal([&] { preview.Execute(&r); }, [&](QWidget* m) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview.ppViewer1->paintCount(1) > 0; }, 10000));
        // The progress window lets events run while page 1 is laid out, so this check may run
        // between page 1's first paint and the status the viewer sets once the wait returns.
        // (Generous: the sanitizer build on a busy machine once took longer than 5 s.)
        (void)QTest::qWaitFor([&] { return preview.L_Status->text() != QStringLiteral("..."); }, 30000);
        const QString status = preview.L_Status->text();
        const QImage shot = shoot(m, QStringLiteral("visualizacao-crescendo"));
        // The page is painted: paper and text in the middle of the viewer, not black.
        const QRect viewer = inShot(m, preview.ppViewer1->viewport());
        int light = 0;
        for (int x = viewer.left() + viewer.width() / 4; x < viewer.right() - viewer.width() / 4; ++x)
            if (qGray(shot.pixel(x, viewer.top() + 60)) > 200) ++light;
        EXPECT_GT(light, viewer.width() / 4) << "page 1 painted";
        EXPECT_TRUE(status.startsWith(QStringLiteral("Página 1 de "))) << status.toStdString();
        std::cerr << "status when page 1 was painted: " << status.toStdString() << ", pages laid out: "
                  << preview.ppViewer1->pagesDoneAtFirstPaint() << "\n";
    });
}

// A report opened, modal or modeless, when the server has closed the host's connection:
// the user is shown the failure in the default box (the error window needs the server),
// in Portuguese, with libpq's words as the detail.
TEST_F(Gui, AReportOpenedAgainstAStoppedServerShowsTheError)
{
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        PGconn* other = testsupport::connect(testsupport::database());
        Biblioteca::instancia().DBSync(other);
        const std::string pid = std::to_string(PQbackendPID(other));
        testsupport::exec(host_, "select pg_terminate_backend(" + pid + ")");
        QString text;
        whileModal([&] {
            try {
                Biblioteca::instancia().abrirRelatorio(modal);
                ADD_FAILURE() << "the report opened without its server";
            } catch (...) {
                plugin::mostraFalhaAtual();
            }
        }, [&](QWidget* m) {
            shoot(m, modal ? QStringLiteral("servidor-parado") : QStringLiteral("servidor-parado-sem-modal"));
            auto* box = qobject_cast<QMessageBox*>(m);
            ASSERT_NE(box, nullptr) << m->metaObject()->className();
            text = box->text();
        });
        EXPECT_TRUE(text.startsWith(QStringLiteral("Sem conexão com o banco de dados."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Detalhe: "))) << text.toStdString();
        Biblioteca::instancia().DBSync(host_);
        PQfinish(other);
    }
}

} // namespace
