#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

class QIODevice;

namespace io {

// A file that could not be written. The text says which file and why ("disco cheio",
// "sem permissão", ...), ready to be shown; the old file, if any, is untouched.
class WriteError : public std::runtime_error {
public:
    explicit WriteError(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

// Every file the library writes goes through here. The content goes to a temporary file
// in the target's folder; every write and the final flush are checked, the data is synced
// to disk and the temporary file is renamed over the target in one step. On any failure
// (or an exception from the producer) the temporary file is removed, the target keeps its
// old content and WriteError (or the producer's exception) is thrown.
//
// A target that exists and is not a regular file (a device, a folder, a pipe) is refused:
// replacing it by a rename would destroy it, and writing into it is not atomic.

// For producers that write to a device (QPdfWriter, QTextStream...).
void writeAtomically(const QString& target, const std::function<void(QIODevice&)>& produce);

// For producers that can only write to a file name of their own choosing (a C library):
// the producer writes the file at the temporary path it is given; the writer then checks
// it, syncs it and renames it over the target.
void writeAtomicallyByName(const QString& target, const std::function<void(const QString& temporaryPath)>& produce);

// Makes a folder whose parent exists; one already there is left as it is. Throws
// WriteError saying why it could not ("sem permissão", "pasta inexistente", ...).
void makeFolder(const QString& folder);

} // namespace io
