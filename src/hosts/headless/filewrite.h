// Files the programs make from nothing (charts, worksheets, keys, snapshots)
// are replaced whole: the new bytes go to a temporary file in the same folder,
// which is renamed over the old name only when every byte is written. A
// failure at any point (a full disk, say) leaves the old file as it was and no
// temporary file behind.
#pragma once

#include <string>

namespace hosts {

// Writes bytes as the file at path. An existing regular file keeps its
// permission bits; a new one gets 0666 less the umask. A name that is a
// symbolic link, a FIFO, a device or a folder is refused and left alone.
// False with *reason set to why (the system's own words where it refused).
// An existing file the user may not write is refused as cp refuses it. While
// the bytes are written, SIGINT, SIGTERM and SIGHUP remove the temporary file
// before the program ends as the signal says.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* reason);
// Tests: runs once the temporary file holds part of the bytes (nullptr: nothing).
void SetPartWrittenHook(void (*hook)());

// A file name as it may be shown on one line of a message: control
// characters (a newline, say) as \n, \t or \xNN, backslashes doubled.
std::string PrintableName(const std::string& name);

}  // namespace hosts
