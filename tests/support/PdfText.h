#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// The text of each page of a PDF file as `pdftotext -layout` lays it out, one string
// per page. Fails the test when pdftotext fails.
QStringList pdfPages(const QString& file);

// A file name in the test process's private folder.
QString workFile(const QString& name);

} // namespace testsupport
