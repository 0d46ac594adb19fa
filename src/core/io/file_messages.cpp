/*
 * Builds the Russian messages shown when a file cannot be opened or saved, and a note about copies
 * that an interrupted save left beside a file. Each message names the file and its folder. It
 * matches the system's reason text against known markers and, for some reasons, checks the disk
 * itself (whether the folder exists, whether the file or folder may be written) to choose its
 * advice. The system's reason follows in brackets, except for an unrecognised open failure, where
 * it follows a colon.
 */
#include "core/io/file_messages.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/base/quoting.h"

namespace orvex::io {

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A bare name lies in ".", and a file at the root keeps "/" rather than an empty string: "/a"
// gives "/", and "x/y/z" gives "x/y".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file's name, quoted when it holds control characters.
std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return quotedName(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string shownFolderOf(const std::string& path) { return quotedName(folderOf(path)); }

// Any stat failure, including having no right to look, counts as not existing.
bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// The system's text in brackets after ours, when there is one.
std::string withReason(std::string text, const std::string& reason) {
    // An empty reason adds no empty brackets.
    return reason.empty() ? text : text + " (" + reason + ")";
}

}  // namespace

std::string openFailureMessage(const std::string& path, const std::string& reason) {
    const std::string name = "«" + nameOf(path) + "»";
    // A missing file is blamed on its folder when the folder itself is gone, so the user is not
    // sent to pick another file there.
    if (startsWith(reason, kFileNotFound)) {
        if (!exists(folderOf(path)))
            return withReason("Папка «" + shownFolderOf(path) + "» не найдена: выберите файл в другой папке", reason);
        return withReason("Файл " + name + " не найден в папке «" + shownFolderOf(path) + "»: выберите другой", reason);
    }
    // kIsAFolder is matched anywhere in the reason; the other markers are matched only at its
    // start.
    if (reason.find(kIsAFolder) != std::string::npos)
        return withReason(name + " — папка, а не файл: выберите файл в ней", reason);
    if (startsWith(reason, kFileAccessDenied))
        return withReason("Файл " + name + " не открыт: нет права читать его; откройте копию или попросите владельца",
                          reason);
    // An unrecognised reason is the only explanation given, so it follows a colon rather than
    // sitting in brackets.
    return "Файл " + name + " не открыт: " + reason;
}

std::string saveFailureMessage(const std::string& path, const std::string& reason) {
    const std::string name = "«" + nameOf(path) + "»", folder = "«" + shownFolderOf(path) + "»";
    // A missing folder is checked before any reason, because then none of the reason-specific
    // advice can apply.
    if (!exists(folderOf(path)))
        return withReason("Папка " + folder + " не найдена: выберите другую", reason);
    if (startsWith(reason, kDiskFull))
        return withReason("Не хватает места на диске для " + name + ": освободите место или выберите другую папку",
                          reason);
    if (reason.find(kIsAFolder) != std::string::npos)
        return withReason("На месте " + name + " — папка: выберите другое имя", reason);
    if (startsWith(reason, kFileAccessDenied)) {
        // An existing file that may be written is saved even where its folder
        // takes no new files; a new file needs a folder that does.
        // The save says which it was; other callers are checked here.
        const bool saysFile = reason.find(kFileWriteProtected) != std::string::npos;
        const bool saysFolder = reason.find(kFolderTakesNoFiles) != std::string::npos;
        // When the reason names neither case, the disk decides: an existing file without write
        // access blames the file, and a missing file in a folder without write access blames the
        // folder. Otherwise the general message below is used.
        if (saysFile || (!saysFolder && exists(path) && access(path.c_str(), W_OK) != 0))
            return withReason("Файл " + name + " защищён от записи: сохраните под другим именем", reason);
        if (saysFolder || (!exists(path) && access(folderOf(path).c_str(), W_OK) != 0))
            return withReason("Папка " + folder + " защищена от записи: выберите другую", reason);
    }
    return withReason("Файл " + name + " не сохранён в папке " + folder, reason);
}

std::string keptCopiesNote(const std::string& path) {
    std::string note;
    // Each copy kept beside the file adds one sentence, on its own line. With no kept copies the
    // note is empty.
    for (const KeptCopy& copy : keptCopiesBeside(path)) {
        const std::string file = "«" + nameOf(path) + "»", kept = "«" + nameOf(copy.path) + "»";
        if (!note.empty()) note += "\n";
        switch (copy.file) {
            case KeptCopy::State::CutShort:
                note += "Сохранение в " + file + " было прервано, и файл записан не полностью; целый новый файл — " +
                        kept + " рядом с ним: откройте его и сохраните как " + file;
                break;
            case KeptCopy::State::Different:
                note += "Рядом с " + file + " лежит " + kept +
                        " — целая копия прерванного сохранения; сам файл тоже целый, но другой (прежний или "
                        "сохранённый позже)";
                break;
            case KeptCopy::State::Same:
                note += "Рядом с " + file + " лежит " + kept +
                        " — копия прерванного сохранения; файлы одинаковы и оба целые, копию можно удалить";
                break;
        }
    }
    return note;
}

}  // namespace orvex::io
