/*
 * Turns script text into a list of commands and then plays that list into the machine's input
 * queues, a stretch at a time. Parsing comes first: the text is cut into lines, each line's verb
 * selects how its remainder is checked, and the result is stored with its line number. The run
 * then shares one position in the list between the feeding step, which is called again at each
 * starved wait and resumes where it stopped, and the finishing step, which goes on from there once
 * the run has ended. A recorded failure stops both.
 */
#include "hosts/headless/key_script.h"

#include <cstdlib>

#include "machine/codepage.h"
#include "machine/keyboard.h"

namespace hosts {

// A host is written in the machine's own vocabulary (keys, screens, events).
using namespace machine;

namespace {

constexpr int kMaxTicks = 1000000;  // about 15 hours of clock
// Pointer positions are pixels of the larger picture of the two modes: the
// text screen's 720 across, the graphics screen's 480 down.
constexpr int kPointerWidth = 720;
constexpr int kPointerHeight = 480;

// A verb and the events it stands for, pushed in this order at the one position given on the line.
// The move comes first, so the pointer is in place before a press.
struct PointerName {
    const char* name;
    std::vector<MouseEvent> events;
};
const PointerName kPointerNames[] = {
    {"point", {MouseEvent::PointerMoved}},
    {"click", {MouseEvent::PointerMoved, MouseEvent::LeftPress, MouseEvent::LeftRelease}},
    {"rclick", {MouseEvent::PointerMoved, MouseEvent::RightPress}},
    {"tap", {MouseEvent::PointerMoved, MouseEvent::LeftPress, MouseEvent::LeftRelease}},
};

struct MouseName {
    const char* name;
    MouseEvent event;
};
constexpr MouseName kMouseNames[] = {
    {"up", MouseEvent::Up},
    {"down", MouseEvent::Down},
    {"left", MouseEvent::Left},
    {"right", MouseEvent::Right},
    {"lbutton", MouseEvent::LeftButton},
    {"rbutton", MouseEvent::RightButton},
};

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') {
            ++end;
        }
        // Trailing blanks leave end equal to i at the end of the text; without this test they
        // would add an empty word and upset the callers' word counts.
        if (end > i) {
            words.push_back(text.substr(i, end - i));
        }
        i = end;
    }
    return words;
}

// A snapshot name becomes a file name in OUTDIR: no paths, nothing hidden.
bool SafeName(const std::string& name) {
    if (name.empty() || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        // Where char is signed, the bytes of a UTF-8 name are negative and would fail the test for
        // control characters, so they are compared unsigned.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 32) {
            return false;
        }
    }
    return true;
}

// A whole number from 0 to below limit, all of word.
bool Coordinate(const std::string& word, int limit, int* value) {
    char* end = nullptr;
    const long n = std::strtol(word.c_str(), &end, 10);
    // With a limit of 720, "719" passes, "720" is too large and "12a" leaves end at the a. A
    // number too long for long comes back as LONG_MAX and fails the limit as well. The sign test
    // also refuses "-0" and "+5", which strtol would take.
    if (word.empty() || *end != '\0' || word[0] == '-' || word[0] == '+' || n >= limit) {
        return false;
    }
    *value = static_cast<int>(n);
    return true;
}

// One line; false with the reason.
bool ParseLine(const std::string& line, ScriptCommand* command, std::string* reason) {
    // The verb ends at the first blank, and just that one blank is dropped: "type  a" with two
    // blanks queues a blank and then a. Without a blank the whole line is the verb.
    const size_t blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    const std::vector<std::string> words = SplitWords(rest);
    if (verb == "key") {
        command->kind = ScriptCommand::kKeys;
        if (words.empty()) {
            *reason = "key needs at least one key name";
            return false;
        }
        for (const std::string& w : words) {
            uint16_t key = 0;
            if (!KeyByName(w, &key)) {
                *reason = "unknown key name \"" + w + "\"";
                return false;
            }
            command->keys.push_back(key);
        }
        return true;
    }
    if (verb == "type") {
        command->kind = ScriptCommand::kKeys;
        std::string codes;
        if (!Utf8ToCp437(rest, &codes)) {
            *reason = "text that code page 437 cannot hold";
            return false;
        }
        for (char c : codes) {
            // The cast keeps codes from 128 up positive where char is signed.
            command->keys.push_back(CharKey(static_cast<uint8_t>(c)));
        }
        return true;
    }
    if (verb == "mouse") {
        command->kind = ScriptCommand::kMouse;
        if (words.size() == 1) {
            for (const MouseName& m : kMouseNames) {
                if (words[0] == m.name) {
                    command->mouse = m.event;
                    return true;
                }
            }
        }
        *reason = "mouse needs one of up, down, left, right, lbutton, rbutton";
        return false;
    }
    for (const PointerName& p : kPointerNames) {
        if (verb == p.name) {
            command->kind = ScriptCommand::kPointer;
            command->pointer = p.events;
            // The word count is tested first, since words[0] and words[1] may not exist.
            if (words.size() != 2 || !Coordinate(words[0], kPointerWidth, &command->x) ||
                !Coordinate(words[1], kPointerHeight, &command->y)) {
                *reason = verb + " needs X from 0 to " + std::to_string(kPointerWidth - 1) +
                          " and Y from 0 to " + std::to_string(kPointerHeight - 1);
                return false;
            }
            return true;
        }
    }
    if (verb == "ticks") {
        command->kind = ScriptCommand::kTicks;
        char* end = nullptr;
        // With a wrong number of words strtol is not called and end stays null; the size test in
        // the next condition must therefore come before *end is read.
        const long n = words.size() == 1 ? std::strtol(words[0].c_str(), &end, 10) : -1;
        if (words.size() != 1 || *end != '\0' || n < 0 || n > kMaxTicks) {
            *reason = "ticks needs a whole number from 0 to " + std::to_string(kMaxTicks);
            return false;
        }
        command->ticks = static_cast<int>(n);
        return true;
    }
    if (verb == "snap") {
        command->kind = ScriptCommand::kSnap;
        if (words.size() != 1 || !SafeName(words[0])) {
            *reason = "snap needs one plain file name";
            return false;
        }
        command->name = words[0];
        return true;
    }
    *reason = "unknown command \"" + verb + "\"";
    return false;
}

}  // namespace

