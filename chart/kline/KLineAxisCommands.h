#pragma once
// How a technical-analysis region's axes and bars are shown, as its menus
// change it: the main pane's axis kind (equal ratio, quarter, log,
// golden) or its own or percent scale over the pane under the mouse, the
// reversed rate, the flipped axis, the price axis left or right, merged
// bars, the zoom commands and the scroll by a quarter of the shown bars.

#include "platform/base/WinTypes.h"

class CCutTechAnalysis;

class KLineAxisCommands {
public:
    explicit KLineAxisCommands(CCutTechAnalysis& region) : m_region(region) {}

    // Runs one of the commands above and answers the region's answer to
    // it (0 or 1); false for any other command.
    bool RunCommand(UINT id, int* answer);

private:
    // The commands after which the region lays out again and answers 0.
    bool RunLayoutCommand(UINT id);
    // Every figure's cursor a quarter of the shown bars beyond its shown
    // bars; 0 without a main figure.
    int ScrollFigures(UINT id);

    CCutTechAnalysis& m_region;
};
