// The keyboard and mouse queue. Keys and mouse events wait in the order
// they came; the readers below decide what each kind of wait takes or drops.
#include "machine/input.h"

#include <cstdlib>
#include <deque>

#include "machine/machine.h"
#include "machine/textscreen.h"

namespace machine {

namespace {

struct Input {
    bool isKey;
    uint16_t key;
    MouseEvent mouse;
    int x, y;                         // pointer events only
    int pictureWidth, pictureHeight;  // the picture x, y lie in
    PointerReach reach;
};

// The last press a host pushed, for the release that follows it and for the
// presses a host does not count itself.
struct LastPress {
    bool kept = false;         // queued, not dropped
    uint32_t screen = 0;       // the screen it was made on
    uint32_t firstScreen = 0;  // the screen of the first press of its run of clicks
    int clicks = 0;            // 0: none yet
    int64_t ms = -1;
    int x = -1, y = -1;  // in the picture it was made over
};

struct State {
    std::deque<Input> input;  // keys and mouse events in the order they came
    int keysQueued = 0;
    int pointerX = -1;  // at the last pointer event read
    int pointerY = -1;
    PointerReach reach{0, 0};
    int pendingSecondCode = -1;  // ReadKey's second half of an extended key
    bool ticksMatter = true;     // false during a wait that counts no ticks
    uint32_t screen = 0;         // NewScreen's count
    bool inputTaken = false;     // a reader took input since the screen began
    int64_t screenMs = -1;       // when the screen was shown, on the host's input clock
    LastPress lastPress;
};

State& S() {
    static State state;
    return state;
}

bool IsPointerEvent(MouseEvent event) {
    return event == MouseEvent::PointerMoved || event == MouseEvent::LeftPress ||
           event == MouseEvent::RightPress || event == MouseEvent::LeftRelease;
}

bool IsPress(MouseEvent event) {
    return event == MouseEvent::LeftPress || event == MouseEvent::RightPress;
}

// Presses nearer each other than this (in the picture's pixels) make one
// run of clicks, for a host that does not count them.
constexpr int kClickSlop = 8;

int64_t InputClock() {
    Backend* backend = InstalledBackend();
    return backend ? backend->InputClockMs() : -1;
}

// The place of the rule: false for a press aimed at a screen other than the
// one shown now (machine/input.h), which is then never queued.
bool PressAimedHere(int x, int y, PressFacts facts) {
    State& s = S();
    const LastPress before = s.lastPress;
    LastPress& press = s.lastPress;
    int clicks = facts.clicks;
    if (clicks <= 0) {
        const bool near = before.clicks > 0 && std::abs(x - before.x) <= kClickSlop &&
                          std::abs(y - before.y) <= kClickSlop;
        const bool soon = facts.ms >= 0 && before.ms >= 0 && facts.ms - before.ms < kDoubleClickMs;
        clicks = near && soon ? before.clicks + 1 : 1;
    }
    press =
        LastPress{false,  s.screen, clicks > 1 && before.clicks > 0 ? before.firstScreen : s.screen,
                  clicks, facts.ms, x,
                  y};
    if (clicks > 1 && press.firstScreen != s.screen) {
        return false;  // the rest of a multi-click begun on a screen since gone
    }
    if (facts.ms >= 0 && s.screenMs >= 0 && facts.ms < s.screenMs + kDoubleClickMs) {
        return false;  // made before the screen, or too soon after it to be aimed at it
    }
    press.kept = true;
    return true;
}

int PictureWidth() {
    return VideoMode() == kModeText ? kTextPixelWidth : kScreenWidth;
}

int PictureHeight() {
    return VideoMode() == kModeText ? kTextPixelHeight : kScreenHeight;
}

// The pointer at a pointer event just read: its place in the picture of the
// mode in force now, which may not be the picture it was made over.
void TakePointerPlace(const Input& e) {
    State& s = S();
    if (e.x < 0 || e.y < 0 || e.pictureWidth <= 0 || e.pictureHeight <= 0) {
        s.pointerX = -1;
        s.pointerY = -1;
        s.reach = {0, 0};
        return;
    }
    s.pointerX = static_cast<int>(static_cast<long long>(e.x) * PictureWidth() / e.pictureWidth);
    s.pointerY = static_cast<int>(static_cast<long long>(e.y) * PictureHeight() / e.pictureHeight);
    s.reach = {
        static_cast<int>(static_cast<long long>(e.reach.x) * PictureWidth() / e.pictureWidth),
        static_cast<int>(static_cast<long long>(e.reach.y) * PictureHeight() / e.pictureHeight)};
}

// The mouse events queued before the first key: a reader of the keyboard
// alone is done with them. Those after a key stay for whoever reads next.
void DropLeadingMouse() {
    State& s = S();
    while (!s.input.empty() && !s.input.front().isKey) {
        s.input.pop_front();
    }
}

// One step of a wait for the keyboard alone: the mouse events before the
// first key are dropped, and the backend blocks unless a key is queued.
void WaitForKeyWord() {
    State& s = S();
    InstalledBackend()->PollEvents();
    DropLeadingMouse();
    if (s.keysQueued == 0) {
        InstalledBackend()->WaitForEvent();
    }
}

uint16_t TakeKeyWord() {
    State& s = S();
    DropLeadingMouse();
    const uint16_t key = s.input.front().key;
    s.input.pop_front();
    --s.keysQueued;
    s.inputTaken = true;
    return key;
}

// A wait that counts no ticks, for as long as it lasts (a run that ends in
// it unwinds through it). Waits inside it keep it on.
class TicklessWait {
   public:
    TicklessWait() : was_(S().ticksMatter) {
        S().ticksMatter = false;
    }
    ~TicklessWait() {
        S().ticksMatter = was_;
    }
    TicklessWait(const TicklessWait&) = delete;
    TicklessWait& operator=(const TicklessWait&) = delete;

