#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The small routines through which the windows ask the database for values that several
// windows need. Each creates its own query on Data_Base, runs one statement and frees
// the query; nothing is cached.
namespace rotinas {

// The database alias every statement of the library runs on.
inline const QString kDataBase = QStringLiteral("Data_Base");

// Company name in upper case (ASCII letters only), "<Todas>" for 0 or less without asking
// the database, empty text when the company has no row.
QString RetornaNomeEmpresa(double codigoEmpresa);

// The current company's logo, or nothing (no row, null, unreadable, any error).
std::optional<QImage> RetornaLogotipoEmpresa();

// One value: "SELECT field FROM table WHERE keyColumn = :1" [+ "AND (condition)"], the key
// bound as text. Null when there is no row or the value is null. Table, field, key column
// and condition are texts fixed in the program, never user input.
QVariant RetornaValorCampo(const QString& table, const QString& field, const QString& keyColumn,
                           const QString& condition, const QVariant& keyValue);

// Current company of the database session (0 when the server has none).
int RetornaEmpresaAtual();

// The server's current date and time.
QDateTime RetornaDataServidor();

// The host's session parameters as "NAME=value" lines, each ended by CR LF; the rows are
// deleted, so they are handed over once.
QString RetornaParametrosSessao();

// Upper case of the letters a to z only; every other character stays as it is.
QString upperAscii(const QString& text);

// The statements of these routines and of the data module's connect step, as they are
// sent (the tests run each of them on the server).
namespace sql {
QString nomeEmpresa();          // :empresa
QStringList logotipoEmpresa();  // the session's current company
QStringList valorCampo(const QString& table, const QString& field, const QString& keyColumn,
                       const QString& condition); // :1
QString empresaAtual();
QString dataServidor();
QString parametrosSessao();
QString apagaParametrosSessao();
QString setNlsParameters();
QString setEmpresa();           // :empresa
} // namespace sql

} // namespace rotinas
