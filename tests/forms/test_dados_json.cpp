/*
 * Checks the global lists that map dataset columns to JSON fields, and the conversion of a query
 * row through them. The lists exist only between criaListasCamposJSON() and
 * liberaListasCamposJSON(), so the fixtures call the first before a test and the second after it.
 * The first tests look at the lists themselves: sizes, order, keys and types. The later ones open
 * a literal select and pass its row with one list at a time to linhaParaJSON(), which picks the
 * columns that list knows and converts each by its type.
 */
#include "forms/UDeDadosParaJSON.h"
#include "tests/forms/ExportFixture.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

class ListasJSON : public ::testing::Test {
protected:
    void SetUp() override { criaListasCamposJSON(); }
    void TearDown() override { liberaListasCamposJSON(); }
};

TEST_F(ListasJSON, EveryListHoldsItsEntriesInOrder)
{
    // Fatal on purpose: the lines below dereference these pointers.
    ASSERT_TRUE(ListaCamposTitulo && ListaCamposImpressao && ListaCamposCedente && ListaCamposConta && ListaCamposConvenio);
    EXPECT_EQ(ListaCamposTitulo->count(), 59);
    EXPECT_EQ(ListaCamposImpressao->count(), 1);
    EXPECT_EQ(ListaCamposCedente->count(), 11);
    EXPECT_EQ(ListaCamposConta->count(), 10);
    EXPECT_EQ(ListaCamposConvenio->count(), 15);

    // Entry 26: no source column.
    const TDeDadosParaJSON& e26 = ListaCamposTitulo->object(25);
    EXPECT_TRUE(ListaCamposTitulo->key(25).isEmpty());
    EXPECT_TRUE(e26.NomeColunaDataSet().isEmpty());
    EXPECT_EQ(e26.NomeColunaAPI(), QStringLiteral("TituloCodDesconto"));
    EXPECT_EQ(e26.TipoDoCampoJSON(), TJSONTipoCampo::tpString);
    // 26 entries without a source column; the empty key finds the first of them.
    int semColuna = 0;
    // Each comparison adds 1 for an empty key and 0 otherwise.
    for (int i = 0; i < ListaCamposTitulo->count(); ++i) semColuna += ListaCamposTitulo->key(i).isEmpty();
    EXPECT_EQ(semColuna, 26);
    EXPECT_EQ(ListaCamposTitulo->indexOf(QString()), 25);

    // An empty api marks the lists keyed by the JSON field itself, whose entries carry no separate
    // API name.
    struct Busca { ListaCamposJSON* lista; const char* chave; int indice; const char* api; TJSONTipoCampo tipo; };
    const Busca buscas[] = {
        {ListaCamposTitulo.get(), "LOCAL_PAGAMENTO", 0, "TituloLocalPagamento", TJSONTipoCampo::tpString},
        {ListaCamposTitulo.get(), "VALOR", 22, "TituloValor", TJSONTipoCampo::tpMoney},
        {ListaCamposTitulo.get(), "CODIGO_PROTESTO", 37, "titulocodprotesto", TJSONTipoCampo::tpString},
        {ListaCamposTitulo.get(), "hibrido", 58, "hibrido", TJSONTipoCampo::tpBoolean},
        {ListaCamposImpressao.get(), "TIPO_IMPRESSAO_PLUGBOLETO", 0, "TipoImpressao", TJSONTipoCampo::tpInteger},
        {ListaCamposCedente.get(), "CedenteEmail", 10, "", TJSONTipoCampo::tpString},
        {ListaCamposConta.get(), "ContaValidacaoAtiva", 8, "", TJSONTipoCampo::tpBoolean},
        {ListaCamposConvenio.get(), "Conta", 8, "", TJSONTipoCampo::tpInteger},
        {ListaCamposConvenio.get(), "ConvenioNossoNumeroBanco", 14, "", TJSONTipoCampo::tpBoolean},
    };
    for (const Busca& b : buscas) {
        const int i = b.lista->indexOf(QString::fromLatin1(b.chave));
        EXPECT_EQ(i, b.indice) << b.chave;
        // A key that is not found has already failed above; skipping it keeps a negative index
        // away from object().
        if (i < 0) continue;
        EXPECT_EQ(b.lista->object(i).NomeColunaAPI(), QString::fromLatin1(b.api)) << b.chave;
        EXPECT_EQ(b.lista->object(i).TipoDoCampoJSON(), b.tipo) << b.chave;
    }
    // In the lists keyed by the JSON field, the mapping's names are empty; in the others
    // the key is the dataset column.
    for (int i = 0; i < ListaCamposConvenio->count(); ++i) EXPECT_TRUE(ListaCamposConvenio->object(i).NomeColunaDataSet().isEmpty());
    // This also holds for the 26 entries without a column, where both sides are empty.
    for (int i = 0; i < ListaCamposTitulo->count(); ++i)
        EXPECT_EQ(ListaCamposTitulo->key(i), ListaCamposTitulo->object(i).NomeColunaDataSet());
}

// A plain TEST, not the fixture, because here the unload is the step under test and its result is
// read afterwards.
TEST(ListasJSONCiclo, UnloadFreesEveryList)
{
    criaListasCamposJSON();
    liberaListasCamposJSON();
    EXPECT_FALSE(ListaCamposTitulo || ListaCamposImpressao || ListaCamposCedente || ListaCamposConta || ListaCamposConvenio);
}

