#pragma once
// The root of every object on a chart page (regions, figures, tables,
// titles, splitter bars, hint boxes, line tools). It carries an instance
// id, a rectangle on its view, its parent and children, style and type
// bits and a visible flag; its view hands it input, answers (through the
// data receiver part) and drawing through the virtual operations below,
// whose defaults here do little or nothing.

#include <span>
#include <string>
#include <vector>

#include "chart/core/CDataReceiver.h"
#include "chart/core/CObjectTitle.h"
#include "chart/core/ChartTip.h"
#include "chart/core/ChartValueRange.h"
#include "chart/core/PageInfo.h"
#include "comm/PacketReader.h"
#include "comm/StockCode.h"
#include "comm/StockCodeMatch.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/core/CObject.h"

class CCmdUI;
class CDC;
class CKxView;
class CStockInfo;
struct StockCode;

class CKxBase : public CObject, public CDataReceiver, public CObjectTitle {
    DECLARE_DYNCREATE(CKxBase)
public:
    // Drag modes.
    static constexpr BYTE kDragHorizontal = 0;
    static constexpr BYTE kDragVertical = 1;
    static constexpr BYTE kDragBoth = 2;
    // Type bits.
    static constexpr BYTE kTypeClickable = 1;
    static constexpr BYTE kTypeFigureGroup = 4;
    static constexpr BYTE kTypeTakesClicks = 8;
    static constexpr BYTE kTypeSetCursor = 16;
    // Style bits of every chart object.
    // A figure drawn over another stock's bars.
    static constexpr DWORD kStyleOverlay = 0x40000;
    static constexpr DWORD kStyleWholeView = 0x100000;
    // The object shows a past day (the history window's): the page view
    // passes it only Enter and the paging keys and shows it no page menu.
    static constexpr DWORD kStyleHistory = 0x800000;
    static constexpr DWORD kStyleHidden = 0x2000000;
    static constexpr DWORD kStyleNoView = 0x4000000;
    // The id a region's main figure is given. Automatic ids pass it over,
    // so it always stays free for the main figure.
    static constexpr DWORD kMainFigureId = 0x20000;

    // On the view the main data object serves, without a parent.
    CKxBase();
    // On no view.
    explicit CKxBase(const RECT& rect);
    ~CKxBase() override = default;