   private:
    bool was_;
};

// A key word as the run-time's ReadKey gives it: the character, or 0 with
// the second code kept for the next read.
uint8_t FirstCode(uint16_t key) {
    const uint8_t ch = static_cast<uint8_t>(key & 0xFF);
    if (ch == 0 || ch == 0xE0) {
        S().pendingSecondCode = key >> 8;
        return 0;
    }
    return ch;
}

}  // namespace

void PushKey(uint16_t biosKey) {
    State& s = S();
    s.input.push_back(Input{true, biosKey, MouseEvent::Up, 0, 0, 0, 0, {0, 0}});
    ++s.keysQueued;
}

void PushMouse(MouseEvent event) {
    S().input.push_back(Input{false, 0, event, -1, -1, 0, 0, {0, 0}});
}

void PushPointer(MouseEvent event, int x, int y, int pictureWidth, int pictureHeight,
                 PressFacts facts, PointerReach reach) {
    State& s = S();
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        pictureWidth = PictureWidth();
        pictureHeight = PictureHeight();
    }
    if (IsPress(event) && !PressAimedHere(x, y, facts)) {
        return;
    }
    if (event == MouseEvent::LeftRelease && (!s.lastPress.kept || s.lastPress.screen != s.screen)) {
        return;  // its press was dropped, or made on a screen since gone
    }
    reach.x = reach.x < 0 ? 0 : reach.x;
    reach.y = reach.y < 0 ? 0 : reach.y;
    s.input.push_back(Input{false, 0, event, x, y, pictureWidth, pictureHeight, reach});
}

void NewScreen() {
    State& s = S();
    if (!s.inputTaken) {
        return;  // nothing was answered since the last one: to the user it is that screen
    }
    s.inputTaken = false;
    ++s.screen;
    s.screenMs = InputClock();
    // The pointer's events made over the screen before were aimed at it; the
    // steps of a mouse without a pointer, like keys, are typed ahead.
    std::erase_if(s.input, [](const Input& e) { return !e.isKey && IsPointerEvent(e.mouse); });
}

