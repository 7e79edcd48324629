// Where the program's files are. The program opens its files by their fixed
// names, and by default a name is a file of the current directory. A launcher
// may give the names another home before the run starts:
// - a folder from which every name without a place of its own is read, and
//   never written (an installed data folder stays as it was installed);
// - a place of its own for a name the program writes (the user's CONFIG.DAT),
//   with a seed copy: until the place exists the name is read from the seed,
//   and the first open for writing makes the place from the seed.
// The subsystems above never see this: they open their names as always.
#pragma once

#include <string>

namespace machine {

// Names without a place of their own are read from folder and cannot be
// opened for writing; "" for the current directory, read and written as usual.
void SetReadOnlyFolder(const std::string& folder);
// name lives at path; seed (may be "") is read until path exists and copied
// to path, folders made, when name is first opened for writing.
void PlaceFile(const std::string& name, const std::string& path, const std::string& seed);
// The file to open for name; "" when name cannot be opened that way (written
// in the read-only folder, or its place could not be made from the seed).
std::string FileLocation(const std::string& name, bool forWriting);
// Makes the folders above the file at path that are missing; false when one
// cannot be made.
bool MakeFolderFor(const std::string& path);
void ResetFilePlaces();  // every name in the current directory again

}  // namespace machine
