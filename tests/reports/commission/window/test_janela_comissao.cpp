// The commission report window driven as a user would: filters, checks, lookups and
// the enabling rules, on the server with the generator's data.
#include "forms/C_NumEdit.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "reports/commission/ConferenciaFiltros.h"
#include "reports/commission/PesquisasComissao.h"
#include "reports/commission/RelatorioComissao.h"
#include "reports/commission/U_RFaturamentoLiquidoComissaoMotorista.h"
#include "tests/reports/commission/window/ComissaoFixture.h"
#include "tests/support/Widgets.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

using namespace comissao;

// Each test works on one visible report window. Codes are mostly typed through leave(), whose Tab
// triggers the field's check, and the outcome is read from the label, the recorded messages, the
// error list and escolhas(), which gathers what the print command would use. Lookups run inside
// withLookup(), which acts on the shared lookup window while the click or key that opened it is
// still waiting. A closed lookup has taken the activation, so reactivate() comes before further
// typing or focus checks.
const QString kTodos = QStringLiteral("<Todos>");
const QString kTodas = QStringLiteral("<Todas>");
// The description of assessment 9, which the tests below use as the accepted one.
const QString kMarco = QStringLiteral("01/03/2024 à 31/03/2024");

class JanelaComissao : public ComissaoFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it provides the connection and the lookup window.
        // The current company is set before the window shows, since showing is what selects it.
        ComissaoFixture::SetUp();
        exec("call korva.pkg_korva__set_empresa(1)");
        w = std::make_unique<TF_RFaturamentoLiquidoComissaoMotorista>();
        // If the window does not become active, the failure is fatal and the test body is not run.
        // Key and focus checks would mean nothing then.
        ASSERT_NO_FATAL_FAILURE(testsupport::showActive(*w));
    }
    void TearDown() override
    {
        // The window goes before the connection and the lookup window that it uses.
        w.reset();
        ComissaoFixture::TearDown();
    }

    // Types a code into a field and leaves it with Tab.
    void leave(TNumEdit* field, const QString& code)
    {
        field->setFocus();
        // Selecting everything makes the typed code replace the old one instead of being added to
        // it.
        field->selectAll();
        QTest::keyClicks(field, code);
        // Tab moves the focus on, which runs the field's check. A refused code brings the focus
        // back.
        QTest::keyClick(field, Qt::Key_Tab);
    }
    void period(const QString& inicio, const QString& fim)
    {
        // An empty text parses to a null date, which empties the field. The tests use this for
        // incomplete periods.
        w->edtDataInicial->setDate(QDate::fromString(inicio, QStringLiteral("dd/MM/yyyy")));
        w->edtDataFinal->setDate(QDate::fromString(fim, QStringLiteral("dd/MM/yyyy")));
    }
    // Selects by company code and not by position in the list: 12 is the fifth row.
    void company(double code) { w->cmbEmpresa->setKeyValue(code); }
    // Gives the report window back the activation a closed lookup took.
    void reactivate() { ASSERT_NO_FATAL_FAILURE(testsupport::showActive(*w)); }

    // Keeps only the texts, in the order shown. A test that cares about kind or buttons reads the
    // recorder itself.
    QStringList texts() const
    {
        QStringList out;
        for (const ui::Message& m : messages.messages()) out << m.text;
        return out;
    }
    QString clientName(const std::string& code)
    {
        return text("select nome from korva_ven.entidade where codigo_entidade = " + code);
    }

    // Created with the fixture, so it is already in place when SetUp() builds and shows the
    // window.
    ui::MessageRecorder messages;
    std::unique_ptr<TF_RFaturamentoLiquidoComissaoMotorista> w;
};

