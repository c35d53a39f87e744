#include "platform/db/DbError.h"

namespace db {

DbError::DbError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

} // namespace db
