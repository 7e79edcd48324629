// The file-error stop: a two-line report naming the file, then the end of the
// program. The title picture checks each of its file operations through
// CheckFileError; the catalogue readers stop through StopOnFileError.
#pragma once

#include <string>

namespace runtime {

constexpr int kFileOpen = 1;
constexpr int kFileClose = 2;
constexpr int kFileRead = 3;

void SetCurrentFileName(const std::string& name);  // its first 80 characters
const std::string& CurrentFileName();
void SetFileResult(int code);   // the result of the last file operation, 0 for success
void CheckFileError(int kind);  // returns when the last operation succeeded
// The report for kind about CurrentFileName(), e.g. "Can't open file - STARS.DAT";
// a name read from a folder of its own is given with the folder's path.
std::string FileErrorMessage(int kind);
[[noreturn]] void StopOnFileError(int kind, const std::string& fileName);
[[noreturn]] void StopWithMessage(const std::string& message);

}  // namespace runtime
