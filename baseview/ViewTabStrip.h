#pragma once
// What a base view asks of the strip of tabs it may hold: the strip lies
// in a higher layer, which implements this for the views that make one.

class CWnd;

class ViewTabStrip {
public:
    ViewTabStrip() = default;
    ViewTabStrip(const ViewTabStrip&) = delete;
    ViewTabStrip& operator=(const ViewTabStrip&) = delete;
    virtual ~ViewTabStrip() = default;

    virtual CWnd* StripWindow() = 0;
    // The height of one row of tabs.
    virtual int RowHeight() = 0;
    virtual int TabCount() = 0;
    // The window sharing the strip's row at the bottom of a view, or none.
    virtual CWnd* CompanionWindow() = 0;
};
