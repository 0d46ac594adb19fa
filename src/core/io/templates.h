// The gallery of templates: designs with placeholders (`{Название}`) that a
// shop fills for each client. The program's own templates are installed in
// share/orvex/templates beside the programs (in a build, build/templates);
// a user's own go in $XDG_DATA_HOME/orvex/templates (~/.local/share/...),
// and $ORVEX_TEMPLATES may name more folders (separated by ':'). A
// template's name is its file's name without ".rvx"; the first folder that
// has a name wins.
#pragma once

#include <string>
#include <vector>

namespace orvex::io {

struct TemplateFile {
    std::string name;  // "Печать организации"
    std::string path;
};

// The folders searched, in order: $ORVEX_TEMPLATES, the user's, the program's.
std::vector<std::string> templateFolders();

// Every template of those folders, sorted by name.
std::vector<TemplateFile> findTemplates();

// A template by its name, or a path to a .rvx taken as it is; empty when the
// name is none of the gallery's.
std::string templatePath(const std::string& nameOrPath);

}  // namespace orvex::io
