// Appending whole records to a file that any number of programs may append
// to at once (the learner's record). The file is opened for appending only
// (every write lands at its end, wherever the other writers left it), made
// when missing without ever truncating or following a link (a name taken
// meanwhile is opened as the file it now is), and held under an advisory
// lock while the record is composed and written with one write, so that the
// records of several writers interleave as whole lines. Only a plain file
// with one name is written: a symbolic link, a second name of a file (a hard
// link), a FIFO, a device or a folder is refused, with the true reason.
#pragma once

#include <functional>
#include <string>

namespace machine {

constexpr long kAppendHeadBytes = 64;  // how much of the file's start the composer sees

// What the file holds when the lock is taken, before the append.
struct AppendView {
    long size = 0;     // bytes in the file now
    std::string head;  // its first bytes, up to kAppendHeadBytes
    char last = '\n';  // its last byte ('\n' for an empty file)
};

// The bytes to append, from what the file holds: false with *reason set
// refuses the append (nothing is written).
using AppendComposer =
    std::function<bool(const AppendView& view, std::string* bytes, std::string* reason)>;

// Appends to the file of name (through its place, fileplaces.h), making its
// folders and the file when missing. The write is recorded as an event and
// reported to the backend as any write. False with *reason set to why, in the
// system's words or as "it is a symbolic link", "it is a FIFO" and the like.
bool AppendToFile(const char* name, const AppendComposer& compose, std::string* reason);

// Why the existing name at path cannot be a file to write ("it is a symbolic
// link", "it is a folder", "it has other names (hard links)", ...); "" for a
// plain file of one name, or a name that does not exist.
std::string WhyNotAPlainFile(const std::string& path);

// Tests: runs just before a missing file is made, so that a test can take the
// name meanwhile (nullptr: nothing).
void SetBeforeMakeHook(std::function<void()> hook);

}  // namespace machine
