#pragma once
// The rises minus the falls of an index's members, minute by minute, on
// the index indicator page (kinds 22 and 31); the base of the index
// figures that draw one series of the index region's in its unit.

#include <vector>

#include "chart/trend/CDrawTMinuteIndicator.h"

class CDrawTLongShort : public CDrawTMinuteIndicator {
public:
    CDrawTLongShort(const RECT& rect, const RECT& margins);

    void Draw(CDC* dc, const RECT& clip) override;

    // The value in the figure's unit.
    std::vector<TitleItem> MinuteValueItems(int minute) const override;

protected:
    // The line's colour item, the texts of the title items and whether a
    // flat range is plotted.
    struct Line {
        int colour = 0;
        const char* title = "";
        const char* value = "";
        bool plotsFlat = false;
    };

    CDrawTLongShort(const RECT& rect, const RECT& margins, const Look& look, const Line& line);

private:
    Line m_line;
};
