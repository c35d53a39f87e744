/*
 * Builds the SQL texts in the nested sql namespace and runs most of them through short-lived
 * queries on the shared alias kDataBase. Each routine sets its text, binds parameters, opens the
 * query and converts the result before the query goes out of scope. Errors pass to the caller,
 * except in the logo routine, which turns them into an empty result.
 */
#include "data/RotinasBanco.h"

#include "platform/db/Query.h"

#include <QBuffer>
#include <QImageReader>

namespace rotinas {

namespace sql {

QString nomeEmpresa()
{
    return QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
}

QStringList logotipoEmpresa()
{
    return {QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
            QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")};
}

// Only the key value is a parameter; the other texts go into the statement as they are. For T,
// NOME, ID and "A = 1 OR B = 1" the lines are "SELECT NOME FROM T WHERE ID = :1" and "AND (A = 1
// OR B = 1)". Without the parentheses, the OR would let in rows with another key.
QStringList valorCampo(const QString& table, const QString& field, const QString& keyColumn, const QString& condition)
{
    QStringList out{QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                    + keyColumn + QStringLiteral(" = :1")};
    if (!condition.isEmpty()) out << QStringLiteral("AND (") + condition + QStringLiteral(")");
    return out;
}

QString empresaAtual()
{
    return QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual");
}

QString dataServidor()
{
    return QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL");
}

QString parametrosSessao()
{
    return QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value");
}

// The filter must stay the same as in parametrosSessao, since RetornaParametrosSessao deletes with
// this what it has read with that.
QString apagaParametrosSessao()
{
    return QStringLiteral("delete korva.korva_session where name like '*BDE*%'");
}

QString setNlsParameters()
{
    return QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
}

QString setEmpresa()
{
    return QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
}

} // namespace sql

QString upperAscii(const QString& text)
{
    QString out = text;
    // Lower and upper case letters lie 32 codes apart in ASCII: 'a' is 97 and 'A' is 65. Accented
    // letters fall outside the range, so "São" becomes "SãO".
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return out;
}

QString RetornaNomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0) return QStringLiteral("<Todas>");
    db::Query q(kDataBase);
    q.addLine(sql::nomeEmpresa());
    q.param(QStringLiteral("empresa")).setFloat(codigoEmpresa);
    q.open();
    return upperAscii(q.fieldByName(QStringLiteral("NOME")).asString());
}

std::optional<QImage> RetornaLogotipoEmpresa()
{
    try {
        db::Query q(kDataBase);
        q.setSql(sql::logotipoEmpresa());
        q.open();
        if (q.isEmpty()) return std::nullopt;
        const db::Field& logo = q.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.isNull()) return std::nullopt;
        QByteArray bytes = logo.asBlob();
        QBuffer buffer(&bytes);
        // The format is fixed, so an image stored in another one fails to read and counts as no
        // logo. The reader works on buffer, which works on bytes, so both must outlive it.
        QImageReader reader(&buffer, "BMP");
        QImage image = reader.read();
        if (image.isNull()) return std::nullopt;
        return image;
    } catch (...) {
        // A missing or unreadable logo only means a report without one.
        return std::nullopt;
    }
}

QVariant RetornaValorCampo(const QString& table, const QString& field, const QString& keyColumn,
                           const QString& condition, const QVariant& keyValue)
{
    db::Query q(kDataBase);
    q.setSql(sql::valorCampo(table, field, keyColumn, condition));
    q.param(QStringLiteral("1")).setString(keyValue.toString());
    q.open();
    if (q.isEmpty()) return {};
    return q.field(0).asVariant();
}

int RetornaEmpresaAtual()
{
    db::Query q(kDataBase);
    q.addLine(sql::empresaAtual());
    q.open();
    return static_cast<int>(q.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

QDateTime RetornaDataServidor()
{
    db::Query q(kDataBase);
    q.addLine(sql::dataServidor());
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

QString RetornaParametrosSessao()
{
    static const QString marker = QStringLiteral("*BDE*");
    db::Query q(kDataBase);
    q.addLine(sql::parametrosSessao());
    q.open();
    QStringList lines;
    // Both references are fetched once, before the loop, and give the values of whichever row the
    // query is on.
    const db::Field& name = q.fieldByName(QStringLiteral("name"));
    const db::Field& value = q.fieldByName(QStringLiteral("c_value"));
    for (q.first(); !q.eof(); q.next()) {
        QString n = name.asString();
        // The marker only selects the rows and is not part of the name handed over: "*BDE*ABC"
        // with value 5 becomes "ABC=5".
        n.remove(marker, Qt::CaseSensitive);
        lines << n + QLatin1Char('=') + value.asString();
    }
    // The same query is reused for the delete, so the values must already be copied into lines. If
    // reading throws, the delete is not reached and the rows remain.
    q.clearSql();
    q.addLine(sql::apagaParametrosSessao());
    q.execSql();
    QString text;
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    return text;
}

} // namespace rotinas
