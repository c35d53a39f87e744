#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace db {
class Query;
}

// How the columns of a query map onto the fields of the JSON document of the boleto
// registration service (payer "Sacado", the boleto "Titulo", beneficiary "Cedente",
// bank account "Conta", collection agreement "Convenio").

// The JSON kind of a field.
enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One mapping: the query column (empty where the field has no source column), the JSON
// field (empty in the lists keyed by the JSON field name) and the JSON kind.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
        : FNomeColunaDataSet(std::move(ANomeColunaDataSet)), FNomeColunaAPI(std::move(ANomeColunaAPI)),
          FTipoDoCampoJSON(ATipoDoCampoJSon) {}

    QString NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString& v) { FNomeColunaDataSet = v; }
    QString NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString& v) { FNomeColunaAPI = v; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo v) { FTipoDoCampoJSON = v; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A list of mappings in insertion order, each under a key; duplicates allowed.
class ListaCamposJSON {
public:
    void add(const QString& key, std::unique_ptr<TDeDadosParaJSON> mapping);
    int count() const { return static_cast<int>(entries_.size()); }
    const QString& key(int index) const { return entries_.at(static_cast<size_t>(index)).first; }
    TDeDadosParaJSON& object(int index) const { return *entries_.at(static_cast<size_t>(index)).second; }
    // The first entry under the key (letter case ignored), -1 when none.
    int indexOf(const QString& key) const;

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> entries_;
};

// The five lists, built at load (criaListasCamposJSON) and freed at unload
// (liberaListasCamposJSON); null outside that time.
//   ListaCamposTitulo     keyed by query column: the boleto, payer and account fields
//   ListaCamposImpressao  keyed by query column: the print type
//   ListaCamposCedente, ListaCamposConta, ListaCamposConvenio: keyed by JSON field
extern std::unique_ptr<ListaCamposJSON> ListaCamposTitulo;
extern std::unique_ptr<ListaCamposJSON> ListaCamposImpressao;
extern std::unique_ptr<ListaCamposJSON> ListaCamposCedente;
extern std::unique_ptr<ListaCamposJSON> ListaCamposConta;
extern std::unique_ptr<ListaCamposJSON> ListaCamposConvenio;

void criaListasCamposJSON();
void liberaListasCamposJSON();

// The query's current row as the service's JSON fields of one list. The JSON name is
// the mapping's API field, or the key where that is empty; the source column is the
// mapping's dataset column, or the key where both are empty (the lists keyed by JSON
// field), matched without letter case. A field whose column is empty or missing from
// the query, or whose value is null, is left out. Kinds:
//   tpString   text (numbers exact with "." as decimal point, dates dd/mm/yyyy)
//   tpNumeric  number; tpInteger whole number; tpMoney number rounded to 2 decimals
//   tpBoolean  true/false, from a boolean column or 0/1, S/N, true/false
//   tpDate     "yyyy-MM-dd"; tpDateTime "yyyy-MM-ddTHH:mm:ss"
// A value that does not fit its kind throws std::runtime_error naming the column.
QJsonObject linhaParaJSON(const db::Query& query, const ListaCamposJSON& lista);
