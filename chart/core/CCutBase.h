#pragma once
// The common base of a chart page's regions (the intraday trend, the
// technical analysis, the index regions, the right-hand panels). A region
// owns its sub-figures, which receive the server's answers, and its other
// objects; it hands clicks, the cursor and context menus to the child
// under the point, can zoom one figure to the whole region, shows two
// cursor-following hint boxes and a data box of the values under the
// cursor, and stores its stock with the page.

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/core/CKxDrawObj.h"

class CCutBase : public CKxDrawObj {
    DECLARE_DYNCREATE(CCutBase)
public:
    // Styles of the two hint boxes.
    static constexpr DWORD kStyleHintA = 0x2000;
    static constexpr DWORD kStyleHintB = 0x4000;
    // The region in pan mode ("平移状态"), and the pan mode started by the
    // right button.
    static constexpr DWORD kStylePan = 0x8000;
    static constexpr DWORD kStylePanRight = 0x20000;
    // The data-box kind bit that, with chartflag::kKLineAxisRight, puts the
    // box at the region's right edge.
    static constexpr int kDataBoxKindRightEdge = 4;
    // The link state TakeLinkState reports as 0.
    static constexpr int kLinkStateQuiet = 2;

    CCutBase() = default;
    // The subclasses' two further arguments are not used here.
    CCutBase(const RECT& rect, CKxView* view);
    ~CCutBase() override;

    // The drawable object's form, then 1 and the stock's record, or 0.
    void Serialize(CArchive& ar) override;
    BOOL IsKindOfClass() const override;
    // Destroys the objects, figures, hint boxes and data box.
    void RemoveAll() override;
    // Lays out the objects of type kTypeClickable.
    void RecalcLayout() override;
    // Hands the notice to the figures, then repaints the region.
    void OnCompileUpdate(CKxView* view, WPARAM wParam, LPARAM lParam) override;
    // To the first visible clickable child under the point.
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnSetCursor(UINT flags, int x, int y) override;
    // Puts the figures (and the region, with addSelf), the hint boxes and
    // the data box on the view.
    int AttachToView(CKxView* view, BOOL addSelf) override;
    // The link state, left at 0; 0 for kLinkStateQuiet.
    int TakeLinkState() override;
    int GetLinkState() override { return m_nLinkState; }
    // Moves the data box to an edge of the rectangle (unless it is empty)
    // and shows or hides it.
    void PlaceDataBox(BOOL show, const RECT& rect) override;
    void SetOwnerPanel(CKxBase* panel) override { m_pOwnerPanel = panel; }
    // The time of a minute of the stock's market; empty when it has none.
    CString FormatTimeLabel(int minute, int kind) override;

    // Answers go to every figure, in order.
    void OnAnswer(const PacketReader& answer, CKxView* view) override;
    void OnInfoAnswer(const PacketReader& answer, CKxView* view) override;

    // Moves a zoomed figure to the rectangle (1); concrete regions lay
    // out their figures. 0 here.
    virtual int Layout(const RECT& rect, CKxView* view, int flag);
    virtual BOOL IsZoomed() const { return m_pZoomed != nullptr; }
    // Hides every child but the object; none shows them all.
    virtual void ShowOnly(CKxBase* object);
    // Zooms the figure to the whole region, or back.
    virtual void ToggleZoom(CKxBase* figure);
    // Puts the figure and the region on the view.
    virtual int AddFigure(CKxBase* figure);
    // Takes the figures (and the region, with withSelf) off the view; an
    // object given is only handed back.
    virtual CKxBase* RemoveFromView(CKxBase* object, BOOL withSelf);
    // Clears the figures' marks; the number of figures.
    virtual int ClearFigureMarks();
    // Sets and clears bits of every figure's painter flags.
    virtual void SetPainterFlags(DWORD set, DWORD clear);
    virtual int OnContextMenuAt(int x, int y);
    // Called with (-1, -1, view) when the link state is taken; nothing
    // here.
    virtual void OnLinkReset(int first, int second, CKxView* view);
    virtual BOOL IsLinked() const { return m_nLinked != 0; }
    // Makes the data box of the kind (when data is given and the kind
    // changes, or there is none) and fills it from the data at the
    // position.
    virtual void ShowDataBox(int position, int unused, int kind, void* data, int unused2);

    // The first visible figure whose rectangle holds the point.
    CKxBase* FindFigureAt(CPoint point) const;
    CKxDrawObj* GetHintBox(int which) const { return which == 0 ? m_pHintA.get() : m_pHintB.get(); }
    CKxDrawObj* GetDataBox() const { return m_pDataBox.get(); }
    CKxBase* GetZoomedFigure() const { return m_pZoomed; }
    const std::vector<std::unique_ptr<CKxBase>>& GetFigures() const { return m_arrFigures; }
    void SetHasHintBoxes(BOOL has) { m_bHasHints = has ? 1 : 0; }
    void SetDataBoxKind(int kind) { m_nDataBoxKind = kind; }

protected:
    std::unique_ptr<CKxDrawObj> m_pHintA;
    std::unique_ptr<CKxDrawObj> m_pHintB;
    std::unique_ptr<CKxDrawObj> m_pDataBox;
    int m_nLinked = 0;
    CKxBase* m_pZoomed = nullptr;
    int m_nLinkState = -1;
    CKxBase* m_pOwnerPanel = nullptr;
    BYTE m_bHasHints = 0;
    int m_nDataBoxKind = 0;
    // Owned.
    std::vector<std::unique_ptr<CKxBase>> m_arrObjects;
    std::vector<std::unique_ptr<CKxBase>> m_arrFigures;

private:
    // The first visible child of one of the type bits (any child for 0)
    // whose rectangle holds the point.
    CKxBase* FindChildAt(int x, int y, BYTE typeBits) const;
    void CreateBoxes(CKxView* view);
    void CreateHintBoxes(CKxView* view);
    void CreateDataBox(CKxView* view, int kind);
    void DropBox(std::unique_ptr<CKxDrawObj>& box);
};
