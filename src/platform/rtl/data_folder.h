// A folder of the player's own data files, searched before the places the program uses otherwise.
#pragma once

#include <string>

namespace platform {

// Why `folder` cannot be the data folder, as "<folder>: <what is wrong>", or empty when it
// can: it exists, is a folder, and its entries can be listed and opened.
std::string DataFolderProblem(const std::string& folder);

// Makes `folder` the data folder; empty means none. Set once at start, before anything loads.
void SetDataFolder(const std::string& folder);
const std::string& DataFolder();

// The path of the file `name` in the data folder, or empty when there is no data folder, no
// such file, or `name` has a folder part of its own. Letter case is ignored when the exact
// name is not there: the game asks for "Parola1.BMP" where a sheet may be saved as
// "PAROLA1.BMP", and the two are one file where the game comes from. A name that is there
// but cannot be read is still answered, so that its reader says what is wrong with it
// rather than another file quietly taking its place.
std::string FindDataFile(const std::string& name);

} // namespace platform
