// The web backend. The canvas's backing store is exactly the picture of the
// screen (640x480 in graphics mode, 720x400 in text mode with 9-pixel cells
// and the blinking cursor); the page scales it to 4:3 with crisp pixels. Each
// present compares the picture with the one last shown and puts only the
// rectangle that differs on the canvas, so an unchanged screen costs nothing.
//
// Waiting is an Asyncify sleep in web_backend.js: the program's stack is put
// aside, the browser runs its events, and the sleep ends at the next clock
// tick (or cursor blink) or as soon as a key or mouse event has been queued.
// The page's event handlers call the functions at the end of this file while
// the program sleeps; they only queue input and never sleep themselves.
#include "hosts/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "hosts/web/web_keys.h"
#include "hosts/web/web_reading.h"
#include "machine/keyboard.h"
#include "machine/shown_screen.h"

// The JavaScript side (web_backend.js).
extern "C" {
int zen_web_open();
void zen_web_present(const uint32_t* rgba, int width, int height, int x, int y, int w, int h);
double zen_web_seconds_since_midnight();
void zen_web_sleep(int ms);
void zen_web_tone(int hz);
int zen_web_restore(const char* name, int size, int recordSize);
void zen_web_store(const char* name);
int zen_web_seed(uint32_t* seed);
int zen_web_targets(char* buffer, int size);
void zen_web_note(const char* text);
void zen_web_restore_record(const char* name);
void zen_web_store_record(const char* name);
int zen_web_practice();
void zen_web_ended(int code);
void zen_web_first_wait();
void zen_web_reading(const char* description);
}

namespace hosts {

// A host is written in the machine's own vocabulary (keys, screens, events).
using namespace machine;

namespace {

class Web : public Backend {
   public:
    bool OpenDisplay(std::string* error) override;
    void PollEvents() override {}  // the page's handlers queue input as it comes
    void WaitForEvent() override;
    uint32_t Ticks() override;
    TimeOfDay Now() override;
    void SetTone(int hz) override {
        zen_web_tone(hz);
    }
    void Delay(int ms) override;
    void RecordEvent(const std::string&) override {}
    void FileWritten(const std::string& name) override;
    void Shutdown() override;
    int64_t InputClockMs() override {
        // The clock of the DOM events' timeStamp (the page's time origin).
        return static_cast<int64_t>(emscripten_get_now());
    }

    void Keep(const char* name) {
        keptFile_ = name;
    }
    void KeepRecord(const char* name) {
        recordFile_ = name;
    }
    void (*practiceSwitched)(bool on) = nullptr;
    RecordSummariser summarise = nullptr;
    RecordMerger merge = nullptr;
    std::string answer;  // the text last handed to the page, kept until the next
    void Key(const BrowserKeyPress& press, BrowserKeyUse* use);
    void Paste(const std::string& text);
    int Pointer(int kind, int x, int y, int width, int height, PointerReach reach, int clicks,
                double ms);
    void Typed(const std::string& before, const std::string& after);
    bool InputAction(const std::string& inputType);

   private:
    void Present();
    void DescribeToPage();
    void Queued() {
        inputQueued_ = true;
    }
    // True while the blinking cursor shows; after the end it stays shown, as
    // the system's prompt would show it.
    bool CursorPhase() const {
        return ended_ || static_cast<uint64_t>(emscripten_get_now() / kCursorBlinkMs) % 2 == 0;
    }

    bool open_ = false;
    bool ended_ = false;
    bool inputQueued_ = false;
    bool waited_ = false;  // the program has waited for input once
    std::string keptFile_;
    std::string recordFile_;  // the learner's record, kept as text
    std::string described_;   // what the page was last told it shows

