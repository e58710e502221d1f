#pragma once
// The base of every chart object that draws itself and can be selected
// and resized with the mouse: eight handles around its rectangle
// (numbered clockwise from the top-left corner), a copy of the record of
// the stock it shows, and the replay state.

#include <memory>

#include "chart/core/CDrawObjState.h"
#include "chart/core/CKxBase.h"
#include "comm/CStockInfo.h"
#include "platform/base/Handle.h"

class CDocument;
struct ChartPointInfo;

class CWnd;

// What a view hands its region with data dropped on it: the kind of the
// data (14 a formula, 13 a stock), the window it was dragged from and the
// formula or stock.
struct RegionDropRecord {
    int kind = 14;
    HWND window;
    LPARAM data = 0;
    int extra = 0;
};

// A view's notice to its main region (message 0x465): its kind, the view
// it names and a stock.
struct ViewNoticeRecord {
    int kind;
    CWnd* view;
    CStockInfo* stock;
};

class CKxDrawObj : public CKxBase, public CDrawObjState {
    DECLARE_DYNCREATE(CKxDrawObj)
public:
    // Style bits a drawable object reads.
    static constexpr DWORD kStyleSelected = 4;
    static constexpr DWORD kStyleNeverHit = 8;
    // The point of a handle that has no place.
    static constexpr POINT kNoHandlePoint{-1, -1};

    CKxDrawObj() = default;
    explicit CKxDrawObj(const RECT& rect) : CKxBase(rect) {}
    ~CKxDrawObj() override;

    // The stored form of the base; a loaded object belongs to the
    // archive's document.
    void Serialize(CArchive& ar) override;
    BOOL IsKindOfClass() const override;
    // Frees the copy of the stock's record.
    void RemoveAll() override;
    // With a view, repaints the old and the new place.
    int SetRect(const RECT& rect, CKxView* view) override;
    // Shows or hides the children too.
    BOOL Show(BOOL visible, CKxView* view) override;
    CStockInfo* GetStockInfo() const override { return m_pStockInfo.get(); }
    // Takes the record when it is of the stock of the copy.
    int UpdateStockInfo(const CStockInfo* record) override;

    BOOL IsActive() const override { return m_bActive; }
    int GetPosition() const override { return m_state[2]; }
    int GetFirst() const override { return m_state[0]; }
    void Start() override { m_bActive = 1; }
    void Stop() override { m_bActive = 0; }
    void OnStep() override {}
    BOOL GetBarValues(int first, int second) override;
    int GetStateValue() override { return -1; }
    void DrawState(CDC* dc, const RECT& clip) override;

    virtual int GetHandleCount() const { return 8; }
    // A corner or the middle of an edge; the top-left corner for a number
    // out of range.
    virtual CPoint GetHandlePoint(int handle) const;
    // The sizing cursor of a handle; none out of range.
    virtual HCURSOR GetHandleCursor(int handle) const;
    virtual void Draw(CDC* dc, const RECT& clip);
    // Inverts a 5 x 5 square on every handle of a selected object that
    // meets the clip rectangle, in passes 1 and 2.
    virtual void DrawHandles(CDC* dc, int pass, const RECT& clip);
    // The rectangle keeps its top-left corner.
    virtual void SetSize(CSize size, CKxView* view);
    // The first handle whose square holds the point, or 0.
    virtual int HitTestHandle(int x, int y, CKxView* view, int pressed = 0, UINT flags = 0);
    // Whether the object, visible and not marked kStyleNeverHit, meets
    // the rectangle (both taken in normal form).
    virtual BOOL IntersectsRect(const RECT& rect) const;
    // Moves the handle's corner or edge to the point.
    virtual void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0);
    virtual void EditProperties(int handle, CKxView* view);
    virtual void Delete() { delete this; }
    virtual int OnCursorKey(UINT key, int a, int b, CKxView* view);
    // Switches the cross cursor on or off; an asker below 1 lets a child
    // in charge of the mouse take it. Nothing here.
    virtual void ToggleCrossCursor(int asker, CKxView* view) { (void)asker, (void)view; }
    // Keeps a copy of the record; null changes nothing.
    virtual void SetStockInfo(const CStockInfo* record);
    virtual CStockInfo* SetStock(CStockInfo* stock);
    virtual int GetRecordAt(int index, void* record);
    // The stock drawn at the point and its price there; 0 when the object
    // tells none.
    virtual int GetPointInfo(CPoint point, CKxView* view, ChartPointInfo* info) {
        (void)point, (void)view, (void)info;
        return 0;
    }
    // Data handed over to the object ("Compile Drag Data"): the kind and
    // the data; the object's answer, 0 here.
    virtual int OnDragData(WPARAM kind, LPARAM data) {
        (void)kind, (void)data;
        return 0;
    }

    // The square around a handle, 3 pixels each way in the view's window.
    CRect GetHandleRect(int handle, CKxView* view) const;
    CDocument* GetOwnerDocument() const { return m_pDocument; }
    void SetOwnerDocument(CDocument* document) { m_pDocument = document; }

    // Texts of numbers (see foundation/ValueText.h).
    static CString FormatDouble(double value, int reference, int divisor, short decimals, int flags);
    static CString FormatUnsigned(unsigned value, int reference, int divisor, short decimals, int flags);
    static CString FormatInteger(int value, int reference, int divisor, short decimals, int flags);

protected:
    BYTE m_bActive = 0;
    // Replay position and counters of the objects that replay.
    int m_state[5] = {};
    CDocument* m_pDocument = nullptr;
    std::unique_ptr<CStockInfo> m_pStockInfo;
};