    void Serialize(CArchive& ar) override;
    virtual BOOL IsKindOfClass() const;
    virtual BOOL IsType(BYTE bits) const { return (m_nType & bits) != 0; }
    virtual void AddType(BYTE bits) { m_nType |= bits; }
    virtual void SetView(CKxView* view) { m_pView = view; }
    virtual void SetParent(CKxBase* parent) { m_pParent = parent; }
    virtual int TakeText(LPCTSTR text);
    virtual void RemoveAll() {}
    // SetRect on the own view; nothing without one.
    virtual void MoveTo(const RECT& rect);
    virtual CRect GetRect() const { return GetPosRect(); }
    // Drawable objects store the rectangle; nothing here.
    virtual int SetRect(const RECT& rect, CKxView* view);
    virtual int OnMouseWheel(UINT flags, short delta, int x, int y);
    // Stores the flag; a drawable object is repainted on the view (the
    // given one, else its own). Answers the flag.
    virtual BOOL Show(BOOL visible, CKxView* view);
    // The visible flag, but never while style kStyleHidden is set.
    virtual BOOL IsVisible() const;
    virtual CRect GetPosRect() const { return m_rect; }
    virtual CRect GetClientRect() const { return m_rect; }
    virtual CRect GetUpdateRect() const { return m_rcUpdate; }
    virtual DWORD GetStyle() const { return m_dwStyle; }
    virtual void ClearItems() {}
    virtual int AddItem(void* item);
    virtual int AddSubItem(void* item);
    // A second pair of lists: the neighbours above and below a bar lying
    // across the region. 0 here.
    virtual int AddAboveItem(void* item);
    virtual int AddBelowItem(void* item);
    virtual int GetLinkedValue() { return 0; }
    virtual void SetData(int value, void* data);
    // The screen rectangle of the view's window less 10 pixels at the
    // sides and 15 at the top and bottom: the drag confines the cursor to
    // it. 0 without a view window.
    virtual BOOL GetDragClipRect(RECT* rect);
    virtual void RecalcLayout() {}
    // Formulas were compiled again.
    virtual void OnCompileUpdate(CKxView* view, WPARAM wParam, LPARAM lParam);
    // Called on the parent after a child was dragged.
    virtual void OnChildMoved(CKxBase* child) { (void)child; }
    // Visible and of type kTypeClickable.
    virtual BOOL IsClickable() const;
    // Repaints the rectangle on the own view.
    virtual int InvalidateRect(const RECT& rect);
    // Repaints the object on the view (the given one, else its own).
    virtual int Invalidate(CKxView* view = nullptr);
    // Kind 2 saves the view's window as a bitmap file (-1 and a message
    // when that fails); other kinds only say that pictures alone can be
    // exported.
    virtual int ExportData(LPCTSTR path, int kind, CKxView* view);
    virtual int GetValueRange(ChartValueRange* range);
    virtual int ArrangeFigures() { return 0; }
    virtual void DrawBackground(CDC* dc) { (void)dc; }
    // Drags the object's frame from the press at (x, y), in client pixels
    // of the view's window; 1 when the object moved.
    virtual int OnLButtonDown(UINT flags, int x, int y);
    virtual int OnLButtonDblClk(UINT flags, int x, int y);
    virtual int OnLButtonUp(UINT flags, int x, int y);
    virtual int OnMouseMove(UINT flags, int x, int y);
    virtual int OnRButtonDown(UINT flags, int x, int y);
    virtual int OnContextMenu(int x, int y);
    // The context menu after a button release of the type (0 a plain
    // release, 38 the menu of a chart selection); OnContextMenu here.
    virtual int OnContextMenuOfType(UINT type, int x, int y) {
        (void)type;
        return OnContextMenu(x, y);
    }
    // The menu resource of the object's context menu at the point; -1 for
    // none, -100 when the object showed a menu itself.
    virtual int GetContextMenuId(int x, int y) {
        (void)x, (void)y;
        return -1;
    }
    virtual int OnSetCursor(UINT flags, int x, int y);
    virtual int OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual CStockInfo* GetStockInfo() const { return nullptr; }
    virtual int AttachToView(CKxView* view, BOOL addSelf);
    virtual void CreateFigures() {}
    // The request packet the object needs (empty: none); the stocks whose
    // pushed updates it wants are appended to stocks when one is given.
    virtual std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks);
    // The packets beyond BuildRequests' one that an object asking for
    // several things at once needs, with their stocks; none here.
    virtual void AppendMoreRequests(int requestIndex, std::vector<std::string>* packets,
                                    std::vector<const CStockInfo*>* stocks) {
        (void)requestIndex, (void)packets, (void)stocks;
    }

    // Searches of an answer for the record of a stock (the object's own
    // stock when none is given). The records follow a 20-byte header whose
    // 32-bit value at 16 counts them; a walk ends at the first record that
    // does not fit in the answer's length.
    // Records of 20 + 8 k bytes (k at 16 of the record): the distance of
    // the first of the stock from the first record, or -1.
    virtual int FindStockRecord(const PacketReader& answer, const CStockInfo* stock = nullptr);
    // The same for records of 12 + 24 k bytes (k at 8 of the record).
    virtual int FindStockRecord24(const PacketReader& answer, const CStockInfo* stock = nullptr);
    // Real-time records (32 bytes + the body length of their market).
    // Without matches, the index of the first record of the stock, which
    // goes to record, or -1; with matches, every record of the stock is
    // appended and the count of matches is the answer.
    virtual int FindStockRecordVar(const PacketReader& answer, PacketReader* record,
                                   const CStockInfo* stock = nullptr, std::vector<PacketReader>* matches = nullptr);
    // Whether the stock named at byte 8 of the answer is the given one.
    virtual BOOL IsAnswerForStock(const PacketReader& answer, const CStockInfo* stock);
    // Whether the stock named at byte 8 of the answer has the code.
    static BOOL IsAnswerForCode(const PacketReader& answer, const StockCode& code);
    // Whether the page record's second word names this object. The word
    // is 32 bits wide and holds flags elsewhere, so it cannot carry an
    // object's address: it is compared with the instance id, which no
    // other object of the process shares. False for no record.
    virtual BOOL IsOwnerOf(const PageInfo* page) const;

    virtual int OnLineCommand(CKxView* view, int code, BOOL flag);
    virtual int LoadInfoMines(CPoint point);
    virtual int GetTipText(ChartTip* tip, int value, CPoint point);
    virtual int TakeLinkState() { return 0; }
    virtual int GetLinkState() { return 0; }
    virtual void SetLinkedObject(CKxBase* object) { (void)object; }
    // 0 marks the object as having no view; anything else clears the mark.
    virtual void SetViewFlag(int value);
    virtual void PlaceDataBox(BOOL show, const RECT& rect);
    // The user-drawings folder.
    virtual CString GetDataPath();
    virtual int OnCommand(UINT id);
    // Checks or clears the item of a command the object answers for;
    // FALSE (the item left alone) here.
    virtual BOOL OnUpdateCommand(CCmdUI* pCmdUI) {
        (void)pCmdUI;
        return FALSE;
    }
    // A notice the page view passes on (the pan mode's start 5 and end 6
    // with -1, a stock dropped or chosen with its record); 0 here.
    virtual int OnViewNotification(WPARAM code, LPARAM data) {
        (void)code, (void)data;
        return 0;
    }
    virtual LPCTSTR GetCaptionText(int value);
    virtual int HitTestCommand(CPoint point);
    virtual void SetOwnerPanel(CKxBase* panel) { (void)panel; }
    virtual CKxBase* GetExtraObject() { return nullptr; }
    virtual int ResetPercentRange() { return 0; }
    virtual double GetMaxPercent() { return 50.0; }
    virtual double GetMinPercent() { return -50.0; }
    virtual CString FormatTimeLabel(int minute, int kind);
    // Drawable objects refresh their copy of the stock's record.
    virtual int UpdateStockInfo(const CStockInfo* record);

    // The owning object's view; else the view the main data object serves.
    CKxView* GetView() const override;

    // Gives the object a chosen id (and drag mode): only an id above every
    // automatic id given so far, or kMainFigureId. 1 when taken.
    int SetFixedId(DWORD id, BYTE dragMode);
    DWORD GetId() const { return m_nId; }
    // The first child of the id, or null.
    CKxBase* FindChild(DWORD id) const;
    // Null for an index outside the children.
    CKxBase* GetChild(short index) const;
    CKxBase* GetParent() const { return m_pParent; }
    void AddStyle(DWORD bits) { m_dwStyle |= bits; }
    void RemoveStyle(DWORD bits) { m_dwStyle &= ~bits; }
    BOOL HasStyle(DWORD bits) const { return (m_dwStyle & bits) != 0; }
    void SetDataKind(BYTE kind) { m_nDataKind = kind; }
    // Compares the low 16 bits of value with the data kind.
    BOOL IsDataKind(int value) const { return m_nDataKind == (value & 0xFFFF); }
    void SetDragMode(BYTE mode) { m_nDragMode = mode; }
    BYTE GetDragMode() const { return m_nDragMode; }
    int GetData() const { return m_nData; }
    void* GetDataPointer() const { return m_pData; }
    // The index of the first real-time record of the code (which goes to
    // record), or -1.
    static int FindStockRecordAt(const PacketReader& answer, PacketReader* record, const StockCode& code);
    // FindStockRecord and FindStockRecord24 of the code.
    static int FindCountedRecordAt(const PacketReader& answer, const StockCode& code);
    static int FindTickBlockAt(const PacketReader& answer, const StockCode& code);
    // The first real-time record of each wanted code in one walk of the
    // answer: records[k] takes that of wanted[k], and bit k of the answer
    // tells that there was one (StockRecordFinder keeps the matches).
    static constexpr std::size_t kMostMatchedCodes = 31;
    static unsigned FindMatchedRecords(const PacketReader& answer, std::span<const StockCodeMatch> wanted,
                                       std::span<PacketReader> records);

    // Not owned: regions free theirs.
    std::vector<CKxBase*> m_arrChildren;

protected:
    // Asks the view (the given one, else the own one) to repaint the
    // update rectangle, which first becomes the rectangle.
    int RepaintWhole(CKxView* view);

    DWORD m_nId;
    BYTE m_nDragMode = kDragBoth;
    BYTE m_nType = 0;
    CKxBase* m_pParent = nullptr;
    CKxView* m_pView = nullptr;
    CRect m_rect;
    CRect m_rcUpdate;
    int m_nData = 0;
    void* m_pData = nullptr;
    DWORD m_dwStyle = 0;
    BYTE m_bVisible = 1;
    BYTE m_nDataKind = 0;

private:
    int DragLoop(int x, int y, const RECT& clip);
};
