// Where the data files are read from: a folder of the player's own, then the program's folder.
#pragma once

#include <initializer_list>
#include <string>

namespace platform {

// Why `folder` cannot be the data folder, as "<folder>: <what is wrong>", or empty when it
// can: it exists, is a folder, and its entries can be listed and opened.
std::string DataFolderProblem(const std::string& folder);

// Makes `folder` the data folder; empty means none. Set once at start, before anything loads.
void SetDataFolder(const std::string& folder);
const std::string& DataFolder();

// The running program's folder, with a closing "/": the build puts the map, the archive, the
// tune and the ice ball there.
std::string ProgramFolder();

// The executable's full file name (empty when it cannot be told) and its folder with a closing
// "/" ("./" then). ProgramFolder is this unless a test lays out a folder of its own.
std::string ExecutableName();
std::string ExecutableFolder();

// The path the data file `name` is read from: the data folder's file when it has one, else
// the one in the program's folder; empty when neither has it, and the reader takes its
// built-in copy if it has one. The current folder is never searched, so the program plays
// the same wherever it is started from. In each folder letter case is ignored when the
// exact name is not there: the game asks for "Parola1.BMP" where a sheet may be saved as
// "PAROLA1.BMP", and the two are one file where the game comes from. A name that is there
// but cannot be read is still answered, so that its reader says what is wrong with it
// rather than another file quietly taking its place. A name with a folder part of its own
// finds nothing.
std::string FindDataFile(const std::string& name);
// The same for a file that goes by several names (a sheet saved as .BMP or .DAT): a folder
// is searched for each name in turn before the next folder is.
std::string FindDataFile(std::initializer_list<std::string> names);
// The one folder's file of that name, by the same rule of letter case; empty when there is none.
std::string FindFileInFolder(const std::string& folder, const std::string& name);

} // namespace platform

namespace platform::testing {

// Makes `folder` the program's folder for the lookup, so that a test lays out what lies
// beside the program; empty gives back the real one.
void SetProgramFolder(const std::string& folder);

} // namespace platform::testing
