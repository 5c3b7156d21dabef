// orvotool: converts the game's maps, tile sheets and character archive to and from the
// formats of everyday tools (Tiled maps, PNG pictures), so a town can be made without code.
#include "commands.h"

#include <CLI/CLI.hpp>

#include <string>

int main(int argc, char** argv)
{
    CLI::App app{"orvotool: the game's maps, tile sheets and character archive to and from Tiled maps and PNG "
                 "pictures",
                 "orvotool"};
    app.require_subcommand(1);
    app.footer("Exit status: " + std::to_string(orvotool::kExitDone) + " done, " +
               std::to_string(orvotool::kExitBadInput) + " the input is wrong, " +
               std::to_string(orvotool::kExitBadCommandLine) +
               " the command line is wrong (and files kept for want of --force).");
    orvotool::AddMapCommands(app);
    orvotool::AddSheetCommands(app);
    orvotool::AddArchiveCommands(app);
    orvotool::AddPlayCommand(app);
    return orvotool::RunCommandLine(app, argc, argv);
}
