#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure of the database layer or of the server. The text is the server's own
// message (or the layer's), ready to be shown; it never carries a bound value.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

// The message of a statement that failed because the connection to the server is gone
// (the server stopped, the network dropped): what happened in the user's language, then
// the database library's own words as the detail.
QString noConnectionMessage(const QString& detail);

} // namespace db
