#pragma once
// What GetDeviceCaps reports for a device context. Screen and memory DCs
// report the display: true colour, 96 dots per inch, no palette. The
// printer is fixed: A4 portrait paper (2480 x 3508 pixels) at 300 dots per
// inch with a printable area of 2380 x 3408 pixels at offset (50, 50).

namespace plat::detail {

struct DeviceCaps {
    int technology = 1;
    int horzRes = 0;
    int vertRes = 0;
    int bitsPixel = 32;
    int logPixelsX = 96;
    int logPixelsY = 96;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;

    static DeviceCaps Screen();
    static DeviceCaps Printer();
    // The value of a capability index; 0 for indices without meaning here.
    int Get(int index) const;
};

}  // namespace plat::detail