// The lists are created after the database fixture is ready and released before it goes, in
// reverse order.
class LinhaJSON : public ExportDbTest {
protected:
    void SetUp() override
    {
        ExportDbTest::SetUp();
        criaListasCamposJSON();
    }
    void TearDown() override
    {
        liberaListasCamposJSON();
        ExportDbTest::TearDown();
    }
};

// A boleto row as a query returns it, turned into the service's document.
TEST_F(LinhaJSON, RowBecomesTheServiceDocument)
{
    // One row serves all five lists. PostgreSQL folds the unquoted aliases to lower case, so
    // local_pagamento has to match the key LOCAL_PAGAMENTO regardless of case; the quoted aliases
    // keep their capitals.
    const auto q = open(QStringLiteral(
        "select 'Praça da Sé'::text as local_pagamento, '000123'::text as conta_corrente_default, "
        "  12345678901234567890::numeric as cnpj_cliente, date '2024-03-01' as data_emissao, "
        "  1234.565::numeric as valor, null::text as email_financeiro, 'S'::text as hibrido, "
        "  2::numeric as tipo_impressao_plugboleto, "
        "  'Transportes' as \"CedenteRazaoSocial\", 'false' as \"ContaValidacaoAtiva\", 0 as \"ConvenioUtilizaVan\", "
        "  7 as \"Conta\""));
    const QJsonObject titulo = linhaParaJSON(*q, *ListaCamposTitulo);
    EXPECT_EQ(titulo.value(QStringLiteral("TituloLocalPagamento")).toString(), QStringLiteral("Praça da Sé"));
    EXPECT_EQ(titulo.value(QStringLiteral("CedenteContaNumero")).toString(), QStringLiteral("000123"));
    // Twenty digits are more than a double can hold exactly, so the value must reach the document
    // as text without passing through one.
    EXPECT_EQ(titulo.value(QStringLiteral("SacadoCPFCNPJ")).toString(), QStringLiteral("12345678901234567890"));
    EXPECT_EQ(titulo.value(QStringLiteral("TituloDataEmissao")).toString(), QStringLiteral("01/03/2024"));
    EXPECT_TRUE(titulo.value(QStringLiteral("TituloValor")).isDouble());
    // A money value is a JSON number rounded to two decimals: 1234.565 becomes 1234.57.
    EXPECT_DOUBLE_EQ(titulo.value(QStringLiteral("TituloValor")).toDouble(), 1234.57);
    EXPECT_EQ(titulo.value(QStringLiteral("hibrido")), QJsonValue(true));
    // Null values and fields without a source column are left out.
    EXPECT_FALSE(titulo.contains(QStringLiteral("SacadoEmail")));
    EXPECT_FALSE(titulo.contains(QStringLiteral("TituloCodDesconto")));
    // The six are the place of payment, account, CNPJ, issue date, value and hibrido. The null
    // e-mail is skipped, and the remaining columns belong to the other lists.
    EXPECT_EQ(titulo.size(), 6);

    const QJsonObject impressao = linhaParaJSON(*q, *ListaCamposImpressao);
    EXPECT_EQ(QJsonDocument(impressao).toJson(QJsonDocument::Compact), QByteArray(R"({"TipoImpressao":2})"));
    EXPECT_EQ(linhaParaJSON(*q, *ListaCamposCedente).value(QStringLiteral("CedenteRazaoSocial")).toString(),
              QStringLiteral("Transportes"));
    // A boolean is accepted in several forms: the text 'S' gave true above, the text 'false' gives
    // false here, and the number 0 gives false below.
    EXPECT_EQ(linhaParaJSON(*q, *ListaCamposConta).value(QStringLiteral("ContaValidacaoAtiva")), QJsonValue(false));
    const QJsonObject convenio = linhaParaJSON(*q, *ListaCamposConvenio);
    EXPECT_EQ(convenio.value(QStringLiteral("ConvenioUtilizaVan")), QJsonValue(false));
    EXPECT_EQ(convenio.value(QStringLiteral("Conta")), QJsonValue(7));
}

TEST_F(LinhaJSON, AValueThatDoesNotFitItsKindNamesTheColumn)
{
    struct Caso { const char* sql; const char* coluna; };
    const Caso casos[] = {
        {"select 'talvez'::text as hibrido", "hibrido"},
        {"select 'doze reais'::text as valor", "valor"},
        {"select 2.5::numeric as tipo_impressao_plugboleto", "tipo_impressao_plugboleto"},
    };
    for (const Caso& c : casos) {
        const auto q = open(QString::fromLatin1(c.sql));
        try {
            // The first two cases throw here. The third has no column this list knows, so it
            // passes and throws in the next call, where 2.5 is not an integer. ADD_FAILURE is
            // reached only when neither call throws.
            linhaParaJSON(*q, *ListaCamposTitulo);
            linhaParaJSON(*q, *ListaCamposImpressao);
            ADD_FAILURE() << c.sql;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromLatin1(c.coluna))) << e.what();
        }
    }
}

} // namespace