    // What the canvas shows, and its pixels as the canvas takes them.
    ShownScreen shown_;
    std::vector<uint32_t> rgba_;
};

Web& TheBackend() {
    static Web backend;
    return backend;
}

bool Web::OpenDisplay(std::string* error) {
    if (!open_ && !zen_web_open()) {
        *error = "the page has no canvas with the id \"screen\"";
        return false;
    }
    open_ = true;
    return true;
}

void Web::WaitForEvent() {
    if (!waited_) {
        waited_ = true;
        Present();
        zen_web_first_wait();  // the page may now invite the first key
    }
    const uint32_t startTick = Ticks();
    inputQueued_ = false;
    for (;;) {
        Present();
        if (inputQueued_ || Ticks() != startTick) {
            return;
        }
        zen_web_sleep(MsToNextTickOrBlink(zen_web_seconds_since_midnight(),
                                          static_cast<uint64_t>(emscripten_get_now())));
    }
}

uint32_t Web::Ticks() {
    return static_cast<uint32_t>(zen_web_seconds_since_midnight() * kTicksPerSecond);
}

TimeOfDay Web::Now() {
    const double seconds = zen_web_seconds_since_midnight();
    const auto centiseconds = static_cast<long>(seconds * 100);
    return TimeOfDay{
        static_cast<int>(centiseconds / 360000), static_cast<int>(centiseconds / 6000 % 60),
        static_cast<int>(centiseconds / 100 % 60), static_cast<int>(centiseconds % 100)};
}

void Web::Delay(int ms) {
    // The canvas shows what the program drew; keys pressed meanwhile go to
    // the keyboard buffer.
    Present();
    const double end = emscripten_get_now() + ms;
    for (double now = emscripten_get_now(); now < end; now = emscripten_get_now()) {
        zen_web_sleep(std::max(1, static_cast<int>(std::ceil(end - now))));
    }
}

void Web::FileWritten(const std::string& name) {
    if (!keptFile_.empty() && name == keptFile_) {
        zen_web_store(name.c_str());
    }
    if (!recordFile_.empty() && name == recordFile_) {
        zen_web_store_record(name.c_str());
    }
}

void Web::Shutdown() {
    zen_web_tone(0);
    ended_ = true;
    Present();  // the screen the program ended with
}

// The page's reading view follows what the program shows; told only when
// that changes.
void Web::DescribeToPage() {
    std::string described = DescribeReading();
    if (described != described_) {
        described_ = std::move(described);
        zen_web_reading(described_.c_str());
    }
}

void Web::Present() {
    PictureRect rect{};
    bool whole = false;
    if (!open_) {
        return;
    }
    DescribeToPage();
    if (!shown_.Update(CursorPhase(), false, &rect, &whole)) {
        return;
    }
    // Canvas pixels are bytes R, G, B, A in memory order.
    uint32_t rgba[16];
    for (int i = 0; i < 16; ++i) {
        const Rgb c = shown_.Colours()[i];
        rgba[i] = c.r | (c.g << 8) | (c.b << 16) | 0xFF000000u;
    }
    const int width = shown_.Width();
    rgba_.resize(static_cast<size_t>(width) * shown_.Height());
    for (int y = rect.y0; y < rect.y1; ++y) {
        const size_t row = static_cast<size_t>(y) * width;
        for (int x = rect.x0; x < rect.x1; ++x) {
            rgba_[row + x] = rgba[shown_.Pixels()[row + x] & 15];
        }
    }
    zen_web_present(rgba_.data(), width, shown_.Height(), rect.x0, rect.y0, rect.x1 - rect.x0,
                    rect.y1 - rect.y0);
}

// --- input, from the page's handlers -----------------------------------------

void Web::Key(const BrowserKeyPress& press, BrowserKeyUse* use) {
    *use = TranslateBrowserKey(press);
    if (use->makesWord) {
        PushKey(use->word);
        Queued();
    }
}

void Web::Paste(const std::string& text) {
    for (uint16_t key : PastedKeys(text, static_cast<size_t>(machine::PasteRoom()))) {
        PushKey(key);
        Queued();
    }
}

int Web::Pointer(int kind, int x, int y, int width, int height, PointerReach reach, int clicks,
                 double ms) {
    static constexpr MouseEvent kKinds[] = {MouseEvent::PointerMoved, MouseEvent::LeftPress,
                                            MouseEvent::RightPress, MouseEvent::LeftRelease};
    if (kind < 0 || kind > 3) {
        return 0;
    }
    // A press comes with the page's count (a mouse's detail, a tap's count of
    // a double tap; 0 where the machine counts itself) and the time it was
    // made: the machine drops what was aimed at a screen since gone.
    PushPointer(kKinds[kind], x, y, width, height,
                PressFacts{clicks, ms >= 0 ? static_cast<int64_t>(ms) : -1}, reach);
    Queued();
    if (kind != 1) {
        return 0;
    }
    const Typing typing = machine::TypingAt(x, y, width, height);
    return typing == Typing::None ? 0 : typing == Typing::Text ? 1 : 2;
}

void Web::Typed(const std::string& before, const std::string& after) {
    // A paste into the text input types no more than a paste on the canvas.
    const std::vector<uint16_t> keys = EditedTextKeys(before, after);
    const size_t room = std::max<size_t>(1, static_cast<size_t>(machine::PasteRoom()));
    for (size_t i = 0; i < keys.size() && i < room; ++i) {
        PushKey(keys[i]);
        Queued();
    }
}

bool Web::InputAction(const std::string& inputType) {
    uint16_t word = 0;
    if (!InputActionKey(inputType, &word)) {
        return false;
    }
    PushKey(word);
    Queued();
    return true;
}

}  // namespace

Backend* WebBackend() {
    return &TheBackend();
}

void KeepFileInBrowser(const char* name, long size, long recordSize) {
    zen_web_restore(name, static_cast<int>(size), static_cast<int>(recordSize));
    TheBackend().Keep(name);
}

void KeepRecordInBrowser(const char* name) {
    zen_web_restore_record(name);
    TheBackend().KeepRecord(name);
}

bool PagePractice() {
    return zen_web_practice() != 0;
}

void OnPracticeSwitch(void (*switched)(bool on)) {
    TheBackend().practiceSwitched = switched;
}

bool PageTargets(std::string* list) {
    std::string buffer(256, '\0');
    int length = zen_web_targets(buffer.data(), static_cast<int>(buffer.size()));
    if (length >= static_cast<int>(buffer.size())) {
        buffer.resize(static_cast<size_t>(length));
        length = zen_web_targets(buffer.data(), static_cast<int>(buffer.size()));
    }
    if (length < 0) {
        return false;
    }
    *list = buffer.substr(0, static_cast<size_t>(length));
    return true;
}

void ShowPageNote(const std::string& text) {
    zen_web_note(text.c_str());
}

void OnRecordAsked(RecordSummariser summarise, RecordMerger merge) {
    TheBackend().summarise = summarise;
    TheBackend().merge = merge;
}

bool PageSeed(uint32_t* seed) {
    return zen_web_seed(seed) != 0;
}

void ShowProgramEnd(int code) {
    zen_web_ended(code);
}

}  // namespace hosts