bool KeyPressed() {
    State& s = S();
    if (s.pendingSecondCode >= 0) {
        return true;
    }
    if (s.keysQueued == 0 && InstalledBackend()) {
        InstalledBackend()->PollEvents();
    }
    return s.keysQueued > 0;
}

uint16_t ReadBiosKey() {
    State& s = S();
    const TicklessWait wait;  // nothing shown changes with the ticks meanwhile
    while (s.keysQueued == 0) {
        WaitForKeyWord();
    }
    return TakeKeyWord();
}

uint8_t ReadKey() {
    State& s = S();
    if (s.pendingSecondCode >= 0) {
        const uint8_t code = static_cast<uint8_t>(s.pendingSecondCode);
        s.pendingSecondCode = -1;
        return code;
    }
    return FirstCode(ReadBiosKey());
}

uint8_t ReadKeyOrClick() {
    State& s = S();
    if (s.pendingSecondCode >= 0) {
        return ReadKey();
    }
    NewScreen();  // what it waits after is a screen of its own, clicked on or not
    const TicklessWait wait;
    for (;;) {
        InstalledBackend()->PollEvents();
        while (!s.input.empty() && !s.input.front().isKey && !IsPress(s.input.front().mouse)) {
            s.input.pop_front();
        }
        if (!s.input.empty()) {
            break;
        }
        InstalledBackend()->WaitForEvent();
    }
    const Input next = s.input.front();
    if (next.isKey) {
        return FirstCode(TakeKeyWord());
    }
    s.input.pop_front();
    TakePointerPlace(next);
    s.inputTaken = true;
    return ' ';
}

bool MouseEventPending() {
    State& s = S();
    if (static_cast<int>(s.input.size()) == s.keysQueued && InstalledBackend()) {
        InstalledBackend()->PollEvents();
    }
    return static_cast<int>(s.input.size()) > s.keysQueued;
}

bool MouseEventIsNext() {
    State& s = S();
    if (s.pendingSecondCode >= 0) {
        return false;
    }
    if (s.input.empty() && InstalledBackend()) {
        InstalledBackend()->PollEvents();
    }
    return !s.input.empty() && !s.input.front().isKey;
}

MouseEvent ReadMouseEvent() {
    State& s = S();
    for (auto it = s.input.begin(); it != s.input.end(); ++it) {
        if (!it->isKey) {
            const Input e = *it;
            s.input.erase(it);
            s.inputTaken = true;
            if (IsPointerEvent(e.mouse)) {
                TakePointerPlace(e);
            }
            return e.mouse;
        }
    }
    return MouseEvent::Up;  // callers ask MouseEventPending() first
}

int PointerX() {
    return S().pointerX;
}

int PointerY() {
    return S().pointerY;
}

PointerReach PointerReachNow() {
    return S().reach;
}

void DropMouseEvents() {
    // With half a key read, the queue's head comes after that key.
    if (S().pendingSecondCode < 0) {
        DropLeadingMouse();
    }
}

void WaitForInputOrTick() {
    State& s = S();
    InstalledBackend()->PollEvents();
    if (s.input.empty() && s.pendingSecondCode < 0) {
        InstalledBackend()->WaitForEvent();
    }
}

void WaitForKeyOrTick() {
    if (S().pendingSecondCode < 0) {
        WaitForKeyWord();
    }
}

void WaitForKey() {
    const TicklessWait wait;
    WaitForKeyOrTick();
}

void WaitForInput() {
    const TicklessWait wait;
    WaitForInputOrTick();
}

bool TicksMatter() {
    return S().ticksMatter;
}

void ResetInput() {
    S() = State{};
}

}  // namespace machine
