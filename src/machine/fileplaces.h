// Where the program's files are, and how they are opened. The program opens
// its files by their fixed names, and by default a name is a file of the
// current directory. A launcher may give the names another home before the
// run starts:
// - a folder from which every name without a place of its own is read, and
//   never written (an installed data folder stays as it was installed);
// - a place of its own for a name the program writes (the user's CONFIG.DAT),
//   with a seed copy: until the place exists the name is read from the seed,
//   and the first open for writing makes the place from the seed.
// The subsystems above never see this: they open their names as always.
//
// Only plain files are opened, and never so that the open waits: a folder, a
// FIFO or a device under a data file's name is a file that cannot be opened,
// at once. A file opened for writing is also written only where it lies: not
// through a symbolic link, and not when it has other names elsewhere.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

// Why a file could not be opened.
enum class FileProblem : uint8_t {
    None,
    Missing,   // no such file (or no seed to make it from)
    Denied,    // not allowed: a read-only file, folder or disk, or a read-only name
    NotAFile,  // a folder, a FIFO or a device
    Linked,    // for writing: a symbolic link, or a file with other names
    DiskFull,
    Failed,  // any other failure of the system
};
// The problem an errno value reports.
FileProblem FileProblemOf(int error);

// Names without a place of their own are read from folder and cannot be
// opened for writing; "" for the current directory, read and written as usual.
void SetReadOnlyFolder(const std::string& folder);
// name lives at path; seed (may be "") is read until path exists and copied
// to path, folders made, when name is first opened for writing.
void PlaceFile(const std::string& name, const std::string& path, const std::string& seed);
// The file to open for name; "" when name cannot be opened that way (written
// in the read-only folder, or its place could not be made from the seed), with
// *problem (may be null) saying why.
std::string FileLocation(const std::string& name, bool forWriting, FileProblem* problem = nullptr);
// Opens name's file for reading, or for reading and writing, as described at
// the top; a file descriptor, or -1 with *problem (may be null) saying why.
int OpenPlacedFile(const std::string& name, bool forWriting, FileProblem* problem = nullptr);
// Makes the folders above the file at path that are missing; false when one
// cannot be made.
bool MakeFolderFor(const std::string& path);
void ResetFilePlaces();  // every name in the current directory again

}  // namespace machine
