#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

typedef struct pg_result PGresult;

namespace db {

// The rows of a statement's answer, held compactly. Each row is one record in a large
// block of memory: a table of offsets, one per field, followed by the fields' texts as
// the server sent them, each ended by a NUL byte (the server's texts never contain one,
// so a text's length is where its NUL is). A value equal to the same field's value in
// the row before is not copied again: its offset points back at that text (within one
// block). A value costs four bytes and, when it differs from the row before, its text;
// libpq's own result keeps a pointer and a length beside every text. The query reads
// the rows one at a time from libpq, so no whole result of the server exists at any
// moment. Blocks are never moved once written: a cell's address stays valid until
// clear().
class ResultRows {
public:
    ResultRows() = default;
    ResultRows(const ResultRows&) = delete;
    ResultRows& operator=(const ResultRows&) = delete;

    // Forgets every row and frees the memory; the next rows have `fieldCount` fields.
    void reset(int fieldCount);
    void clear() { reset(0); }

    // Copies every row of a libpq result (one in single-row mode) after the rows held.
    void append(const PGresult* result);

    int size() const { return static_cast<int>(rows_.size()); }
    int fieldCount() const { return fields_; }
    // The text of a value, followed by a NUL byte; nullptr for null.
    const char* cell(int row, int field) const
    {
        const char* record = rows_[static_cast<std::size_t>(row)];
        const std::int32_t o = reinterpret_cast<const std::int32_t*>(record)[field];
        return o == kNull ? nullptr : record + o;
    }
    int length(int row, int field) const;

    // Bytes held (blocks and row index), for measurements.
    std::size_t memoryUsed() const;

private:
    static constexpr std::int32_t kNull = INT32_MIN;
    static constexpr std::size_t kBlockSize = std::size_t(1) << 20;

    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t size;
    };
    // Room for `bytes` at the end of the last block, or in a new block (then the row
    // before is in another block and its texts cannot be pointed at).
    char* reserve(std::size_t bytes, bool& newBlock);

    int fields_ = 0;
    std::vector<const char*> rows_;
    std::vector<Block> blocks_;
    char* free_ = nullptr; // the unused end of the last block
    std::size_t freeBytes_ = 0;
};

} // namespace db
