#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace forms {

// Shows a spreadsheet file in an application; false when none could be started.
using SpreadsheetOpener = std::function<bool(const QString& path)>;

// The desktop's registered application for the file, then LibreOffice ("soffice", then
// "libreoffice" on the PATH).
bool openWithDesktopOrOffice(const QString& path);

// Every spreadsheet the library opens goes through one opener, so that tests never
// start an application. Installs one and returns the one it replaces; empty restores
// openWithDesktopOrOffice.
SpreadsheetOpener setSpreadsheetOpener(SpreadsheetOpener opener);
bool openSpreadsheet(const QString& path);

// Records the files that would have been opened while it lives, answering `opens`.
class SpreadsheetOpenRecorder {
public:
    explicit SpreadsheetOpenRecorder(bool opens = true);
    ~SpreadsheetOpenRecorder();
    SpreadsheetOpenRecorder(const SpreadsheetOpenRecorder&) = delete;
    SpreadsheetOpenRecorder& operator=(const SpreadsheetOpenRecorder&) = delete;
    const std::vector<QString>& opened() const { return opened_; }

private:
    std::vector<QString> opened_;
    SpreadsheetOpener previous_;
};

} // namespace forms
