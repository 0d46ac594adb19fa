#include "cli/commands.h"

namespace orvex::cli {

const std::vector<Command>& commandTable() {
    static const std::vector<Command> table = {};
    return table;
}

}  // namespace orvex::cli
