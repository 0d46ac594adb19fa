// Whole-file reads and safe writes. A save to a regular file writes the new
// bytes whole into a temporary file beside it and renames that over the
// target only when every byte is on disk, so a failed save leaves the old
// file as it was. Where a rename would lose what the user had - other hard
// links, an owner or extended attributes the process cannot give a new file,
// a folder that takes no new files - the complete, synced copy is written
// over the existing file instead. What is already at the path is respected:
// a symlink is followed, a pipe or a terminal is written in place, anything
// else that is not a regular file, and a read-only file, is refused.
// Temporary files cannot outlive their process: they have no name until they
// are complete where the file system allows, and otherwise carry the process
// id, so the next save into the folder removes those of ended processes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace orvex {

// The message of a failed file operation: "File not found", "File access
// denied", "Disk full", ..., or "I/O error: " with the system's reason.
std::string fileErrorMessage(int err);

// Writes size bytes to f. Throws IoError with fileErrorMessage when they do
// not all go (a full disk, a closed pipe).
void writeBytes(std::FILE* f, const void* data, size_t size);

// A look at a file's first bytes before the rest is read: check gets up to
// `bytes` of them (fewer in a shorter file) and throws to refuse the file.
struct HeadCheck {
    size_t bytes = 0;
    std::function<void(const uint8_t* data, size_t size)> check;
};

// Reads a whole file. Throws IoError "File not found", "File access denied",
// or "File too large" beyond maxBytes, all before anything is read, and
// whatever head.check throws once the head is read.
std::vector<uint8_t> readFile(const std::string& path, uint64_t maxBytes, const HeadCheck& head = {});

// Writes bytes to path. A new or regular file is replaced atomically and keeps
// the old file's mode, owner and extended attributes (or, where a rename
// cannot keep them, is overwritten in place from a synced copy); a symlink's
// target is what is written; a FIFO or character device is written in place.
// Throws IoError on failure ("Disk full", "File access denied (the file is
// write-protected)", "... (the folder takes no new files)", ...), leaving no
// temporary file behind and an existing file as it was - except when writing
// in place fails midway: the message then names the kept copy ("NAME.new").
void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// Same, for writers that stream into a FILE*; the writer throws on failure.
// `expectedBytes`, when the writer knows how much it will write, lets the
// file system reserve the blocks at once (faster than page by page, and a
// full disk is found before a byte is written).
void writeFileAtomically(const std::string& path, const std::function<void(std::FILE*)>& writer,
                         uint64_t expectedBytes = 0);

}  // namespace orvex