TEST_F(JanelaComissao, ShowingSelectsTheCurrentCompanyOverDefaultFilters)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Relatório de Faturamento Liquido para Comissão"));
    // All companies plus 1, 2, 3 and 12.
    ASSERT_EQ(w->cmbEmpresa->count(), 5);
    EXPECT_EQ(w->cmbEmpresa->itemText(0), QStringLiteral("( 00) < Todas >"));
    EXPECT_EQ(w->cmbEmpresa->currentText(),
              QStringLiteral("( 01) ") + text("select razao_social from korva_fis.empresa where codigo_empresa = 1"));
    EXPECT_EQ(w->empresa(), 1);

    EXPECT_TRUE(w->edtDataInicial->isEmpty());
    EXPECT_TRUE(w->edtDataFinal->isEmpty());
    for (TNumEdit* f : {w->edtCliente, w->edtViagem, w->edtCTe, w->EdtApuracao, w->edtMotorista, w->edtVeiculo})
        EXPECT_EQ(f->Value(), 0) << f->objectName().toStdString();
    for (QLabel* l : {w->lblCliente, w->txtViagem, w->txtCTe, w->lblMotorista, w->txtVeiculo})
        EXPECT_EQ(l->text(), kTodos) << l->objectName().toStdString();
    // The assessment label is checked apart from the others because its default is the feminine
    // form.
    EXPECT_EQ(w->lblApuracao->text(), kTodas);
    // The assessment is open only while the bonus box is ticked, and that box starts unticked.
    EXPECT_FALSE(w->EdtApuracao->isEnabled());
    EXPECT_FALSE(w->BtnApuracao->isEnabled());
    EXPECT_TRUE(w->edtCliente->isEnabled());
    EXPECT_EQ(w->rdgFiltroCTE->itemIndex(), 0);
    EXPECT_EQ(w->rdgFiltroData->itemIndex(), 0);
    EXPECT_EQ(w->rdgTipoRelatorio->itemIndex(), 0);
    EXPECT_EQ(w->rdgFiltroData->button(2)->text(), QStringLiteral("Prestação Serviço"));
    EXPECT_FALSE(w->ckbImprimirBonus->isChecked());
    EXPECT_FALSE(w->ckbImprimirMotoristaPagina->isChecked());
    EXPECT_TRUE(w->ckbImprimirMotoristaPagina->isEnabled());

    // A current company missing from the list: the combo is blank but keeps the code.
    w->hide();
    // The false makes the setting last for the session and not just for the transaction. The
    // window was hidden first because it reads the current company when it shows.
    exec("select set_config('korva.empresa', '99', false)");
    ASSERT_NO_FATAL_FAILURE(reactivate());
    EXPECT_EQ(w->cmbEmpresa->currentIndex(), -1);
    EXPECT_EQ(w->cmbEmpresa->currentText(), QString());
    EXPECT_EQ(w->empresa(), 99);
    // The print command gets 99 as well, so a blank combo does not mean all companies.
    EXPECT_EQ(w->escolhas().filtros.empresa, 99);

    // The list follows its query; the chosen code stays when it closes.
    company(12);
    // Closing the query empties the list but not the chosen code. Reopening it finds row 12 again
    // by that code.
    w->qryEmpresa->close();
    EXPECT_EQ(w->cmbEmpresa->count(), 0);
    EXPECT_EQ(w->empresa(), 12);
    w->qryEmpresa->open();
    EXPECT_EQ(w->cmbEmpresa->currentText().left(6), QStringLiteral("( 12) "));
    EXPECT_TRUE(errors.empty());
}

TEST_F(JanelaComissao, TabOrder)
{
    // Each stop: the focused control, or the choice it belongs to.
    auto stop = [&]() -> QWidget* {
        QWidget* f = QApplication::focusWidget();
        // Inside a choice the focus sits on one of its radio buttons, so the button is traded for
        // the group that contains it.
        for (QWidget* group : {static_cast<QWidget*>(w->rdgFiltroCTE), static_cast<QWidget*>(w->rdgFiltroData),
                               static_cast<QWidget*>(w->rdgTipoRelatorio)})
            if (group->isAncestorOf(f)) return group;
        return f;
    };
    // The driver field comes before the vehicle field, and the assessment field is missing because
    // it is disabled at this point.
    const std::vector<QWidget*> expected{w->cmbEmpresa,    w->edtDataInicial,   w->edtDataFinal,  w->edtCliente,
                                         w->edtViagem,     w->edtCTe,           w->edtMotorista,  w->edtVeiculo,
                                         w->rdgFiltroCTE,  w->rdgFiltroData,    w->rdgTipoRelatorio,
                                         w->ckbImprimirBonus, w->ckbImprimirMotoristaPagina};
    w->cmbEmpresa->setFocus();
    std::vector<QWidget*> stops{stop()};
    for (size_t i = 1; i < expected.size(); ++i) {
        // The focused widget is asked for again on each pass, since the key has to go to wherever
        // the last Tab led. Thirteen stops need twelve Tabs.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(stop());
    }
    // One Tab per control and per choice; the disabled assessment field is skipped.
    EXPECT_EQ(stops, expected);
}

