#pragma once
// An analysis unit of a split analysis page: one pane of the page's
// splitters, a tab manager whose tabs hold the page views the user put
// into it. The unit carries a number shown in its caption line, draws a
// prompt while it is empty, runs the unit commands of its menu (close,
// link settings, locks, code linkage) and hands most page-view
// operations to the page view of its active tab.

#include <string>
#include <vector>

#include "frame/SplitContainer.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "views/CKxTabManagerView.h"

class CArchive;
class CDC;
class CKxBase;
class CRuntimeClass;
class CStockInfo;
class ST_SplitterWnd;
struct ViewParamBlock;

class CKxSplitViewBase : public CKxTabManagerView, public SplitContainer {
    DECLARE_DYNCREATE(CKxSplitViewBase)
public:
    // The unit commands.
    static constexpr UINT kCloseUnitCommand = 40508;
    static constexpr UINT kLinkSettingsCommand = 40509;
    static constexpr UINT kLockUnitCommand = 40510;
    static constexpr UINT kLockWidthCommand = 40511;
    static constexpr UINT kLockHeightCommand = 40512;
    static constexpr UINT kCodeLinkCommand = 40513;
    // The split page's command that zooms a unit or restores it.
    static constexpr UINT kZoomUnitCommand = 29987;
    // Page types whose content keeps the stock of its record.
    static constexpr int kOwnStockPageTypes[] = {130, 17};

    // A command of the unit menu and its two values.
    struct UnitCommand {
        UINT id = 0;
        WPARAM first = 0;
        LPARAM second = 0;
    };
    // A content item put into the unit as a new tab.
    struct UnitContent {
        CRuntimeClass* viewClass = nullptr;
        CString title;
        int contentId = -1;
        const ViewParamBlock* page = nullptr;
    };

    CKxSplitViewBase();
    ~CKxSplitViewBase() override;

    // The view.
    // Without a tab the page view's drawing (the empty prompt), else the
    // caption line when it is shown.
    void OnDraw(CDC* pDC) override;
    void DrawBackground(CDC* dc) override;
    // Answers reach the unit's objects with no extra value, then go on as a
    // page view hands them on.
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    // The view bar takes nothing while title bars float.
    void ExcludeBars(RECT* rect) override;
    void PlaceBars(int* top, const RECT& client) override;

    // The view object: the tab views keep their objects.
    void DeleteContents() override {}
    int RepaintObject(CKxBase* object) override;
    BOOL CheckViewFlags(DWORD bits) override {
        (void)bits;
        return FALSE;
    }
    // The active tab view's requests; none without one.
    std::string BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // The active tab view's record, then the tab manager's.
    void SerializeCurrentRegion(CArchive& ar) override;
    // "分析单元：%i" while the caption line is shown, else the active tab
    // view's title; empty without one.
    CString GetTitleText() override;

    // The page view.
    // An empty rectangle is the content rectangle; the active tab view
    // moves there and lays itself out.
    void LayoutRegions(const RECT& rect, int code) override;
    LRESULT OnTabChange(WPARAM wParam, LPARAM lParam) override;
    // When the tab manager shows no menu, the strip's menu of the split
    // page, whatever the notification.
    LRESULT OnTabRightButtonUp(WPARAM wParam, LPARAM lParam) override;
    // The active tab view's answer; -1 without one.
    int OnCompileUpdate(WPARAM code, LPARAM data) override;
    // The active tab view takes the unit's share of an answer; -1
    // without one.
    LRESULT DeliverAnswer(WPARAM wParam, const CommEvent* event) override;
    // A stock handed to the unit goes to the active tab view; an empty
    // unit has no page to show it in (0) and stays a container.
    int ShowStock(CStockInfo* stock, DWORD flags) override;
    // The unit's own right click: the unit menu.
    int ShowPageContextMenu(UINT nFlags, CPoint point, int trading) override;
    // The page view's; the view made stays off the right-hand pane. Unless
    // keepPage, the strip is updated and the active tab's view answered.
    CViewCutPage* CreateNestedView(CArchive& ar, BOOL keepPage) override;
    // The unit operations go to the active tab view, else the unit's own.
    int SplitByCommand(int value) override;
    int SplitRowsByCommand(int value) override;
    void ClosePaneByCommand() override;

    // The unit.
    // 1 when the value's low 16 bits are the unit's number.
    BOOL IsUnitId(int value) const { return static_cast<short>(value & 0xFFFF) == m_nUnitId; }
    short GetUnitId() const { return m_nUnitId; }
    void SetUnitId(short id) { m_nUnitId = id; }
    // The commands of the unit menu and the content items of the content
    // menu; 0 when the unit is not a pure container or the command is
    // neither.
    virtual int OnUnitCommand(const UnitCommand& command);
    // The unit menu with the content menu at the screen point, run by the
    // active page frame; 0 while there is no content menu.
    virtual int TrackPageMenu(UINT command, int x, int y);
    // The locks of the splitter the unit holds, and of the units in it,
    // are released.
    void ClearPaneLocks() override;
    // SplitContainer: the page commands reach the unit menu's.
    int RunContainerCommand(UINT id, WPARAM first, LPARAM second) override {
        return OnUnitCommand({id, first, second});
    }
    DWORD ContainerViewFlags() const override { return GetViewFlags(); }
    // Unless Ctrl is held the current tab goes first; the new tab's view
    // opens the item's page for the current stock (some page types keep
    // their own). The new view, or none.
    virtual CViewCutPage* InsertContent(const UnitContent& content);
    // The caption line shown: the whole window is painted again. Else the
    // bar flags are cleared while a page frame is active.
    virtual int RepaintCaption(CKxBase* object);
    // Locks of the unit's size; width and height only count while the
    // page has no splitter of its own.
    virtual BOOL IsWidthLocked();
    virtual BOOL IsHeightLocked();
    virtual BOOL IsSizeLocked();
    // Asks the split page to zoom the unit or restore it; 0 when the unit
    // is not a splitter's pane.
    int ZoomUnit();
    // Whether a splitter the unit lies in shows it alone (zoomed).
    BOOL IsZoomed() const;

protected:
    int OnCreateUnit(LPCREATESTRUCT lpCreateStruct);

    DECLARE_MESSAGE_MAP()

private:
    // Above the numbers of every other live unit of the page.
    short NextUnitId();
    // The unit is a container: no foreign window, linked view or region.
    BOOL IsPureContainer();
    ST_SplitterWnd* ParentSplitter();
    // The splitter's width (height) lock of the unit follows the flag.
    void LockPaneSize(DWORD flag, BOOL width);
    // The flag set when it was clear, else cleared; whether it is set now.
    BOOL ToggleViewFlag(DWORD flag, BOOL repaint);
    // The page's units, this one among them.
    std::vector<CKxSplitViewBase*> PageUnits();
    // Link settings: every unit captioned with its number while the
    // chooser of linked pages runs over this one.
    void RunLinkSettings();
    // Closes the current tab and repaints.
    void CloseTab();
    void DrawCaption(CDC* dc);
    // The content item of the command as a new tab; 0 when the command
    // names none.
    int InsertContentItem(UINT id);
    CKxView* ActiveTabObject();

    short m_nUnitId;
};
