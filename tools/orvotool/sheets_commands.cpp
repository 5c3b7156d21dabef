// The `sheets` commands: the tile sheets to and from everyday formats.
#include "commands.h"

#include <CLI/CLI.hpp>

namespace orvotool {

void AddSheetCommands(CLI::App& app)
{
    CLI::App* group = app.add_subcommand("sheets", "the tile sheets");
    group->require_subcommand(1);
}

} // namespace orvotool
