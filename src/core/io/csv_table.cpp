/*
 * Reads a CSV table one record at a time from a chunked byte source. start reads a head of the
 * file and, when a byte order mark shows UTF-16, wraps the source in Utf16Decoder so the rest sees
 * UTF-8. It also skips a UTF-8 mark, settles UTF-8 or Windows-1251 when asked to detect, and picks
 * the separator from the header row. next feeds each byte through a state machine of quotes,
 * separators and line breaks, validating UTF-8 or mapping Windows-1251 through a table and
 * enforcing cell, record and column limits. It returns only records with a non-empty cell,
 * together with the line they started on. readCsv runs the reader over a byte vector and takes the
 * first record as the header.
 */
#include "core/io/csv_table.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/base/error.h"
#include "core/base/quoting.h"
#include "core/text/codepage.h"
#include "core/text/utf8.h"

namespace orvex::io {

namespace {

// The separator the header row uses most, outside quotes.
char separatorOf(const uint8_t* text, size_t size) {
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(text[i]);
        // Only the first line outside quotes is counted; a quoted line break does not end it.
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r')) break;
        else if (!quoted) comma += c == ',', semicolon += c == ';', tab += c == '\t';
    }
    // Example: "a;b,c" has one semicolon and one comma, so ';' wins the tie. A line with no
    // separator gives ','.
    if (tab > comma && tab > semicolon) return '\t';
    return semicolon >= comma && semicolon > 0 ? ';' : ',';
}

constexpr const char* kNotUtf8 = "текст не в UTF-8, хотя начало таблицы в UTF-8: сохраните таблицу в одной кодировке";
constexpr const char* kMixed = "текст не в UTF-8, хотя остальная таблица в UTF-8: сохраните таблицу в одной кодировке";
constexpr const char* kNotUtf16 = "текст UTF-16 повреждён (половина пары знаков или лишний байт)";

// The byte a UTF-16 unit that is no character becomes: no UTF-8 holds it,
// so the reader's own check stops there.
constexpr uint8_t kBadUnit = 0xFF;

// What office programs pad cells with: spaces, tabs, no-break spaces.
void trim(std::string& s) {
    auto padAt = [&](size_t i) -> size_t {
        if (s[i] == ' ' || s[i] == '\t') return 1;
        return s.compare(i, 2, "\xC2\xA0") == 0 ? 2 : 0;
    };
    size_t begin = 0;
    // Each step removes a one-byte pad or a two-byte no-break space; the loop below does the same
    // from the end.
    for (size_t n; begin < s.size() && (n = padAt(begin)) > 0;) begin += n;
    size_t end = s.size();
    for (;;) {
        if (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
        else if (end >= begin + 2 && s.compare(end - 2, 2, "\xC2\xA0") == 0) end -= 2;
        else break;
    }
    s = s.substr(begin, end - begin);
}

// Each Windows-1251 byte as UTF-8.
const std::array<std::string, 256>& cp1251Table() {
    // Built once on first use from the text module's Windows-1251 conversion, so next maps each
    // byte with a single lookup.
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = text::toUtf8(text::fromCp1251(std::string(1, char(b))));
        return t;
    }();
    return table;
}

}  // namespace

// UTF-16 (either byte order) from the file, handed on as UTF-8 a chunk at a
// time, so the reader sees the table as if it were saved in UTF-8.
class Utf16Decoder {
public:
    Utf16Decoder(CsvReader::Source raw, bool bigEndian, std::vector<uint8_t> first)
        : raw_(std::move(raw)), bigEndian_(bigEndian), buf_(std::move(first)), size_(buf_.size()) {}

    // First hands out decoded UTF-8 left over from the previous call. It then decodes one
    // character at a time until most bytes are given or the input ends.
    size_t read(uint8_t* into, size_t most) {
        size_t n = 0;
        while (n < most) {
            if (outAt_ < out_.size()) {
                const size_t k = std::min(most - n, out_.size() - outAt_);
                std::memcpy(into + n, out_.data() + outAt_, k);
                n += k, outAt_ += k;
                continue;
            }
            out_.clear(), outAt_ = 0;
            if (!decodeOne()) break;
        }
        return n;
    }

