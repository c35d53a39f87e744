/*
 * Packs libpq results into memory blocks and reads them back through cell(). For each row, append
 * sizes a record as if no value repeated, takes that room from reserve, writes offsets and texts,
 * then returns what the repeats saved. reset fixes the field count that every later record is laid
 * out by, so it has to run before the first append.
 */
#include "platform/db/ResultRows.h"

#include "platform/db/DbError.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstring>

namespace db {

void ResultRows::reset(int fieldCount)
{
    fields_ = std::max(0, fieldCount);
    // Swapping with an empty vector also releases the row index's capacity, which clear() would
    // keep.
    std::vector<const char*>().swap(rows_);
    blocks_.clear();
    free_ = nullptr;
    freeBytes_ = 0;
}

char* ResultRows::reserve(std::size_t bytes, bool& newBlock)
{
    // A row is never split: when it does not fit, the rest of the current block stays unused.
    newBlock = bytes > freeBytes_;
    if (newBlock) {
        // A row larger than a block gets a block of its own size.
        const std::size_t size = std::max(bytes, kBlockSize);
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(size), size});
        free_ = blocks_.back().data.get();
        freeBytes_ = size;
    }
    char* at = free_;
    free_ += bytes;
    freeBytes_ -= bytes;
    return at;
}

void ResultRows::append(const PGresult* result)
{
    auto* res = const_cast<PGresult*>(result); // libpq's readers take a non-const result
    const int rows = PQntuples(res);
    // Columns beyond fields_ are ignored; if the result has fewer, the missing ones are stored as
    // null.
    const int fields = std::min(fields_, PQnfields(res));
    const std::size_t header = sizeof(std::int32_t) * static_cast<std::size_t>(fields_);
    for (int r = 0; r < rows; ++r) {
        // Room for every text; what repeats the row before is given back below.
        std::size_t bytes = header;
        for (int f = 0; f < fields; ++f)
            if (!PQgetisnull(res, r, f)) bytes += static_cast<std::size_t>(PQgetlength(res, r, f)) + 1;
        // Offsets are 32-bit, so the size is checked before any room is taken; rows already
        // appended stay intact.
        if (bytes > static_cast<std::size_t>(INT32_MAX))
            throw DbError(QStringLiteral("Um registro do resultado passa de 2 GB e não pode ser lido."));
        bytes = (bytes + 3) & ~std::size_t(3); // the next record's offsets stay aligned
        bool newBlock = false;
        char* record = reserve(bytes, newBlock);
        const char* before = rows_.empty() || newBlock ? nullptr : rows_.back();
        auto* offsets = reinterpret_cast<std::int32_t*>(record);
        std::size_t at = header;
        for (int f = 0; f < fields_; ++f) {
            if (f >= fields || PQgetisnull(res, r, f)) {
                offsets[f] = kNull;
                continue;
            }
            const std::size_t len = static_cast<std::size_t>(PQgetlength(res, r, f));
            const char* value = PQgetvalue(res, r, f);
            if (before) {
                // This offset may itself be negative, pointing further back. Resolving it here
                // means a run of equal values refers directly to the first copy, with no chain to
                // follow.
                const std::int32_t o = reinterpret_cast<const std::int32_t*>(before)[f];
                const char* same = o == kNull ? nullptr : before + o;
                // strncmp stops at the shorter text's end
                if (same && std::strncmp(same, value, len) == 0 && same[len] == '\0') {
                    offsets[f] = static_cast<std::int32_t>(same - record);
                    continue;
                }
            }
            offsets[f] = static_cast<std::int32_t>(at);
            std::memcpy(record + at, value, len);
            record[at + len] = '\0';
            at += len + 1;
        }
        const std::size_t used = (at + 3) & ~std::size_t(3);
        // With two fields holding "abc" and "x", bytes is 8 + 4 + 2 = 14, rounded to 16. If "abc"
        // repeats, at ends at 10, used is 12 and 4 bytes go back to the block.
        free_ -= bytes - used;
        freeBytes_ += bytes - used;
        rows_.push_back(record);
    }
}

int ResultRows::length(int row, int field) const
{
    const char* c = cell(row, field);
    // Null and empty text both give 0; only cell() tells them apart.
    return c ? static_cast<int>(std::strlen(c)) : 0;
}

std::size_t ResultRows::memoryUsed() const
{
    std::size_t bytes = rows_.capacity() * sizeof(const char*);
    for (const Block& b : blocks_) bytes += b.size;
    return bytes;
}

} // namespace db