TEST_F(JanelaComissao, ZeroAsksNothingAndADatabaseErrorGoesToTheErrorWindow)
{
    // Read before the schemas are renamed, because the query needs them too.
    const std::string cliente = scalar("select min(codigo_entidade) from korva_ven.entidade");
    // Without the business schemas every statement fails.
    exec("alter schema korva_ven rename to sem_ven; alter schema korva_fis rename to sem_fis;"
         "alter schema korva_rh rename to sem_rh; alter schema korva_fro rename to sem_fro");
    // The handlers are called directly, which also reaches the disabled assessment field. All
    // fields hold 0, so any handler that asked the server would leave an error here.
    w->edtClienteExit(w->edtCliente);
    w->edtViagemExit(w->edtViagem);
    w->edtCTeExit(w->edtCTe);
    w->EdtApuracaoExit(w->EdtApuracao);
    w->edtMotoristaExit(w->edtMotorista);
    w->edtVeiculoExit(w->edtVeiculo);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(w->lblApuracao->text(), kTodas);

    // A code other than 0 does reach the server and fails there.
    leave(w->edtCliente, QString::fromStdString(cliente));
    ASSERT_EQ(errors.size(), 1u);
    // The error has to name the schema, which shows that it came from the customer statement and
    // not from elsewhere.
    EXPECT_NE(errors[0].find("korva_ven"), std::string::npos) << errors[0];
    EXPECT_TRUE(messages.messages().empty()) << "an error is not a rejected code";
    // The label keeps its default. A refused code would have blanked it.
    EXPECT_EQ(w->lblCliente->text(), kTodos);

    exec("alter schema sem_ven rename to korva_ven; alter schema sem_fis rename to korva_fis;"
         "alter schema sem_rh rename to korva_rh; alter schema sem_fro rename to korva_fro");
    // With the schemas back the same code passes, so the failure left nothing behind in the field.
    // The error count staying at 1 shows that no new error came.
    leave(w->edtCliente, QString::fromStdString(cliente));
    EXPECT_EQ(w->lblCliente->text(), clientName(cliente));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(JanelaComissao, AnUnknownCodeWarnsResetsTheLabelRefocusesAndKeepsTheCode)
{
    // Without a company limit the lowest CT-e is accepted whichever company it belongs to.
    company(0);
    const std::string cliente = scalar("select min(codigo_entidade) from korva_ven.entidade");
    const std::string viagem = scalar("select min(id_cte_viagem) from korva_fis.cte_viagem where situacao <> 'C'");
    const std::string cancelada = scalar("select min(id_cte_viagem) from korva_fis.cte_viagem where situacao = 'C'");
    const std::string cte = scalar("select min(id_cte) from korva_fis.cte");
    struct {
        TNumEdit* field;
        QLabel* label;
        std::string valid;
        std::string unknown;
        QString message;
    } cases[] = {
        {w->edtCliente, w->lblCliente, cliente, "987654", kClienteInvalido},
        {w->edtViagem, w->txtViagem, viagem, cancelada, kViagemInvalida}, // cancelled, though it exists
        {w->edtCTe, w->txtCTe, cte, "99999999", kCTeInvalido},
        {w->edtMotorista, w->lblMotorista, "16", "4", QStringLiteral("Motorista inválido ou não cadastrado.")},
        {w->edtVeiculo, w->txtVeiculo, "1", "99999", kVeiculoInvalido},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        messages.clear();
        // The valid code goes first, so the label holds a description that the refusal then has to
        // remove.
        leave(c.field, QString::fromStdString(c.valid));
        EXPECT_TRUE(messages.messages().empty());
        EXPECT_NE(c.label->text(), kTodos);
        EXPECT_FALSE(c.field->hasFocus());

        leave(c.field, QString::fromStdString(c.unknown));
        // Fatal, because front() on an empty list would be undefined.
        ASSERT_EQ(messages.messages().size(), 1u);
        const ui::Message& m = messages.messages().front();
        EXPECT_EQ(m.kind, ui::MessageKind::Warning);
        EXPECT_EQ(m.buttons, ui::MessageButtons(ui::MessageButton::Ok));
        EXPECT_EQ(m.text, c.message);
        EXPECT_EQ(c.label->text(), QString()); // the field restricts to the unknown code
        EXPECT_TRUE(c.field->hasFocus());
        EXPECT_EQ(c.field->text(), QString::fromStdString(c.unknown));
        // The print command would use the code the field holds.
        EXPECT_EQ(static_cast<double>(c.field->Value()), std::stod(c.unknown));
        if (c.field == w->edtCliente) {
            EXPECT_EQ(w->escolhas().filtros.cliente, 987654);
        }
        messages.clear();
        // Code 0 is accepted without a question and lets the focus go. If the bad code stayed,
        // moving to the next case's field would check it again and add a message there.
        leave(c.field, QStringLiteral("0")); // the focus stays until the field is accepted
        EXPECT_TRUE(messages.messages().empty());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(JanelaComissao, APastedCodeIsCheckedAsTheNumberTheReportUses)
{
    // Pasted text is not filtered; the field reads "1-2" as 12.
    QApplication::clipboard()->setText(QStringLiteral("1-2"));
    // Pasting goes through the real key because typed keys are filtered and would not let "1-2"
    // arise this way.
    w->edtCliente->setFocus();
    QTest::keyClick(w->edtCliente, Qt::Key_V, Qt::ControlModifier);
    // Fatal, since the rest proves nothing if the text did not arrive unchanged.
    ASSERT_EQ(w->edtCliente->text(), QStringLiteral("1-2"));
    QTest::keyClick(w->edtCliente, Qt::Key_Tab);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(messages.messages().empty());
    // The label must belong to customer 12, so the check and the print command read the field in
    // the same way.
    EXPECT_EQ(w->lblCliente->text(), clientName("12"));
    EXPECT_EQ(w->escolhas().filtros.cliente, 12);
}

TEST_F(JanelaComissao, CTeCheckByCompany)
{
    // A CT-e of company 2, tried in turn with all companies, with company 1 and with its own.
    const std::string deOutra = scalar("select min(id_cte) from korva_fis.cte where codigo_empresa = 2");
    company(0);
    leave(w->edtCTe, QString::fromStdString(deOutra));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(w->txtCTe->text().startsWith(QStringLiteral("Série: ")));
    EXPECT_TRUE(w->txtCTe->text().contains(QStringLiteral(" -  Chave: ") + QString::fromStdString(deOutra)));

    // Another company: an accepted CT-e stays until the field is left again.
    company(1);
    // Changing the company alone runs no check of the CT-e. Only leaving the field again, below,
    // compares it with company 1 and blanks the label.
    EXPECT_TRUE(w->txtCTe->text().startsWith(QStringLiteral("Série: ")));
    leave(w->edtCTe, QString::fromStdString(deOutra));
    EXPECT_EQ(texts(), QStringList{kCTeInvalido});
    EXPECT_EQ(w->txtCTe->text(), QString());
    company(2);
    messages.clear();
    leave(w->edtCTe, QString::fromStdString(deOutra));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(JanelaComissao, AssessmentsOfTheCompanyChosenAndTheirDrivers)
{
    period(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    // Ticking the bonus box opens the assessment field. The period is already filled in, as both
    // the lookup and the check need it.
    w->ckbImprimirBonus->click();
    ASSERT_TRUE(w->EdtApuracao->isEnabled());

    // All companies: every company's assessments are listed and accepted.
    company(0);
    // Starts at -1, a count no query can give, so a lookup that never showed cannot pass the
    // comparison below.
    int rows = -1;
    EXPECT_TRUE(withLookup(
        [&](TF_PesquisaGlobal5& l) {
            rows = l.DBGrid1->model()->rowCount();
            l.B_CancelaClick(l.B_Cancela);
        },
        [&] { QTest::mouseClick(w->BtnApuracao, Qt::LeftButton); }));
    EXPECT_EQ(rows, std::stoi(scalar("select count(*) from korva_fis.apuracao_gratificacao a"
                                     " where data_inicial >= '2024-03-01' and data_final < '2024-04-01'"
                                     " and exists (select 1 from korva_fis.apuracao_gratificacaomotorista ag"
                                     " where ag.id_apuracao_gratificacao = a.id_apuracao_gratificacao)")));
    // With a single row the test could not tell all companies from one.
    EXPECT_GT(rows, 1);
    ASSERT_NO_FATAL_FAILURE(reactivate());
    leave(w->EdtApuracao, QStringLiteral("9"));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(w->lblApuracao->text(), kMarco);
    // Back to 0, so that accepting 9 under company 1 is a new event and its effect on the driver
    // can be seen.
    leave(w->EdtApuracao, QStringLiteral("0"));

    // Company 1: accepting assessment 9 clears the driver filter.
    company(1);
    // Driver 16 is valid on his own but has no lines in assessment 9, so he must not survive its
    // acceptance.
    leave(w->edtMotorista, QStringLiteral("16"));
    EXPECT_EQ(w->lblMotorista->text(), QStringLiteral("José Marques Santos"));
    leave(w->EdtApuracao, QStringLiteral("9"));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(w->lblApuracao->text(), kMarco);
    EXPECT_EQ(w->edtMotorista->Value(), 0);
    EXPECT_EQ(w->lblMotorista->text(), kTodos);

    // Now only its drivers pass, and the refusal says so.
    leave(w->edtMotorista, QStringLiteral("16"));
    // The same driver is refused now, with the text that mentions the assessment.
    EXPECT_EQ(texts(), QStringList{mensagemMotoristaInvalido(9)});
    EXPECT_TRUE(texts().front().endsWith(QStringLiteral("para o Perído Informado.")));
    EXPECT_EQ(w->lblMotorista->text(), QString());
    messages.clear();
    leave(w->edtMotorista, QStringLiteral("27"));
    EXPECT_EQ(w->lblMotorista->text(), QStringLiteral("Antônio Brandão Dias"));

    // The driver lookup lists the assessment's drivers; the one chosen is checked.
    QStringList listed;
    EXPECT_TRUE(withLookup(
        [&](TF_PesquisaGlobal5& l) {
            // Reads the first column of the grid row by row. The position of a code in this list
            // then serves as the row number for moveTo().
            for (int r = 0; r < l.DBGrid1->model()->rowCount(); ++r)
                listed << l.DBGrid1->model()->index(r, 0).data().toString();
            // Row numbers count from 0, as indexOf() does.
            l.Query().moveTo(listed.indexOf(QStringLiteral("115")));
            l.B_OKClick(l.B_OK);
        },
        [&] { QTest::mouseClick(w->btnMotorista, Qt::LeftButton); }));
    ASSERT_NO_FATAL_FAILURE(reactivate());
    // This is a text sort, which is why "5" stands between "49" and "82" in the expected list.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"104", "115", "27", "38", "49", "5", "82", "93"}));
    EXPECT_EQ(w->edtMotorista->text(), QStringLiteral("115"));
    // The name appears because the code brought back by the lookup went through the field's check.
    EXPECT_EQ(w->lblMotorista->text(), QStringLiteral("Gabriel Andrade Nascimento"));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(JanelaComissao, PeriodCheckBeforeThePrintCommandAndTheDatedLookups)
{
    // The last case is a valid period of one day without data. Its "no data" message proves that
    // the command got past the check and ran its statement.
    struct {
        const char* inicio;
        const char* fim;
        QString message; // empty: accepted
    } cases[] = {
        {"", "", kPeriodoIncompleto},
        {"01/03/2024", "", kPeriodoIncompleto},
        {"", "31/03/2024", kPeriodoIncompleto},
        {"31/03/2024", "30/03/2024", kPeriodoInvertido},
        // Accepted: the command goes on to its statement (nothing in 2030).
        {"31/03/2030", "31/03/2030", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inicio) + " - " + c.fim);
        period(QString::fromLatin1(c.inicio), QString::fromLatin1(c.fim));
        messages.clear();
        // The focus starts elsewhere, so finding it on the start date afterwards shows that the
        // refusal moved it there.
        w->edtCliente->setFocus();
        QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
        if (c.message.isEmpty()) {
            EXPECT_EQ(texts(), QStringList{kSemDados});
            continue;
        }
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Information);
        EXPECT_EQ(messages.messages()[0].text, c.message);
        EXPECT_TRUE(w->edtDataInicial->hasFocus());
    }
    // None of the attempts, refused or without data, leaves the command marked as clicked.
    EXPECT_FALSE(w->botaoClicado());

    // The CT-e and assessment lookups check the period before they open.
    period(QStringLiteral("31/03/2024"), QStringLiteral("01/03/2024"));
    messages.clear();
    // The steps are empty because the lookup must not open: withLookup() returns false when the
    // window never showed.
    EXPECT_FALSE(withLookup([](TF_PesquisaGlobal5&) {}, [&] { QTest::mouseClick(w->btnCTe, Qt::LeftButton); }));
    w->ckbImprimirBonus->click();
    period(QString(), QStringLiteral("01/03/2024"));
    // The key goes straight to the assessment field, which the click on the bonus box has just
    // enabled.
    EXPECT_FALSE(withLookup([](TF_PesquisaGlobal5&) {}, [&] { QTest::keyClick(w->EdtApuracao, Qt::Key_F3); }));
    // One message from each lookup, in order: the inverted period from the CT-e, the missing start
    // date from the assessment.
    EXPECT_EQ(texts(), (QStringList{kPeriodoInvertido, kPeriodoIncompleto}));
    EXPECT_TRUE(w->edtDataInicial->hasFocus());
    EXPECT_TRUE(errors.empty());
}

TEST_F(JanelaComissao, F3WithShiftOrCtrlOpensTheLookup)
{
    QString sql;
    EXPECT_TRUE(withLookup(
        [&](TF_PesquisaGlobal5& l) {
            // The second entry of the query's text holds the whole statement, which is compared
            // with the builder's result below.
            sql = l.Query().sql().value(1);
            // Row 1 is the second customer by name, the same one that offset 1 picks in the
            // expected query. A lookup that returned its first row regardless would fail.
            l.Query().moveTo(1);
            l.B_OKClick(l.B_OK);
        },
        [&] {
            w->edtCliente->setFocus();
            QTest::keyClick(w->edtCliente, Qt::Key_F3, Qt::ShiftModifier);
        }));
    ASSERT_NO_FATAL_FAILURE(reactivate());
    EXPECT_EQ(sql, pesquisaCliente().sql);
    const std::string second =
        scalar("select codigo_entidade from korva_ven.entidade order by nome offset 1 limit 1");
    EXPECT_EQ(w->edtCliente->text(), QString::fromStdString(second));
    EXPECT_EQ(w->lblCliente->text(), clientName(second));

    EXPECT_TRUE(withLookup(
        [&](TF_PesquisaGlobal5& l) {
            sql = l.Query().sql().value(1);
            l.B_CancelaClick(l.B_Cancela);
        },
        [&] {
            w->edtVeiculo->setFocus();
            QTest::keyClick(w->edtVeiculo, Qt::Key_F3, Qt::ControlModifier);
        }));
    EXPECT_EQ(sql, pesquisaVeiculo().sql);
    // The vehicle was 0 and the lookup was cancelled, so the default label stays.
    EXPECT_EQ(w->txtVeiculo->text(), kTodos);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(JanelaComissao, CancellingTheTripOrCTeLookupLeavesTheFieldAloneTheClientsChecksAgain)
{
    period(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    const std::string viagem = scalar("select min(id_cte_viagem) from korva_fis.cte_viagem where situacao <> 'C'");
    leave(w->edtViagem, QString::fromStdString(viagem));
    const QString datas = w->txtViagem->text();
    EXPECT_TRUE(datas.startsWith(QStringLiteral("Emissão: ")));
    // Moves away from the trip while it is still valid, so leaving the field cannot trigger a
    // check after the update.
    w->cmbEmpresa->setFocus();
    // From here a check of the trip would refuse it.
    exec("update korva_fis.cte_viagem set situacao = 'C' where id_cte_viagem = " + viagem);
    // setValue() fills in codes that a check would refuse, without leaving the fields. Any message
    // from now on therefore reveals that a check ran.
    w->edtCTe->setValue(99999999);
    w->edtCliente->setValue(987654);

    // Closes the lookup without a choice. The three cases below share it.
    auto cancel = [](TF_PesquisaGlobal5& l) { l.B_CancelaClick(l.B_Cancela); };
    EXPECT_TRUE(withLookup(cancel, [&] { QTest::mouseClick(w->btnViagem, Qt::LeftButton); }));
    EXPECT_EQ(w->edtViagem->text(), QString::fromStdString(viagem));
    // The old description is still there although the trip is now cancelled, so nothing asked the
    // server about it.
    EXPECT_EQ(w->txtViagem->text(), datas);
    EXPECT_TRUE(messages.messages().empty()) << "the trip was not checked";

    // Any state other than C makes the trip valid again, which leaves the CT-e as the only bad
    // document in the next step.
    exec("update korva_fis.cte_viagem set situacao = 'F' where id_cte_viagem = " + viagem);
    EXPECT_TRUE(withLookup(cancel, [&] { QTest::mouseClick(w->btnCTe, Qt::LeftButton); }));
    EXPECT_EQ(w->edtCTe->text(), QStringLiteral("99999999"));
    EXPECT_TRUE(messages.messages().empty()) << "the CT-e was not checked";

    // The CT-e is cleared so that only the customer can cause the message expected next.
    w->edtCTe->setValue(0);
    EXPECT_TRUE(withLookup(cancel, [&] { QTest::mouseClick(w->btnCliente, Qt::LeftButton); }));
    // Unlike the other two, the customer button runs the check after a cancelled lookup, and the
    // unknown code is refused. The code itself stays in the field.
    EXPECT_EQ(texts(), QStringList{kClienteInvalido});
    EXPECT_EQ(w->edtCliente->text(), QStringLiteral("987654"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(JanelaComissao, ImprimirBonusRoundTrip)
{
    // All companies, so that the lowest CT-e is accepted. Each filter gets a valid value first
    // because only then can the reset below be seen.
    company(0);
    leave(w->edtCliente, QString::fromStdString(scalar("select min(codigo_entidade) from korva_ven.entidade")));
    leave(w->edtViagem,
          QString::fromStdString(scalar("select min(id_cte_viagem) from korva_fis.cte_viagem where situacao <> 'C'")));
    leave(w->edtCTe, QString::fromStdString(scalar("select min(id_cte) from korva_fis.cte")));
    leave(w->edtVeiculo, QStringLiteral("1"));
    leave(w->edtMotorista, QStringLiteral("16"));
    // Choice 1 differs from the default 0 and from the 3 that the bonus box sets, so both a change
    // and a return would show.
    w->rdgFiltroData->button(1)->click();
    ASSERT_TRUE(messages.messages().empty());

    // The three arrays run in parallel: index i is the same document in each.
    TNumEdit* documentos[] = {w->edtCliente, w->edtViagem, w->edtCTe, w->edtVeiculo};
    QToolButton* botoes[] = {w->btnCliente, w->btnViagem, w->btnCTe, w->btnVeiculo};
    QLabel* rotulos[] = {w->lblCliente, w->txtViagem, w->txtCTe, w->txtVeiculo};

    w->ckbImprimirBonus->click();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(documentos[i]->Value(), 0);
        EXPECT_FALSE(documentos[i]->isEnabled());
        EXPECT_FALSE(botoes[i]->isEnabled());
        EXPECT_EQ(rotulos[i]->text(), kTodos);
    }
    // The box forces date choice 3 and document choice 1, then locks both groups.
    EXPECT_EQ(w->rdgFiltroData->itemIndex(), 3);
    EXPECT_EQ(w->rdgFiltroCTE->itemIndex(), 1);
    EXPECT_FALSE(w->rdgFiltroData->isEnabled());
    EXPECT_FALSE(w->rdgFiltroCTE->isEnabled());
    EXPECT_TRUE(w->EdtApuracao->isEnabled());
    EXPECT_TRUE(w->BtnApuracao->isEnabled());
    EXPECT_TRUE(w->edtMotorista->isEnabled());
    EXPECT_EQ(w->lblMotorista->text(), QStringLiteral("José Marques Santos")); // never affected

    company(1);
    period(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    // The assessment is accepted only now that the company is 1 and the period is set.
    leave(w->EdtApuracao, QStringLiteral("9"));
    EXPECT_EQ(w->lblApuracao->text(), kMarco);
    EXPECT_EQ(w->escolhas().apuracao, 9);

    // The second click unticks the box. The assessment goes back to 0 and is closed, while the
    // document filters open again.
    w->ckbImprimirBonus->click();
    EXPECT_EQ(w->EdtApuracao->Value(), 0);
    EXPECT_EQ(w->lblApuracao->text(), kTodas);
    EXPECT_FALSE(w->EdtApuracao->isEnabled());
    EXPECT_FALSE(w->BtnApuracao->isEnabled());
    EXPECT_TRUE(w->rdgFiltroData->isEnabled());
    EXPECT_TRUE(w->rdgFiltroCTE->isEnabled());
    EXPECT_EQ(w->rdgFiltroData->itemIndex(), 3); // the earlier choices do not come back
    EXPECT_EQ(w->rdgFiltroCTE->itemIndex(), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(documentos[i]->isEnabled());
        EXPECT_TRUE(botoes[i]->isEnabled());
        // The document codes were cleared and are not restored, so the fields open empty.
        EXPECT_EQ(documentos[i]->Value(), 0);
    }
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(JanelaComissao, SinteticoTurnsOffOneDriverPerPage)
{
    // Ticked first, because the summary type must also clear the box and not merely disable it.
    w->ckbImprimirMotoristaPagina->click();
    ASSERT_TRUE(w->ckbImprimirMotoristaPagina->isChecked());
    w->rdgTipoRelatorio->button(1)->click();
    EXPECT_FALSE(w->ckbImprimirMotoristaPagina->isChecked());
    EXPECT_FALSE(w->ckbImprimirMotoristaPagina->isEnabled());
    w->rdgTipoRelatorio->button(0)->click();
    // Going back to the first type enables the box again but does not restore the tick.
    EXPECT_FALSE(w->ckbImprimirMotoristaPagina->isChecked());
    EXPECT_TRUE(w->ckbImprimirMotoristaPagina->isEnabled());
}

TEST_F(JanelaComissao, WhatThePrintCommandReads)
{
    // Picks the company by its visible label, which sets the code as a user's choice would. The
    // CT-e typed below belongs to company 2 and would be refused under company 1.
    w->cmbEmpresa->setCurrentIndex(w->cmbEmpresa->findText(QStringLiteral("( 02) "), Qt::MatchStartsWith));
    period(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    const std::string cte = scalar("select min(id_cte) from korva_fis.cte where codigo_empresa = 2");
    const std::string viagem = scalar("select min(id_cte_viagem) from korva_fis.cte_viagem where situacao <> 'C'");
    leave(w->edtCliente, QStringLiteral("3"));
    leave(w->edtViagem, QString::fromStdString(viagem));
    leave(w->edtCTe, QString::fromStdString(cte));
    leave(w->edtMotorista, QStringLiteral("16"));
    leave(w->edtVeiculo, QStringLiteral("5"));
    // Each choice is moved off its default of 0, so a value that was not read from the window
    // would show up.
    w->rdgFiltroCTE->button(1)->click();
    w->rdgFiltroData->button(2)->click();
    w->rdgTipoRelatorio->button(1)->click();

    // A single reading of the window feeds all the checks below.
    const EscolhasComissao e = w->escolhas();
    EXPECT_EQ(e.filtros.empresa, 2);
    EXPECT_EQ(e.filtros.dataInicio, QDate(2024, 3, 1));
    EXPECT_EQ(e.filtros.dataFim, QDate(2024, 3, 31));
    EXPECT_EQ(e.filtros.cliente, 3);
    EXPECT_EQ(e.filtros.viagem, std::stod(viagem));
    EXPECT_EQ(e.filtros.cte, std::stod(cte));
    EXPECT_EQ(e.filtros.motorista, 16);
    EXPECT_EQ(e.filtros.veiculo, 5);
    // The choices are passed on as button positions counted from 0.
    EXPECT_EQ(e.filtros.filtroDocumento, 1);
    EXPECT_EQ(e.filtros.filtroData, 2);
    EXPECT_EQ(e.tipoRelatorio, 1);
    // The bonus box was never ticked, so there is no assessment and its text below is "0", not
    // empty.
    EXPECT_EQ(e.apuracao, 0);
    EXPECT_FALSE(e.imprimirBonus);
    EXPECT_FALSE(e.motoristaPorPagina);
    // The texts repeat the filters as the window shows them: the company as its full label, the
    // dates as dd/MM/yyyy and the driver as both code and name.
    EXPECT_EQ(e.textos.empresa,
              QStringLiteral("( 02) ") + text("select razao_social from korva_fis.empresa where codigo_empresa = 2"));
    EXPECT_EQ(e.textos.dataInicial, QStringLiteral("01/03/2024"));
    EXPECT_EQ(e.textos.dataFinal, QStringLiteral("31/03/2024"));
    EXPECT_EQ(e.textos.apuracao, QStringLiteral("0"));
    EXPECT_EQ(e.textos.motorista, QStringLiteral("16"));
    EXPECT_EQ(e.textos.descricaoMotorista, QStringLiteral("José Marques Santos"));
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
