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

// Refuses, with the WriteError a write would raise, a target that cannot be written: no
// name, a folder that does not exist, a folder, a device. For callers that do long work
// before writing and would rather say so first. Writes nothing.
void checkTarget(const QString& target);

// Whether two names lead to the same file: once relative parts, "..", links to files and
// to folders are followed, or, for files that exist, as two links of one file. Names of
// files that do not exist yet compare by the folder they would be written in.
bool sameFile(const QString& a, const QString& b);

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
