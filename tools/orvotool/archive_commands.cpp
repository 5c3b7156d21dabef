// The `archive` commands: the character archive to and from everyday formats.
#include "commands.h"

#include <CLI/CLI.hpp>

namespace orvotool {

void AddArchiveCommands(CLI::App& app)
{
    CLI::App* group = app.add_subcommand("archive", "the character archive");
    group->require_subcommand(1);
}

} // namespace orvotool
