// Whole-file reads and atomic writes. A save writes a temporary file beside the
// target and renames it over the target only when every byte is on disk, so a
// failed save leaves the old file as it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace orvex {

// The message of a failed file operation: "File not found", "File access
// denied", "Disk full", ... for the system's error number.
std::string fileErrorMessage(int err);

// Writes size bytes to f. Throws IoError with fileErrorMessage when they do
// not all go (a full disk, a closed pipe).
void writeBytes(std::FILE* f, const void* data, size_t size);

// Reads a whole file. Throws IoError "File not found", "File access denied",
// or "File too large" beyond maxBytes.
std::vector<uint8_t> readFile(const std::string& path, uint64_t maxBytes);

// Writes bytes to path atomically. Throws IoError on failure ("Disk full",
// "File access denied", ...), leaving no temporary file behind.
void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// Same, for writers that stream into a FILE*; the writer throws on failure.
void writeFileAtomically(const std::string& path, const std::function<void(std::FILE*)>& writer);

}  // namespace orvex
