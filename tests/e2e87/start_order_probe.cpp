// A program of the v3 build that reports when its own initialisers run: the
// earliest-priority constructor, a static initialiser, then main. The
// processor check linked into it must run before all of them. The lines are
// written unbuffered, so that none is lost when the check ends the program.
#include <unistd.h>

#include <cstring>

namespace {

void Say(const char* line) {
    const ssize_t written = write(STDOUT_FILENO, line, std::strlen(line));
    (void)written;
}

[[gnu::constructor(101)]] void EarliestConstructor() {
    Say("early constructor\n");
}

struct Initialised {
    Initialised() {
        Say("static initialiser\n");
    }
};
Initialised initialised;

}  // namespace

int main() {
    Say("main\n");
    return 0;
}
