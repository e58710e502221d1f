#pragma once
// A frame that keeps dialog bars in a bar table: the main frame and the
// page frames. A bar finds its siblings through its parent's table.

class FrameBarTable;

class FrameBarHost {
public:
    virtual ~FrameBarHost() = default;
    virtual FrameBarTable& GetBarTable() = 0;
};
