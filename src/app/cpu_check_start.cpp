// Runs the processor check before anything else of the program: the entry
// sits in .preinit_array, which the dynamic loader calls before any
// constructor or static initialiser of the program (they are in .init_array).
// Only system calls are used here: the run-time library is not started yet.
#include <unistd.h>

#include <string_view>

#include "app/cpu_check.h"

namespace {

void CheckProcessorAtStart(int, char**, char**) {
    if (cpucheck::HasV3Features(cpucheck::HostCpu())) {
        return;
    }
    static constexpr char kLine[] = "Numeric co-processor required\n";
    static_assert(std::string_view(kLine, sizeof kLine - 2) == cpucheck::kMissingMessage);
    const ssize_t written = write(STDOUT_FILENO, kLine, sizeof kLine - 1);
    (void)written;  // nothing more can be done when standard output is closed
    _exit(cpucheck::kMissingExitCode);
}

[[gnu::used, gnu::section(".preinit_array")]] void (*checkEntry)(int, char**,
                                                                 char**) = CheckProcessorAtStart;

}  // namespace
