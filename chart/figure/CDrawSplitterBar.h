#pragma once
// A thin bar between figures of a region, dragged with the left button:
// an inverted line follows the cursor, and on release the bar moves and
// the figures on its two sides end one pixel before it and start one
// pixel after it. The neighbours are sibling objects named by instance id
// in the bar's parent; the bar owns only the ids. Bars are not stored with
// the page.

#include <vector>

#include "chart/core/CKxDrawObj.h"

class CDrawSplitterBar : public CKxDrawObj {
public:
    // Every neighbour keeps this much of its width or height.
    static constexpr int kMinNeighbourSize = 10;
    static constexpr COLORREF kBarColor = 0xFFFFFF;

    void Serialize(CArchive& ar) override { (void)ar; }
    void RemoveAll() override;
    // Also makes the rectangle empty.
    void ClearItems() override;
    // The room the bar may move in, in screen pixels; 0 when the
    // neighbours leave none.
    BOOL GetDragClipRect(RECT* rect) override;
    // Resizes the neighbours to the bar.
    void RecalcLayout() override;
    void DrawBackground(CDC* dc) override;
    // Drags the bar (see the source); 1 when it moved.
    int OnLButtonDown(UINT flags, int x, int y) override;
    // Only for code 0 on a visible bar.
    int OnSetCursor(UINT flags, int x, int y) override;

    virtual BOOL HasNeighbours() const;
    // Whether the id is among the first (first != 0) or second neighbours.
    virtual BOOL ContainsId(DWORD id, BOOL first) const;
    // The first id of the first or the second neighbours; -1 for none.
    int GetNeighbourId(BOOL first) const;

    // A cursor of the program's resources, loaded once for a bar class,
    // with a system cursor in its place when the load failed.
    struct BarCursor {
        WORD resource;
        LPCSTR fallback;
        HCURSOR loaded = HCURSOR();
        bool tried = false;

        void LoadOnce();
        HCURSOR Get() const;
    };

    // The item the neighbour calls take for an id.
    static void* IdItem(DWORD id) { return reinterpret_cast<void*>(static_cast<ULONG_PTR>(id)); }

protected:
    // acrossX: the bar separates left and right and is dragged along x.
    CDrawSplitterBar(const RECT& rect, CKxView* view, CKxBase* parent, bool acrossX);

    virtual HCURSOR GetBarCursor() const = 0;
    // Appends the id carried by the item; 1.
    int AppendNeighbour(void* item, bool first);

private:
    // The neighbours found among the parent's children.
    std::vector<CKxBase*> FindNeighbours(bool first) const;
    // The bar's low and high edge along the drag.
    LONG& Low(RECT& rect) const { return m_bAcrossX ? rect.left : rect.top; }
    LONG& High(RECT& rect) const { return m_bAcrossX ? rect.right : rect.bottom; }
    // Runs the capture loop from the press at the coordinate; the last
    // offset reached.
    int TrackOffset(int press, const RECT& clip);
    void InvertLine(CDC& dc, const CRect& bar, int at) const;

    std::vector<DWORD> m_arrFirst;
    std::vector<DWORD> m_arrSecond;
    bool m_bAcrossX;
};
