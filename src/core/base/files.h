// Whole-file reads and safe writes. A save to a regular file writes the new
// bytes whole into a temporary file beside it and renames that over the
// target only when every byte is on disk, so a failed save leaves the old
// file as it was. Where a rename would lose what the user had - other hard
// links, an owner or extended attributes the process cannot give a new file,
// a folder that takes no new files - the complete, synced copy is written
// over the existing file instead. What is already at the path is respected:
// a symlink is followed, a pipe or a terminal is written in place, anything
// else that is not a regular file, and a read-only file, is refused.
// Every moment of a save keeps one whole version on disk: a kill, an ending
// signal or a full disk leaves the old file, the new one, or - while a file
// is overwritten in place - the new bytes under a visible name beside it
// (keptCopyName), which the next open reports (keptCopiesBeside).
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

// Opens a file for reading, refusing at once, without waiting, what is no
// regular file (a folder, a FIFO with or without a writer, a device); the
// descriptor is the caller's to close, and `size`, when given, gets the
// file's size. Throws IoError with the message readFile gives.
int openRegularFile(const std::string& path, uint64_t* size = nullptr);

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

// The visible name of a whole copy an in-place save keeps beside `target`
// while it overwrites it: "NAME.orvex-new", then "NAME.orvex-new-2" up to
// kKeptCopyNames when one is taken; NAME shortened at a character's start
// where the whole would be longer than a folder's names may be.
constexpr int kKeptCopyNames = 99;
std::string keptCopyName(const std::string& target, int n = 1);

// A copy an interrupted in-place save left beside a file, and what the file
// itself holds compared with it.
struct KeptCopy {
    enum class State {
        Same,       // the save ended; the copy is the file's twin
        Different,  // whole, but not the copy: as it was before that save, or saved since
        CutShort    // the file holds only the start of the new bytes
    };
    std::string path;
    State file = State::Same;
};
// The copies beside path (none for a file that is not there or not regular).
std::vector<KeptCopy> keptCopiesBeside(const std::string& path);

// For the fault tests: called at each step of every save below, with the
// byte offset the step is at. It may end the process or raise a signal;
// a non-zero return is an errno the step then fails with as if the system
// had said it. Null (the default) costs nothing.
enum class SaveStep {
    TempWrite,       // before each write of the new bytes into the temporary file
    Reserve,         // before an in-place overwrite reserves the file's blocks
    OverwriteWrite,  // before each write over the existing file
    Overwritten,     // the file written and synced, its kept copy not yet removed
};
using SaveFaultHook = int (*)(SaveStep step, uint64_t offset);
void setSaveFaultHook(SaveFaultHook hook);

}  // namespace orvex
