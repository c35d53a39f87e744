/*
 * Routes each request to open a spreadsheet through one replaceable function held for the whole
 * process. With none installed, the desktop is tried first and then an office program.
 */
#include "forms/SpreadsheetOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace forms {

namespace {

SpreadsheetOpener& installed()
{
    static SpreadsheetOpener opener;
    return opener;
}

} // namespace

bool openWithDesktopOrOffice(const QString& path)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return true;
    // The loop ends at the first program that is both found and started.
    for (const QString& program : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty() && QProcess::startDetached(found, {QStringLiteral("--calc"), path})) return true;
    }
    return false;
}

SpreadsheetOpener setSpreadsheetOpener(SpreadsheetOpener opener)
{
    // The old opener is moved out before the slot is overwritten, so the caller can reinstall it
    // later.
    SpreadsheetOpener previous = std::move(installed());
    installed() = std::move(opener);
    return previous;
}

bool openSpreadsheet(const QString& path)
{
    return installed() ? installed()(path) : openWithDesktopOrOffice(path);
}

SpreadsheetOpenRecorder::SpreadsheetOpenRecorder(bool opens)
{
    // The lambda holds this, so the recorder must stay at its address while installed.
    previous_ = setSpreadsheetOpener([this, opens](const QString& path) {
        opened_.push_back(path);
        return opens;
    });
}

// Nested recorders must end in reverse order, or an ended one is reinstalled.
SpreadsheetOpenRecorder::~SpreadsheetOpenRecorder() { setSpreadsheetOpener(std::move(previous_)); }

} // namespace forms
