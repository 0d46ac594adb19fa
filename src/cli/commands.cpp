#include "cli/commands.h"

namespace orvex::cli {

int runRender(const std::vector<std::string>& args);

const std::vector<Command>& commandTable() {
    static const std::vector<Command> table = {
        {"render", runRender},
    };
    return table;
}

}  // namespace orvex::cli
