/*
 * Converts the current values of a query into a JSON object, guided by lists that pair dataset
 * columns with JSON names and value kinds. Constant tables feed five global lists, which
 * criaListasCamposJSON must build before a caller can dereference them and liberaListasCamposJSON
 * empties again. linhaParaJSON walks one list, finds each column in the query and has the value
 * converted by kind. A value that does not fit its kind raises an exception, so the caller gets no
 * partial object.
 */
#include "forms/UDeDadosParaJSON.h"

#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"

#include <QJsonValue>

#include <cmath>
#include <stdexcept>

// These globals own their lists and are null until criaListasCamposJSON runs, and again after
// liberaListasCamposJSON.
std::unique_ptr<ListaCamposJSON> ListaCamposTitulo;
std::unique_ptr<ListaCamposJSON> ListaCamposImpressao;
std::unique_ptr<ListaCamposJSON> ListaCamposCedente;
std::unique_ptr<ListaCamposJSON> ListaCamposConta;
std::unique_ptr<ListaCamposJSON> ListaCamposConvenio;

namespace {

// One entry of a list table: the dataset column (also the key of the lists keyed by
// column), the API field and the kind.
struct Entrada {
    const char* coluna;
    const char* api;
    TJSONTipoCampo tipo;
};

// Rows with an empty column name keep their API field in the list, but linhaParaJSON skips them,
// so they add nothing to the document. Filling in the column name is enough to make such a row
// active. The date columns here are tpString, so they go out as display text and not through the
// ISO conversion of tpDate.
const Entrada kTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", TJSONTipoCampo::tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", TJSONTipoCampo::tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", TJSONTipoCampo::tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", TJSONTipoCampo::tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", TJSONTipoCampo::tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", TJSONTipoCampo::tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", TJSONTipoCampo::tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", TJSONTipoCampo::tpString},
    {"BAIRRO", "SacadoEnderecoBairro", TJSONTipoCampo::tpString},
    {"CEP", "SacadoEnderecoCep", TJSONTipoCampo::tpString},
    {"CIDADE", "SacadoEnderecoCidade", TJSONTipoCampo::tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", TJSONTipoCampo::tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", TJSONTipoCampo::tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", TJSONTipoCampo::tpString},
    {"UF", "SacadoEnderecoUf", TJSONTipoCampo::tpString},
    {"NOME_CLIENTE", "SacadoNome", TJSONTipoCampo::tpString},
    {"SacadoTelefone", "SacadoTelefone", TJSONTipoCampo::tpString},
    {"SacadoCelular", "SacadoCelular", TJSONTipoCampo::tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", TJSONTipoCampo::tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", TJSONTipoCampo::tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", TJSONTipoCampo::tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", TJSONTipoCampo::tpString},
    {"VALOR", "TituloValor", TJSONTipoCampo::tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", TJSONTipoCampo::tpString},
    {"TituloDocEspecie", "TituloDocEspecie", TJSONTipoCampo::tpString},
    {"", "TituloCodDesconto", TJSONTipoCampo::tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", TJSONTipoCampo::tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", TJSONTipoCampo::tpString},
    {"", "TituloCodDesconto2", TJSONTipoCampo::tpString},
    {"", "TituloDataDesconto2", TJSONTipoCampo::tpString},
    {"", "TituloValorDescontoTaxa2", TJSONTipoCampo::tpString},
    {"", "TituloCodigoJuros", TJSONTipoCampo::tpString},
    {"", "TituloDataJuros", TJSONTipoCampo::tpString},
    {"", "TituloValorJuros", TJSONTipoCampo::tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", TJSONTipoCampo::tpString},
    {"TituloDataMulta", "TituloDataMulta", TJSONTipoCampo::tpString},
    {"MULTA", "TituloValorMultaTaxa", TJSONTipoCampo::tpString},
    {"CODIGO_PROTESTO", "titulocodprotesto", TJSONTipoCampo::tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", TJSONTipoCampo::tpString},
    {"", "TituloCodBaixaDevolucao", TJSONTipoCampo::tpString},
    {"", "TituloPrazoBaixa", TJSONTipoCampo::tpString},
    {"", "TituloSacadorAvalista", TJSONTipoCampo::tpString},
    {"", "TituloSacadorAvalistaEndereco", TJSONTipoCampo::tpString},
    {"", "TituloSacadorAvalistaCidade", TJSONTipoCampo::tpString},
    {"", "TituloSacadorAvalistaCEP", TJSONTipoCampo::tpString},
    {"", "TituloSacadorAvalistaUF", TJSONTipoCampo::tpString},
    {"", "TituloInscricaoSacadorAvalista", TJSONTipoCampo::tpString},
    {"", "TituloEmissaoBoleto", TJSONTipoCampo::tpString},
    {"", "TituloCategoria", TJSONTipoCampo::tpString},
    {"", "TituloPostagemBoleto", TJSONTipoCampo::tpString},
    {"", "TituloCodEmissaoBloqueto", TJSONTipoCampo::tpString},
    {"", "TituloOutrosAcrescimos", TJSONTipoCampo::tpString},
    {"", "TituloInformacoesAdicionais", TJSONTipoCampo::tpString},
    {"", "TituloInstrucoes", TJSONTipoCampo::tpString},
    {"", "TituloParcela", TJSONTipoCampo::tpString},
    {"", "TituloVariacaoCarteira", TJSONTipoCampo::tpString},
    {"", "TituloCodigoReferencia", TJSONTipoCampo::tpString},
    {"", "TituloTipoCobranca", TJSONTipoCampo::tpString},
    {"hibrido", "hibrido", TJSONTipoCampo::tpBoolean},
};

const Entrada kImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", TJSONTipoCampo::tpInteger},
};

// The lists keyed by JSON field: the key, then the kind.
struct Chave {
    // The one name serves as both the JSON field and the dataset column, so the query must deliver
    // a column of this name, for instance through an alias.
    const char* chave;
    TJSONTipoCampo tipo;
};

const Chave kCedente[] = {
    {"CedenteRazaoSocial", TJSONTipoCampo::tpString},
    {"CedenteNomeFantasia", TJSONTipoCampo::tpString},
    {"CedenteCPFCNPJ", TJSONTipoCampo::tpString},
    {"CedenteEnderecoLogradouro", TJSONTipoCampo::tpString},
    {"CedenteEnderecoNumero", TJSONTipoCampo::tpString},
    {"CedenteEnderecoComplemento", TJSONTipoCampo::tpString},
    {"CedenteEnderecoBairro", TJSONTipoCampo::tpString},
    {"CedenteEnderecoCEP", TJSONTipoCampo::tpString},
    {"CedenteEnderecoCidadeIBGE", TJSONTipoCampo::tpString},
    {"CedenteTelefone", TJSONTipoCampo::tpString},
    {"CedenteEmail", TJSONTipoCampo::tpString},
};

const Chave kConta[] = {
    {"ContaCodigoBanco", TJSONTipoCampo::tpString},
    {"ContaAgencia", TJSONTipoCampo::tpString},
    {"ContaAgenciaDV", TJSONTipoCampo::tpString},
    {"ContaNumero", TJSONTipoCampo::tpString},
    {"ContaNumeroDV", TJSONTipoCampo::tpString},
    {"ContaTipo", TJSONTipoCampo::tpString},
    {"ContaCodigoBeneficiario", TJSONTipoCampo::tpString},
    {"ContaCodigoEmpresa", TJSONTipoCampo::tpString},
    {"ContaValidacaoAtiva", TJSONTipoCampo::tpBoolean},
    {"ContaImpressaoAtualizada", TJSONTipoCampo::tpBoolean},
};

// The kind decides how strictly a column is read: a tpBoolean row refuses text other than the
// forms logico knows, and a tpInteger row refuses fractions.
const Chave kConvenio[] = {
    {"ConvenioNumero", TJSONTipoCampo::tpString},
    {"ConvenioDescricao", TJSONTipoCampo::tpString},
    {"ConvenioCarteira", TJSONTipoCampo::tpString},
    {"ConvenioEspecie", TJSONTipoCampo::tpString},
    {"ConvenioPadraoCNAB", TJSONTipoCampo::tpString},
    {"ConvenioReiniciarDiariamente", TJSONTipoCampo::tpBoolean},
    {"ConvenioNumeroRemessa", TJSONTipoCampo::tpString},
    {"ConvenioUtilizaVan", TJSONTipoCampo::tpBoolean},
    {"Conta", TJSONTipoCampo::tpInteger},
    {"ConvenioDensidaDeRemessa", TJSONTipoCampo::tpInteger},
    {"ConvenioApiId", TJSONTipoCampo::tpString},
    {"ConvenioApiKey", TJSONTipoCampo::tpString},
    {"ConvenioApiSecret", TJSONTipoCampo::tpString},
    {"ConvenioEstacao", TJSONTipoCampo::tpString},
    {"ConvenioNossoNumeroBanco", TJSONTipoCampo::tpBoolean},
};

// The array size N is deduced from the table, so a new row needs no count changed elsewhere. The
// column name is used twice, as the list key and as the mapping's dataset column.
template <size_t N>
std::unique_ptr<ListaCamposJSON> porColuna(const Entrada (&tabela)[N])
{
    auto lista = std::make_unique<ListaCamposJSON>();
    for (const Entrada& e : tabela)
        lista->add(QString::fromLatin1(e.coluna),
                   std::make_unique<TDeDadosParaJSON>(QString::fromLatin1(e.coluna), QString::fromLatin1(e.api), e.tipo));
    return lista;
}

// Both names in the mapping are left empty on purpose: linhaParaJSON takes an empty API name as
// the sign to use the list key instead.
template <size_t N>
std::unique_ptr<ListaCamposJSON> porCampo(const Chave (&tabela)[N])
{
    auto lista = std::make_unique<ListaCamposJSON>();
    for (const Chave& c : tabela)
        lista->add(QString::fromLatin1(c.chave), std::make_unique<TDeDadosParaJSON>(QString(), QString(), c.tipo));
    return lista;
}

// Marked noreturn because callers such as logico end with this call and return no value after it.
[[noreturn]] void recusa(const db::Field& campo, const QString& esperado)
{
    // The three-argument arg replaces all placeholders in one pass, so a "%1" or "%2" inside the
    // column's own text is not substituted again.
    throw std::runtime_error(QStringLiteral("A coluna %1 deveria ter %2, mas tem \"%3\".")
                                 .arg(campo.name(), esperado, campo.asString())
                                 .toStdString());
}

// Reads a column as a finite number, whether it is stored as a number or as text. Empty text is
// refused, not read as 0.
double numero(const db::Field& campo)
{
    if (campo.type() == db::FieldType::Float || campo.type() == db::FieldType::Integer) return campo.asFloat();
    QString texto = campo.asString().trimmed();
    bool ok = false;
    // The first try expects a decimal point whatever the locale, so "1.234" is read as 1.234 even
    // where the point groups thousands.
    double v = texto.toDouble(&ok);
    // Only when that fails is the configured decimal separator turned into a point. With a comma
    // set, "12,5" becomes 12.5, but "1.234,56" becomes "1.234.56" and is refused.
    if (!ok) v = texto.replace(display::FormatSettings::current().decimalSeparator, QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v)) recusa(campo, QStringLiteral("um número"));
    return v;
}

bool logico(const db::Field& campo)
{
    if (campo.type() == db::FieldType::Boolean) return campo.asBoolean();
    // Text columns are trimmed before the comparison; columns of other types are compared by their
    // raw text, so a numeric column has to yield exactly "1" or "0".
    const QString t = campo.type() == db::FieldType::String ? campo.asString().trimmed() : campo.rawText();
    if (t == u"1" || t.compare(u"S", Qt::CaseInsensitive) == 0 || t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t == u"0" || t.compare(u"N", Qt::CaseInsensitive) == 0 || t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    recusa(campo, QStringLiteral("0, 1, S, N, true ou false"));
}

QDateTime momento(const db::Field& campo)
{
    if (campo.type() == db::FieldType::Date || campo.type() == db::FieldType::DateTime) return campo.asDateTime();
    const QString t = campo.asString().trimmed();
    // ISO text is tried first, and the configured short date format only if that fails. A text in
    // the short format carries no time and gets midnight.
    QDateTime v = QDateTime::fromString(t, Qt::ISODate);
    if (!v.isValid()) v = QDateTime(QDate::fromString(t, display::FormatSettings::current().shortDateFormat), QTime(0, 0));
    // A text that matches neither format leaves an invalid date, which would otherwise be written
    // as an empty string.
    if (!v.isValid()) recusa(campo, QStringLiteral("uma data"));
    return v;
}

// Picks the conversion by the kind in the mapping, not by the column's type. The caller has
// already dropped null columns, so the helpers only deal with real values.
QJsonValue valor(const db::Field& campo, TJSONTipoCampo tipo)
{
    switch (tipo) {
    case TJSONTipoCampo::tpString:
        // Numeric columns bypass displayText, so their display formatting does not reach the JSON
        // string.
        if (campo.type() == db::FieldType::Float || campo.type() == db::FieldType::Integer) return campo.rawText();
        return campo.displayText();
    case TJSONTipoCampo::tpNumeric: return numero(campo);
    case TJSONTipoCampo::tpInteger: {
        const double v = numero(campo);
        // 9007199254740991 is 2^53 - 1, up to which a double holds every integer exactly; beyond
        // it neighbouring integers can merge. So 3.0 passes as 3, while 3.5 and larger magnitudes
        // are refused.
        if (v != std::floor(v) || std::fabs(v) > 9007199254740991.0) recusa(campo, QStringLiteral("um número inteiro"));
        return static_cast<qint64>(v);
    }
    // Rounds to two decimals with halves away from zero: 12.346 becomes 1234.6, then 1235, then
    // 12.35.
    case TJSONTipoCampo::tpMoney: return std::round(numero(campo) * 100.0) / 100.0;
    case TJSONTipoCampo::tpBoolean: return logico(campo);
    case TJSONTipoCampo::tpDate: return momento(campo).date().toString(Qt::ISODate);
    // The text carries no zone or offset, just the date and time as the column holds them.
    case TJSONTipoCampo::tpDateTime: return momento(campo).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    // Reached only by a kind without a case above; the result is a JSON null.
    return {};
}

} // namespace

void ListaCamposJSON::add(const QString& key, std::unique_ptr<TDeDadosParaJSON> mapping)
{
    // Entries are appended without a check for duplicates. The title list relies on this, since
    // many of its rows share the empty key.
    entries_.emplace_back(key, std::move(mapping));
}

// Ignores case and returns the first match, so of several entries with the same key only the
// earliest can be found this way; the others are reached by index.
int ListaCamposJSON::indexOf(const QString& key) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first.compare(key, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

// Calling this again replaces each list and destroys the old one, so references taken from earlier
// lists must not be kept across the call.
void criaListasCamposJSON()
{
    ListaCamposTitulo = porColuna(kTitulo);
    ListaCamposImpressao = porColuna(kImpressao);
    ListaCamposCedente = porCampo(kCedente);
    ListaCamposConta = porCampo(kConta);
    ListaCamposConvenio = porCampo(kConvenio);
}

void liberaListasCamposJSON()
{
    // The loop runs over the addresses because unique_ptr cannot be copied. A repeated call meets
    // null pointers and changes nothing.
    for (auto* lista : {&ListaCamposTitulo, &ListaCamposImpressao, &ListaCamposCedente, &ListaCamposConta,
                        &ListaCamposConvenio})
        lista->reset();
}

// Reads the query's fields as they stand and does not move through rows, so the caller positions
// the query first.
QJsonObject linhaParaJSON(const db::Query& query, const ListaCamposJSON& lista)
{
    QJsonObject documento;
    for (int i = 0; i < lista.count(); ++i) {
        const TDeDadosParaJSON& m = lista.object(i);
        // An empty API name marks an entry of a list keyed by JSON field.
        const bool porCampo = m.NomeColunaAPI().isEmpty();
        const QString nome = porCampo ? lista.key(i) : m.NomeColunaAPI();
        // For such an entry the key also stands in for a missing column name: "ContaNumero" is
        // both the column read and the field written. An entry of a list keyed by column uses its
        // two names, so "CEP" is written as "SacadoEnderecoCep".
        const QString coluna = porCampo && m.NomeColunaDataSet().isEmpty() ? lista.key(i) : m.NomeColunaDataSet();
        // Stops here for API fields without a column, before the query is searched for an empty
        // name.
        if (coluna.isEmpty()) continue;
        const db::Field* campo = query.findField(coluna);
        // A column that is absent or null leaves its field out of the document altogether; it is
        // not written as a JSON null. A misspelt column name therefore shows up as a missing
        // field, not as an error.
        if (!campo || campo->isNull()) continue;
        // insert overwrites an existing field, so if two entries share a JSON name, the later one
        // with a value wins.
        documento.insert(nome, valor(*campo, m.TipoDoCampoJSON()));
    }
    return documento;
}
