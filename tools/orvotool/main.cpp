// orvotool: converts the game's maps, tile sheets and character archive to and from the
// formats of everyday tools (Tiled maps, PNG pictures), so a town can be made without code.
#include "commands.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv)
{
    CLI::App app{"orvotool: the game's maps, tile sheets and character archive to and from Tiled maps and PNG "
                 "pictures",
                 "orvotool"};
    app.require_subcommand(1);
    orvotool::AddMapCommands(app);
    orvotool::AddSheetCommands(app);
    orvotool::AddArchiveCommands(app);
    orvotool::AddPlayCommand(app);
    return orvotool::RunCommandLine(app, argc, argv);
}
