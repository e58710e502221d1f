#pragma once
// One point of a scatter chart for CChartPainter::DrawValueImages: its two
// values and the chart image drawn there.

struct ValueImagePoint {
    double x = 0.0;
    double y = 0.0;
    // An index into the chart image list.
    int image = 0;
};