    size_t heldBytes() const { return buf_.capacity() + out_.capacity(); }
    // Of the first unit that was no character, from the file's start.
    uint64_t badOffset() const { return badOffset_; }

private:
    bool byte(uint8_t& b) {
        if (at_ == size_) {
            if (ended_) return false;
            // The first buffer is the head's remainder, passed in by CsvReader; after it, chunks
            // of kCsvChunkBytes are read.
            if (buf_.size() != kCsvChunkBytes) buf_ = std::vector<uint8_t>(kCsvChunkBytes);  // the head is read
            at_ = 0;
            size_ = raw_(buf_.data(), buf_.size());
            if (size_ == 0) return ended_ = true, false;
        }
        b = buf_[at_++];
        ++offset_;
        return true;
    }
    // 0: the end; 1: a lone byte at the end; 2: a unit.
    int unit(uint16_t& u) {
        if (havePushed_) return havePushed_ = false, u = pushed_, 2;
        uint8_t a = 0, b = 0;
        if (!byte(a)) return 0;
        if (!byte(b)) return 1;
        u = bigEndian_ ? uint16_t(a << 8 | b) : uint16_t(b << 8 | a);
        return 2;
    }
    void bad(uint64_t at) {
        // Only the first bad offset is kept, and it is the one next reports.
        if (!sawBad_) sawBad_ = true, badOffset_ = at;
        out_ += static_cast<char>(kBadUnit);
    }
    bool decodeOne() {
        const uint64_t at = offset_;
        uint16_t u = 0;
        const int got = unit(u);
        if (got == 0) return false;
        if (got == 1) return bad(at), true;
        char32_t cp = u;
        if (u >= 0xD800 && u <= 0xDBFF) {
            uint16_t low = 0;
            const int next = unit(low);
            if (next == 2 && low >= 0xDC00 && low <= 0xDFFF) {
                // Example: units D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00);
            } else {
                // The unit after a lone high surrogate is held for the next call rather than lost,
                // so a following ordinary character still decodes.
                if (next == 2) havePushed_ = true, pushed_ = low;
                return bad(at), true;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return bad(at), true;
        }
        text::appendUtf8(out_, cp);
        return true;
    }

    CsvReader::Source raw_;
    bool bigEndian_;
    std::vector<uint8_t> buf_;
    size_t at_ = 0, size_;
    bool ended_ = false, havePushed_ = false, sawBad_ = false;
    uint16_t pushed_ = 0;
    uint64_t offset_ = 2, badOffset_ = 0;  // the byte order mark comes first
    std::string out_;
    size_t outAt_ = 0;
};

// No overlong forms, no surrogates, nothing above U+10FFFF.
bool CsvReader::Utf8State::feed(uint8_t c) {
    if (need == 0) {
        if (c < 0x80) return true;
        // need is the count of continuation bytes still due, cp holds the lead byte's payload
        // bits, and least is the smallest code point that length may encode.
        if ((c & 0xE0) == 0xC0) need = 1, cp = c & 0x1F, least = 0x80;
        else if ((c & 0xF0) == 0xE0) need = 2, cp = c & 0x0F, least = 0x800;
        else if ((c & 0xF8) == 0xF0) need = 3, cp = c & 0x07, least = 0x10000;
        else return false;
        return true;
    }
    // A non-continuation byte in mid-sequence fails, as do lead bytes 80..BF and F8..FF above.
    if ((c & 0xC0) != 0x80) return false;
    cp = cp << 6 | (c & 0x3F);
    // Example: C0 80 builds cp = 0 with least 0x80, so it fails as overlong.
    return --need > 0 || (cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF));
}

CsvReader::CsvReader(Source source, CsvEncoding encoding) : source_(std::move(source)), encoding_(encoding) {}

size_t CsvReader::heldBytes() const {
    size_t n = chunk_.capacity() + cells_.capacity() * sizeof(std::string) + field_.capacity();
    for (const std::string& c : cells_) n += c.capacity();
    return n + (utf16_ ? utf16_->heldBytes() : 0);
}

bool CsvReader::fill() {
    if (ended_) return false;
    if (chunk_.size() != kCsvChunkBytes) chunk_ = std::vector<uint8_t>(kCsvChunkBytes);  // the head is read
    // chunkOffset_ advances by the previous chunk's size before the new read, so it stays the
    // stream offset of chunk_[0].
    chunkOffset_ += size_;
    at_ = 0;
    size_ = source_(chunk_.data(), chunk_.size());
    ended_ = size_ == 0;
    return !ended_;
}

