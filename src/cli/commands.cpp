#include "cli/commands.h"

namespace orvex::cli {

int runRender(const std::vector<std::string>& args);
int runNew(const std::vector<std::string>& args);
int runDump(const std::vector<std::string>& args);
int runSet(const std::vector<std::string>& args);
int runRetouch(const std::vector<std::string>& args);

const std::vector<Command>& commandTable() {
    static const std::vector<Command> table = {
        {"new", runNew},
        {"dump", runDump},
        {"set", runSet},
        {"render", runRender},
        {"retouch", runRetouch},
    };
    return table;
}

}  // namespace orvex::cli
