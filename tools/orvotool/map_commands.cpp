// The `map` commands: the maps to and from everyday formats.
#include "commands.h"

#include <CLI/CLI.hpp>

namespace orvotool {

void AddMapCommands(CLI::App& app)
{
    CLI::App* group = app.add_subcommand("map", "the maps");
    group->require_subcommand(1);
}

} // namespace orvotool