void CsvReader::start() {
    started_ = true;
    auto readHead = [&] {
        chunk_.resize(kCsvEncodingHeadBytes);
        size_ = 0;
        // Short reads are repeated until the head is full or the source ends.
        while (size_ < chunk_.size()) {
            const size_t n = source_(chunk_.data() + size_, chunk_.size() - size_);
            if (n == 0) {
                ended_ = true;
                break;
            }
            size_ += n;
        }
    };
    readHead();
    if (size_ >= 2 && ((chunk_[0] == 0xFF && chunk_[1] == 0xFE) || (chunk_[0] == 0xFE && chunk_[1] == 0xFF))) {
        const bool bigEndian = chunk_[0] == 0xFE;
        std::vector<uint8_t> rest(chunk_.begin() + 2, chunk_.begin() + static_cast<ptrdiff_t>(size_));
        // A source that already ended has been drained, so the decoder gets an empty source;
        // otherwise the decoder takes over the original. source_ then reads from the decoder, and
        // the head is read again as UTF-8.
        utf16_ = std::make_shared<Utf16Decoder>(ended_ ? Source([](uint8_t*, size_t) { return size_t{0}; })
                                                       : std::move(source_),
                                                bigEndian, std::move(rest));
        source_ = [d = utf16_](uint8_t* into, size_t most) { return d->read(into, most); };
        ended_ = false;
        encoding_ = CsvEncoding::Utf8;
        readHead();
    }
    // at_ skips a UTF-8 byte order mark, and checkHead treats at_ == 3 as the file declaring
    // UTF-8.
    if (size_ >= 3 && std::memcmp(chunk_.data(), "\xEF\xBB\xBF", 3) == 0) at_ = 3;
    if (encoding_ == CsvEncoding::Detect) checkHead();
    cp1251_ = encoding_ == CsvEncoding::Windows1251;
    separator_ = separatorOf(chunk_.data() + at_, size_ - at_);
}

// UTF-8 when the head is well formed. A head with stray bytes is
// Windows-1251 unless it says it is UTF-8 (a byte order mark) or holds more
// UTF-8 Cyrillic letters (D0 xx, D1 xx) than stray bytes: that is a UTF-8
// table with a line pasted from elsewhere, which Windows-1251 would turn
// into nonsense everywhere else.
void CsvReader::checkHead() {
    const std::string_view head(reinterpret_cast<const char*>(chunk_.data()), size_);
    size_t stray = 0, cyrillic = 0, firstStray = std::string_view::npos;
    for (size_t i = at_; i < size_;) {
        const size_t n = utf8SequenceAt(head, i);
        if (n == 0) {
            // A sequence cut by the end of the head is judged with the rest.
            if (!ended_ && size_ - i < 4) break;
            if (firstStray == std::string_view::npos) firstStray = i;
            ++stray, ++i;
            continue;
        }
        cyrillic += n == 2 && (head[i] == '\xD0' || head[i] == '\xD1');
        i += n;
    }
    if (stray == 0) {
        encoding_ = CsvEncoding::Utf8;
    } else if (cyrillic > stray || at_ == 3) {
        int line = 1;
        // The line of the first stray byte counts LF and lone CR as breaks, so CR LF counts once.
        for (size_t i = at_; i < firstStray; ++i)
            line += head[i] == '\n' || (head[i] == '\r' && (i + 1 == size_ || head[i + 1] != '\n'));
        failAtByte(line, firstStray, kMixed);
    } else {
        encoding_ = CsvEncoding::Windows1251;
    }
}

void CsvReader::failAtByte(int line, uint64_t offset, const std::string& why) const {
    throw Error("строка " + std::to_string(line) + ", байт " + std::to_string(offset) + ": " + why);
}

// cells_.size() + 1 is the column being read, since finished cells are already in cells_.
void CsvReader::fail(const std::string& why) const {
    throw Error("строка " + std::to_string(recordLine_) + ", столбец " + std::to_string(cells_.size() + 1) + ": " +
                why);
}

void CsvReader::append(const char* text, size_t size) {
    // Both limits are checked before appending, so an oversize cell throws instead of growing
    // field_.
    if (field_.size() + size > kMaxCsvCellBytes)
        fail("в ячейке не больше " + std::to_string(kMaxCsvCellBytes) + " байт");
    if (recordBytes_ + size > kMaxCsvRecordBytes)
        fail("в строке таблицы не больше " + std::to_string(kMaxCsvRecordBytes) + " байт");
    field_.append(text, size);
    recordBytes_ += size;
}

void CsvReader::endField() {
    trim(field_);
    cells_.push_back(std::move(field_));
    field_.clear();
    fieldStarted_ = false;
}

