// Parameter files (".rvx"): one complete design with the states of the
// window's controls, as one fixed list of little-endian items with no header.
// Reading is all or nothing: the whole file is parsed and checked first, then
// applied, so a bad file leaves the design and the controls as they were.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/form/controls.h"
#include "core/form/form.h"
#include "core/model/design_limits.h"
#include "core/model/design.h"

namespace orvex::io {

struct Document {
    model::TSealDesign design;
    form::ControlState controls;
    bool operator==(const Document&) const = default;
};

// The file bytes of a design. Throws orvex::Error, naming what is too large,
// for a design its reader would refuse (design_limits.h): more segments or
// picture pixels than a file holds, or more bytes.
std::vector<uint8_t> writeParameters(const model::TSealDesign& design, const form::ControlState& controls);

// A number of the design records beyond this is no value of any design (the
// largest frame is 200 mm): it is taken as damage at load.
constexpr double kMaxStoredNumber = 1e6;
// Outline points lie within this many millimetres of the centre after a load.
constexpr double kMaxOutlineMm = 1000;

// A stored value a read could not use. Either a field's text that did not
// read as a number ("'0,2,' is not a valid floating point value"): the field
// then holds what the design records say; or a number of the design records
// that is not finite or absurdly large (`key` set): the field then holds the
// start-up value, and outline points are moved towards the centre; or a
// picture larger than a file holds (an earlier version wrote such files):
// it is brought down to the limits, `found` and `used` its sizes.
enum class ReadProblemKind { Value, PictureReduced };
struct ReadProblem {
    std::optional<form::TextId> control;  // the field whose stored text it was
    std::string found;                    // that text or number, as the file has it
    std::string message;                  // what was wrong and, for records, what is used
    std::string used;                     // what the field holds after the read
    std::string key;                      // the record's field ("ringLines.2.topOffset")
    ReadProblemKind kind = ReadProblemKind::Value;
};

// What a read reports besides failing: every problem of the file, in file
// order, so that one message can list them all.
struct ReadReport {
    std::vector<ReadProblem> problems;
};

// The one message for a read with problems, in Russian, naming the file and
// each field with the text found and the value used (in `shown` notation).
std::string describeProblems(const ReadReport& report, const std::string& fileName, const NumberLocale& shown);

// Reads a file into the document. On any error (a short file: "Read beyond end
// of file"; a bad picture: "Bitmap image is not valid"; too many segments, a
// blob longer than the file, bad RTF, a picture past the BMP reader's
// limits, or one past a file's limits in fewer bytes than this program ever
// stored it in) throws and leaves the document untouched.
ReadReport readParameters(const uint8_t* data, size_t size, Document& document, const form::NumberLocale& locale);

// File wrappers. Saving is atomic; loading reads the whole file first.
void saveParameters(const std::string& path, const Document& document);
ReadReport loadParameters(const std::string& path, Document& document, const form::NumberLocale& locale);

// The name a save or open dialog's choice is used under: ".rvx" is appended
// unless the name already contains ".rvx" (case-sensitive) anywhere.
std::string withRvxExtension(const std::string& name);

// A fresh document: the start-up design (with the working folder's start-up
// picture) and the controls of a fresh window.
Document startupDocument(const form::NumberLocale& locale, const std::string& folder = ".");

}  // namespace orvex::io
