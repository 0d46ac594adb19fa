#include "core/io/csv_table.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/base/error.h"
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
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r')) break;
        else if (!quoted) comma += c == ',', semicolon += c == ';', tab += c == '\t';
    }
    if (tab > comma && tab > semicolon) return '\t';
    return semicolon >= comma && semicolon > 0 ? ';' : ',';
}

constexpr const char* kNotUtf8 = "текст не в UTF-8, хотя начало таблицы в UTF-8: сохраните таблицу в одной кодировке";

// Each Windows-1251 byte as UTF-8.
const std::array<std::string, 256>& cp1251Table() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = text::toUtf8(text::fromCp1251(std::string(1, char(b))));
        return t;
    }();
    return table;
}

}  // namespace

// No overlong forms, no surrogates, nothing above U+10FFFF.
bool CsvReader::Utf8State::feed(uint8_t c) {
    if (need == 0) {
        if (c < 0x80) return true;
        if ((c & 0xE0) == 0xC0) need = 1, cp = c & 0x1F, least = 0x80;
        else if ((c & 0xF0) == 0xE0) need = 2, cp = c & 0x0F, least = 0x800;
        else if ((c & 0xF8) == 0xF0) need = 3, cp = c & 0x07, least = 0x10000;
        else return false;
        return true;
    }
    if ((c & 0xC0) != 0x80) return false;
    cp = cp << 6 | (c & 0x3F);
    return --need > 0 || (cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF));
}

CsvReader::CsvReader(Source source, CsvEncoding encoding) : source_(std::move(source)), encoding_(encoding) {}

size_t CsvReader::heldBytes() const {
    size_t n = chunk_.capacity() + cells_.capacity() * sizeof(std::string) + field_.capacity();
    for (const std::string& c : cells_) n += c.capacity();
    return n;
}

bool CsvReader::fill() {
    if (ended_) return false;
    if (chunk_.size() != kCsvChunkBytes) chunk_ = std::vector<uint8_t>(kCsvChunkBytes);  // the head is read
    at_ = 0;
    size_ = source_(chunk_.data(), chunk_.size());
    ended_ = size_ == 0;
    return !ended_;
}

void CsvReader::start() {
    started_ = true;
    chunk_.resize(kCsvEncodingHeadBytes);
    size_ = 0;
    while (size_ < chunk_.size()) {
        const size_t n = source_(chunk_.data() + size_, chunk_.size() - size_);
        if (n == 0) {
            ended_ = true;
            break;
        }
        size_ += n;
    }
    if (size_ >= 3 && std::memcmp(chunk_.data(), "\xEF\xBB\xBF", 3) == 0) at_ = 3;
    if (encoding_ == CsvEncoding::Detect) {
        Utf8State check;
        size_t i = at_;
        while (i < size_ && check.feed(chunk_[i])) ++i;
        // A sequence cut by the end of the head is judged with the rest.
        const bool utf8 = i == size_ && (check.need == 0 || !ended_);
        encoding_ = utf8 ? CsvEncoding::Utf8 : CsvEncoding::Windows1251;
    }
    cp1251_ = encoding_ == CsvEncoding::Windows1251;
    separator_ = separatorOf(chunk_.data() + at_, size_ - at_);
}

void CsvReader::fail(const std::string& why) const {
    throw Error("строка " + std::to_string(recordLine_) + ", столбец " + std::to_string(cells_.size() + 1) + ": " +
                why);
}

void CsvReader::append(const char* text, size_t size) {
    if (field_.size() + size > kMaxCsvCellBytes)
        fail("в ячейке не больше " + std::to_string(kMaxCsvCellBytes) + " байт");
    if (recordBytes_ + size > kMaxCsvRecordBytes)
        fail("в строке таблицы не больше " + std::to_string(kMaxCsvRecordBytes) + " байт");
    field_.append(text, size);
    recordBytes_ += size;
}

void CsvReader::endField() {
    cells_.push_back(std::move(field_));
    field_.clear();
    fieldStarted_ = false;
}

bool CsvReader::endRecord(CsvRecord& out) {
    endField();
    const bool has = recordHasText_;
    if (has) {
        out.line = recordLine_;
        out.cells = std::move(cells_);
    }
    cells_.clear();
    recordHasText_ = false;
    recordBytes_ = 0;
    return has;
}

bool CsvReader::next(CsvRecord& out) {
    if (!started_) start();
    const auto& table = cp1251Table();
    for (;;) {
        if (at_ == size_ && !fill()) {
            if (done_) return false;
            done_ = true;
            if (utf8_.need > 0) throw Error("строка " + std::to_string(line_) + ": " + kNotUtf8);
            if (quoted_ && !quotePending_)
                throw Error("строка " + std::to_string(recordLine_) + ": кавычка не закрыта до конца файла");
            return endRecord(out);
        }
        const uint8_t c = chunk_[at_++];
        if (!cp1251_ && !utf8_.feed(c)) throw Error("строка " + std::to_string(line_) + ": " + kNotUtf8);
        if (crPending_) {
            crPending_ = false;
            if (c == '\n') continue;
        }
        if (quotePending_) {
            quotePending_ = false;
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
            if (c == '\n') ++line_;
            if (cp1251_) append(table[c].data(), table[c].size());
            else append(reinterpret_cast<const char*>(&c), 1);
            continue;
        }
        if (c == '"' && !fieldStarted_) {
            quoted_ = fieldStarted_ = recordHasText_ = true;
        } else if (c == static_cast<uint8_t>(separator_)) {
            endField();
            recordHasText_ = true;
            if (cells_.size() + 1 > kMaxCsvColumns)
                fail("в таблице не больше " + std::to_string(kMaxCsvColumns) + " столбцов");
        } else if (c == '\r' || c == '\n') {
            crPending_ = c == '\r';
            const bool has = endRecord(out);
            ++line_;
            recordLine_ = line_;
            if (has) return true;
        } else {
            if (cp1251_) append(table[c].data(), table[c].size());
            else append(reinterpret_cast<const char*>(&c), 1);
            fieldStarted_ = recordHasText_ = true;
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
    if (reader.next(record)) table.header = std::move(record.cells);
    while (reader.next(record)) table.rows.push_back(std::move(record));
    table.separator = reader.separator();
    table.windows1251 = reader.windows1251();
    return table;
}

}  // namespace orvex::io
