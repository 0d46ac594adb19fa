#include "core/base/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/error.h"

namespace orvex {

std::string fileErrorMessage(int err) {
    switch (err) {
        case ENOENT: return "File not found";
        case EACCES:
        case EPERM:
        case EROFS: return "File access denied";
        case ENOSPC:
        case EDQUOT: return "Disk full";
        case EISDIR: return "File access denied";
        default: return "I/O error " + std::to_string(err);
    }
}

namespace {

[[noreturn]] void throwErrno(int err) { throw IoError(fileErrorMessage(err)); }

}  // namespace

void writeBytes(std::FILE* f, const void* data, size_t size) {
    if (size > 0 && std::fwrite(data, 1, size, f) != size) throwErrno(errno);
}

std::vector<uint8_t> readFile(const std::string& path, uint64_t maxBytes) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw IoError("File access denied");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throwErrno(errno);
    std::vector<uint8_t> bytes;
    try {
        if (std::fseek(f, 0, SEEK_END) != 0) throwErrno(errno);
        const long size = std::ftell(f);
        if (size < 0) throwErrno(errno);
        if (static_cast<uint64_t>(size) > maxBytes) throw IoError("File too large");
        std::rewind(f);
        bytes.resize(static_cast<size_t>(size));
        if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
            throw IoError("Read beyond end of file");
    } catch (...) {
        std::fclose(f);
        throw;
    }
    std::fclose(f);
    return bytes;
}

void writeFileAtomically(const std::string& path, const std::function<void(std::FILE*)>& writer) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string leaf = ".";  // hidden temporary beside the target
    leaf += target.filename().string();
    leaf += ".XXXXXX";
    const std::string pattern = (dir / leaf).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) throwErrno(errno);
    const std::string tmp(name.data());
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
        const int err = errno;
        close(fd);
        std::remove(tmp.c_str());
        throwErrno(err);
    }
    try {
        writer(f);
        if (std::fflush(f) != 0 || fsync(fileno(f)) != 0) throwErrno(errno);
    } catch (...) {
        std::fclose(f);
        std::remove(tmp.c_str());
        throw;
    }
    if (std::fclose(f) != 0) {
        const int err = errno;
        std::remove(tmp.c_str());
        throwErrno(err);
    }
    // mkstemp makes the file private; a saved document gets the usual rights.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(tmp.c_str(), 0666 & ~mask);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        std::remove(tmp.c_str());
        throwErrno(err);
    }
}

void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeFileAtomically(path, [&](std::FILE* f) { writeBytes(f, bytes.data(), bytes.size()); });
}

}  // namespace orvex
