// Client tables as offices export them: CSV in UTF-8 (with or without a byte
// order mark), Windows-1251, or UTF-16 with a byte order mark (Excel's
// "Unicode text", tab-separated); fields separated by commas, semicolons or
// tabs (whichever the header row uses most), quoted as RFC 4180 has it:
// "…" around a field that holds a separator, a quote ("") or a line break.
// The first record is the header that names the columns.
//
// Cells lose the spaces, tabs and no-break spaces at both ends, which office
// programs pad them with; a record whose cells are all empty (a blank line,
// a line of spaces, Excel's ";;;") is no record.
//
// A table is read record by record: the reader holds one chunk of the file
// and one record, never the table, so its memory stays within the limits
// below however long or wide the file is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::io {

// ---- limits of a table ----------------------------------------------------
// Client tables have tens of columns and cells of a few hundred bytes (an
// address, a full company name); these are far above that and keep a record
// in memory under a few megabytes. Cell and record sizes count UTF-8 bytes.
inline constexpr size_t kMaxCsvColumns = 1024;
inline constexpr size_t kMaxCsvCellBytes = size_t{16} << 10;
inline constexpr size_t kMaxCsvRecordBytes = size_t{256} << 10;
// The encoding is decided on the first megabyte (after a byte order mark):
// UTF-8 when it is well formed there, Windows-1251 otherwise. A UTF-16 byte
// order mark (FF FE or FE FF) makes it UTF-16, converted to UTF-8 as it is
// read. A table that is UTF-8 with some bytes that are not (it begins with a
// UTF-8 byte order mark, or its head has more Cyrillic UTF-8 letters than
// stray bytes), or that turns out not to be UTF-8 further on, is refused
// naming the line and the byte offset (from 0, as a hex editor counts) of
// the first stray byte rather than read as a mixture. The byte 0x98, which
// Windows-1251 leaves undefined (Windows itself turns it into an invisible
// control character), is refused the same way: a seal has no use for it and
// a table holding it is not what it seems.
inline constexpr size_t kCsvEncodingHeadBytes = size_t{1} << 20;
// What the reader asks its source for at a time once the head is read.
inline constexpr size_t kCsvChunkBytes = size_t{64} << 10;

enum class CsvEncoding { Detect, Utf8, Windows1251 };

struct CsvRecord {
    int line = 0;  // the line of the file the record starts on, from 1
    std::vector<std::string> cells;  // UTF-8
};

class Utf16Decoder;

class CsvReader {
public:
    // Puts up to `most` bytes at `into` and returns how many; 0 at the end.
    // Throws to report a failed read.
    using Source = std::function<size_t(uint8_t* into, size_t most)>;

    explicit CsvReader(Source source, CsvEncoding encoding = CsvEncoding::Detect);

    // The next record (the header first); false at the end of the table.
    // Blank records are skipped. Throws orvex::Error naming the line (and the
    // column) for a record past the limits or a quote left open at the end of
    // the file, and the line and the byte for text in another encoding.
    bool next(CsvRecord& record);

    char separator() const { return separator_; }
    bool windows1251() const { return cp1251_; }
    bool utf16() const { return utf16_ != nullptr; }
    // The bytes the reader holds now: its chunk and the record being read.
    size_t heldBytes() const;

private:
    bool fill();
    void start();
    void fail(const std::string& why) const;
    [[noreturn]] void failAtByte(int line, uint64_t offset, const std::string& why) const;
    void checkHead();
    void append(const char* text, size_t size);
    void endField();
    bool endRecord(CsvRecord& out);

    Source source_;
    CsvEncoding encoding_;
    std::vector<uint8_t> chunk_;
    size_t at_ = 0, size_ = 0;
    uint64_t chunkOffset_ = 0;  // of chunk_[0] in the file (when not UTF-16)
    uint64_t sequenceAt_ = 0;   // where the UTF-8 sequence being checked began
    std::shared_ptr<Utf16Decoder> utf16_;
    bool started_ = false, ended_ = false, cp1251_ = false;
    char separator_ = ',';
    // The record being read.
    std::vector<std::string> cells_;
    size_t recordBytes_ = 0;
    bool quoted_ = false, quotePending_ = false, crPending_ = false;
    bool fieldStarted_ = false;
    int line_ = 1, recordLine_ = 1;
    std::string field_;
    bool done_ = false;
    // Well-formed UTF-8 byte by byte, as isUtf8 has it, across chunks.
    struct Utf8State {
        int need = 0;
        uint32_t cp = 0, least = 0;
        bool feed(uint8_t c);
    } utf8_;
};

// A whole table in memory, for callers that want every row at once.
struct CsvTable {
    std::vector<std::string> header;  // UTF-8
    using Row = CsvRecord;
    std::vector<Row> rows;  // blank records are no rows
    char separator = ',';
    bool windows1251 = false;  // the file was not UTF-8
    bool utf16 = false;
};

// Throws orvex::Error as CsvReader::next does.
CsvTable readCsv(const std::vector<uint8_t>& bytes);

}  // namespace orvex::io
