// The drawing observer in force: the one pointer the graphics layer's figures
// test before they draw.
#include "gfx/observer.h"

namespace gfx {

namespace {

struct State {
    DrawingObserver* observer = nullptr;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void SetDrawingObserver(DrawingObserver* observer) {
    S().observer = observer;
}

DrawingObserver* CurrentDrawingObserver() {
    return S().observer;
}

}  // namespace gfx
