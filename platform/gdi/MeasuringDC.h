#pragma once
// A device context that measures without drawing: text is shaped and
// measured as on a window's DC of its size, and drawing leaves no pixels.
// Benchmarks time what a painter works out apart from its drawing on it.

#include "platform/gdi/CDC.h"

namespace plat {

class MeasuringDC : public CDC {
public:
    MeasuringDC(int width, int height);
};

}  // namespace plat
