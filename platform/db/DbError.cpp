/*
 * Builds the layer's exception, which keeps its text both as UTF-8 for what() and as a QString,
 * and words the lost-connection message.
 */
#include "platform/db/DbError.h"

#include <QCoreApplication>

namespace db {

DbError::DbError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

QString noConnectionMessage(const QString& detail)
{
    const QString message = QCoreApplication::translate(
        "db::Connection", "Sem conexão com o banco de dados. Verifique a rede e o servidor e tente novamente.");
    // A blank detail leaves out the "Detalhe" paragraph.
    if (detail.trimmed().isEmpty()) return message;
    return message + QStringLiteral("\n\n")
           + QCoreApplication::translate("db::Connection", "Detalhe: %1").arg(detail.trimmed());
}

} // namespace db