// Commands are appended as their lines pass, so after a failure the list still holds those before
// the bad line.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>* commands,
                 std::string* error) {
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines and comments are skipped, so that the number in an error
        // matches the line in the text.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // In a line of blanks alone the search gives npos, and the erase empties it. Blanks at the
        // end stay, as they may belong to a type line.
        line.erase(0, line.find_first_not_of(" \t"));
        if (line.empty() || line[0] == '#') {
            continue;
        }
        ScriptCommand command;
        command.lineNumber = number;
        std::string reason;
        if (!ParseLine(line, &command, &reason)) {
            *error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        commands->push_back(command);
    }
    return true;
}

// For a key, snap a, ticks 2, snap b: the first call queues the key and stops at snap a; the
// second writes a and queues two ticks; the third, once both have passed, writes b.
void FeedScript(ScriptRun* run, HeadlessBackend* backend) {
    bool queued = false;
    // Presses queued together at one place are one person's double-click
    // (triple ...): the script has no clock, so the presses a run of lines
    // queues with no snap or ticks between are as quick as a hand makes them.
    int clicks = 0;
    // Parsed coordinates are never negative, so the first pointer command matches no earlier
    // place.
    int clickX = -1;
    int clickY = -1;
    while (run->next < run->commands.size() && run->failure.empty()) {
        const ScriptCommand& c = run->commands[run->next];
        switch (c.kind) {
            case ScriptCommand::kSnap:
                if (queued) {
                    // next stays on this command, and the following call, starting with queued
                    // false, carries it out.
                    return;  // the program first takes the input queued before it
                }
                if (!run->snap(c.name)) {
                    // A parsed snapshot name is never empty, so the name also serves as the mark
                    // that ends this and later calls.
                    run->failure = c.name;
                    return;
                }
                break;
            case ScriptCommand::kTicks:
                if (queued) {
                    return;
                }
                backend->QueueTicks(c.ticks);
                if (c.ticks > 0) {
                    // The return skips the step at the foot of the loop; without this one the same
                    // ticks would be queued at each call.
                    ++run->next;
                    return;  // the ticks pass before anything after them
                }
                break;
            case ScriptCommand::kKeys:
                for (uint16_t key : c.keys) {
                    PushKey(key);
                    queued = true;
                }
                clicks = 0;
                break;
            case ScriptCommand::kMouse:
                PushMouse(c.mouse);
                queued = true;
                clicks = 0;
                break;
            case ScriptCommand::kPointer:
                if (c.x != clickX || c.y != clickY) {
                    clicks = 0;
                }
                for (MouseEvent e : c.pointer) {
                    const bool press = e == MouseEvent::LeftPress || e == MouseEvent::RightPress;
                    // Two clicks at 10, 20 in one call give their presses the counts 1 and 2,
                    // while moves and releases carry 1. A key, a mouse step or another place
                    // between them starts again at 1.
                    clicks += press ? 1 : 0;
                    PushPointer(e, c.x, c.y, 0, 0, PressFacts{press ? clicks : 1, -1});
                }
                clickX = c.x;
                clickY = c.y;
                queued = true;
                break;
        }
        ++run->next;
    }
}

// Starts from the position FeedScript left, so a snapshot already written is not written again.
void FinishScript(ScriptRun* run) {
    for (; run->next < run->commands.size() && run->failure.empty(); ++run->next) {
        const ScriptCommand& c = run->commands[run->next];
        if (c.kind == ScriptCommand::kSnap && !run->snap(c.name)) {
            run->failure = c.name;
        }
    }
}

}  // namespace hosts