bool CsvReader::endRecord(CsvRecord& out) {
    endField();
    // A record whose cells are all empty is dropped. Its line still counts, so later records keep
    // their true line numbers.
    const bool has = std::any_of(cells_.begin(), cells_.end(), [](const std::string& c) { return !c.empty(); });
    if (has) {
        out.line = recordLine_;
        out.cells = std::move(cells_);
    }
    cells_.clear();
    recordBytes_ = 0;
    return has;
}

bool CsvReader::next(CsvRecord& out) {
    if (!started_) start();
    const auto& table = cp1251Table();
    for (;;) {
        if (at_ == size_ && !fill()) {
            // done_ lets the end of input return the last unterminated record once, and false on
            // every later call.
            if (done_) return false;
            done_ = true;
            if (utf8_.need > 0) failAtByte(line_, sequenceAt_, kNotUtf8);
            // A quote still pending at the end was the field's closing quote, so only a quote left
            // open is an error.
            if (quoted_ && !quotePending_)
                throw Error("строка " + std::to_string(recordLine_) + ": кавычка не закрыта до конца файла");
            return endRecord(out);
        }
        const uint8_t c = chunk_[at_++];
        if (!cp1251_) {
            // sequenceAt_ is set only at a sequence's first byte, so an error reports where the
            // broken character began.
            if (utf8_.need == 0) sequenceAt_ = chunkOffset_ + at_ - 1;
            if (!utf8_.feed(c)) {
                // Bad UTF-16 shows up here as the marker byte and is reported at the decoder's
                // offset in the file.
                if (utf16_) failAtByte(line_, utf16_->badOffset(), kNotUtf16);
                failAtByte(line_, sequenceAt_, kNotUtf8);
            }
        }
        if (cp1251_ && c == 0x98) failAtByte(line_, chunkOffset_ + at_ - 1, "байта 0x98 нет в кодировке Windows-1251");
        // An LF straight after a CR completes the same line break.
        if (crPending_) {
            crPending_ = false;
            if (c == '\n') continue;
        }
        if (quotePending_) {
            quotePending_ = false;
            // Example: the quoted cell "a""b" reads as a"b. Any byte other than a second quote
            // ends the quoted part.
            if (c == '"') {
                append("\"", 1);
                continue;
            }
            quoted_ = false;  // that quote closed the field; c is read outside quotes
        } else if (quoted_) {
            if (c == '"') {
                quotePending_ = true;
                continue;
            }
            // Line breaks inside quotes stay in the cell but still advance the line count.
            if (c == '\n') ++line_;
            if (cp1251_) append(table[c].data(), table[c].size());
            else append(reinterpret_cast<const char*>(&c), 1);
            continue;
        }
        // A quote opens quoting only at the start of a field; elsewhere it is kept as text.
        if (c == '"' && !fieldStarted_) {
            quoted_ = fieldStarted_ = true;
        } else if (c == static_cast<uint8_t>(separator_)) {
            endField();
            // Checked at each separator, counting the cell that begins after it, so a row is
            // refused as soon as it passes kMaxCsvColumns.
            if (cells_.size() + 1 > kMaxCsvColumns)
                fail("в таблице не больше " + std::to_string(kMaxCsvColumns) + " столбцов");
        } else if (c == '\r' || c == '\n') {
            crPending_ = c == '\r';
            const bool has = endRecord(out);
            ++line_;
            // recordLine_ names the line where the next record begins, used for its messages and
            // its CsvRecord.
            recordLine_ = line_;
            if (has) return true;
        } else {
            if (cp1251_) append(table[c].data(), table[c].size());
            else append(reinterpret_cast<const char*>(&c), 1);
            fieldStarted_ = true;
        }
    }
}

CsvTable readCsv(const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    CsvReader reader([&](uint8_t* into, size_t most) {
        const size_t n = std::min(most, bytes.size() - at);
        std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(at), n, into);
        at += n;
        return n;
    });
    CsvTable table;
    CsvRecord record;
    // The first non-empty record is the header; an empty input leaves both the header and rows
    // empty.
    if (reader.next(record)) table.header = std::move(record.cells);
    while (reader.next(record)) table.rows.push_back(std::move(record));
    // The separator and encoding are settled in start, which the first next call runs.
    table.separator = reader.separator();
    table.windows1251 = reader.windows1251();
    table.utf16 = reader.utf16();
    return table;
}

}  // namespace orvex::io
