/*
 * Attaches a newly created measuring device context of the given size.
 */
#include "platform/gdi/MeasuringDC.h"

#include "platform/gdi/DeviceContextApi.h"

namespace plat {

MeasuringDC::MeasuringDC(int width, int height) { Attach(CreateMeasuringDC(width, height)); }

}  // namespace plat
