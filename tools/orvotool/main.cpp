// orvotool: converts the game's maps, tile sheets and character archive to and from the
// formats of everyday tools (Tiled maps, PNG pictures), so a town can be made without code.
#include "commands.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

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
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const orvotool::FilesKept& kept) {
        // Everything else is written; the kept files were each named already.
        std::fprintf(stderr, "orvotool: %s\n", kept.what());
        return orvotool::kExitFilesKept;
    } catch (const orvotool::ToolError& error) {
        // One line naming the file and what is wrong; the command left no output behind.
        std::fprintf(stderr, "orvotool: %s\n", error.what());
        return 1;
    }
    return 0;
}