// --- called by web_backend.js --------------------------------------------------

// Modifier bits of a key press, as web_backend.js packs them.
enum : int { kWebShift = 1, kWebCtrl = 2, kWebAlt = 4, kWebMeta = 8, kWebAltGraph = 16 };
// The answer: bit 0 the page keeps the press from the browser, bit 1 it
// switches full screen.
extern "C" EMSCRIPTEN_KEEPALIVE int zen_web_key(const char* key, const char* code, int mods) {
    hosts::BrowserKeyPress press;
    press.key = key;
    press.code = code;
    press.shift = mods & kWebShift;
    press.ctrl = mods & kWebCtrl;
    press.alt = mods & kWebAlt;
    press.meta = mods & kWebMeta;
    press.altGraph = mods & kWebAltGraph;
    hosts::BrowserKeyUse use;
    hosts::TheBackend().Key(press, &use);
    return (use.taken ? 1 : 0) | (use.fullScreen ? 2 : 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void zen_web_paste(const char* text) {
    hosts::TheBackend().Paste(text);
}

// The pointer (mouse or touch) at pixel x, y of the width x height picture
// the canvas shows (-1, -1 outside it): kind 0 moved, 1 left press or tap, 2
// right press, 3 left release; a finger reaches reachX, reachY pixels about
// it (0 for a mouse); a press comes with the page's count of clicks or taps
// in a row (0: the machine counts) and the time it was made (-1: none). 1
// when it is a left press where the program reads typed text, 2 where it
// reads a number (the page then brings up the device's keyboard), else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int zen_web_pointer(int kind, int x, int y, int width, int height,
                                                    int reachX, int reachY, int clicks, double ms) {
    return hosts::TheBackend().Pointer(kind, x, y, width, height,
                                       machine::PointerReach{reachX, reachY}, clicks, ms);
}

// An edit of the page's text input: the text it held before and holds now.
extern "C" EMSCRIPTEN_KEEPALIVE void zen_web_typed(const char* before, const char* after) {
    hosts::TheBackend().Typed(before, after);
}

// An input event of the text input that changes no text; 1 when it is a key.
extern "C" EMSCRIPTEN_KEEPALIVE int zen_web_input_action(const char* inputType) {
    return hosts::TheBackend().InputAction(inputType) ? 1 : 0;
}

// The page's Practice switch: the next draw of a quiz uses it.
extern "C" EMSCRIPTEN_KEEPALIVE void zen_web_set_practice(int on) {
    if (hosts::TheBackend().practiceSwitched) {
        hosts::TheBackend().practiceSwitched(on != 0);
    }
}

// The Progress panel's figures of a record's text, as JSON ("" before the
// program has said how).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zen_web_record_summary(const char* text) {
    hosts::Web& web = hosts::TheBackend();
    web.answer = web.summarise ? web.summarise(text) : "";
    return web.answer.c_str();
}

// The record of both texts, as the page's import stores it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zen_web_merge_records(const char* a, const char* b) {
    hosts::Web& web = hosts::TheBackend();
    web.answer = web.merge ? web.merge(a, b) : "";
    return web.answer.c_str();
}
