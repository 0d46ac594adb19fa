// Whole-file reads and safe writes. A save to a regular file writes a
// temporary file beside it and renames it over the target only when every
// byte is on disk, so a failed save leaves the old file as it was. What is
// already at the path is respected: a symlink is followed, a pipe or a
// terminal is written in place, anything else that is not a regular file,
// and a read-only file, is refused.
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

// Reads a whole file. Throws IoError "File not found", "File access denied",
// or "File too large" beyond maxBytes.
std::vector<uint8_t> readFile(const std::string& path, uint64_t maxBytes);

// Writes bytes to path. A new or regular file is replaced atomically and keeps
// the old file's mode and, where the process may, its owner; a symlink's
// target is what is replaced; a FIFO or character device is written in place.
// Throws IoError on failure ("Disk full", "File access denied", ...), leaving
// no temporary file behind and an existing file as it was.
void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// Same, for writers that stream into a FILE*; the writer throws on failure.
void writeFileAtomically(const std::string& path, const std::function<void(std::FILE*)>& writer);

}  // namespace orvex
