// The drawing observer in force: the one pointer the graphics layer's figures
// test before they draw.
#include "gfx/observer.h"

#include "gfx/gfx_state.h"

namespace gfx {

namespace {

ObserverState& S() {
    return FloorState().observer;
}

}  // namespace

void SetDrawingObserver(DrawingObserver* observer) {
    S().observer = observer;
}

DrawingObserver* CurrentDrawingObserver() {
    return S().observer;
}

}  // namespace gfx
