#pragma once
// What the shell asks of a page's child frame. The page frames derive
// from the framework's MDI child frame and from this interface; the shell
// finds them among the main frame's MDI children and reaches them only
// through it.

#include "platform/base/CString.h"
#include "platform/base/WinStructs.h"
#include "platform/base/WinTypes.h"

class CFrameWnd;
class CView;
class CWnd;
struct DragDataRecord;
struct PageEntry;

class PageFrame {
public:
    // Bit of the state flags while another page is brought forward.
    static constexpr DWORD kSwitchingPage = 0x2;
    // CurrentMarketType of a frame without a page view.
    static constexpr int kNoPageView = -1;
    // The report page's command that fills it with its start category.
    static constexpr UINT kReportStartCommand = 26203;

    virtual ~PageFrame() = default;

    // Takes a copy of the page's registry entry; called before the frame's
    // window exists.
    virtual void SetPageEntry(const PageEntry& entry) = 0;
    virtual const PageEntry& GetPageEntry() const = 0;
    // The page's id in the registry; -1 for a page not in it.
    virtual int GetPageId() const = 0;
    virtual DWORD GetStateFlags() const = 0;
    virtual void SetStateFlags(DWORD flags) = 0;

    // Once the frame of a page is made, before its file is read and its
    // views are updated.
    virtual void OnFirstFrameCreated() = 0;
    // Takes the page's registry entry for its layout and menus.
    virtual void ApplyPageEntry(BOOL apply) = 0;
    // The first page's one-time start of the communication.
    virtual void StartCommunicationOnce() = 0;
    // A page command of the frame (such as kReportStartCommand).
    virtual void RunPageCommand(UINT command) = 0;
    // A page command with the stock or formula handed over (the technical
    // analysis page opened for a drag record).
    virtual void OnFrameCommand(const UINT* command, const DragDataRecord* record) = 0;
    // The quote report shows the category of the market type.
    virtual void ShowReportCategory(WORD marketType) = 0;
    // Sends a request packet to the server of the kind, or answers it from
    // the local files.
    virtual LRESULT SendCommRequest(const void* packet, int length, UINT flags, int serverKind) = 0;
    // Turns the page's settings mode on or off (Ctrl+Alt+Shift+Enter).
    virtual void TogglePageSettings() = 0;
    // The 16-bit market type of the current stock of the page's view: 0
    // without a current stock, kNoPageView without a page view.
    virtual int CurrentMarketType() = 0;

    // The page's active content view (a page view window), or null.
    virtual CWnd* GetActivePageView() { return nullptr; }
    // The window that has the page's focus: the frame's active view unless
    // the frame keeps its own.
    virtual CWnd* GetFocusView();
    // Gives the page's focus to the window; a view becomes the frame's
    // active view.
    virtual void SetFocusView(CWnd* view);
    // FALSE while a page object is being worked on.
    virtual BOOL IsIdle() { return TRUE; }
    // Pages of a split frame take their answers through a view list; such
    // pages are rebuilt, never saved when they close.
    virtual BOOL UsesPushViewList() const { return FALSE; }
    // Makes the page fill the workspace, or go back to its own place.
    virtual void ToggleWorkspaceFill() {}
    // The market menu of the kind at the screen point; its answer, 0 when
    // the frame has none.
    virtual int ShowMarketMenu(int kind, POINT point);
    // Runs the information-tree item (its text, section and key names).
    virtual void ExecuteInfoTreeItem(const CString& item, const CString& section, const CString& key);

    // What the page document asks of its frame.
    // Makes the view (null: none) the active view without telling it and
    // forgets the page's focus view; the page document does so while it
    // builds the page's views again.
    virtual void SetActiveViewQuietly(CView* view);
    // After the page or its data was loaded: the page asks for its data
    // again; nothing here.
    virtual void OnAfterLoad() {}
    // After the page was loaded: its active view follows its page kind;
    // 0 when nothing followed it.
    virtual int ApplyPageKind() { return 0; }
    // Whether the page may close: the user cannot close the last open
    // page; here it always may.
    virtual BOOL MayClosePage() { return TRUE; }

    // The page's caption, shown in the main frame's caption as "[caption]"
    // and, when not empty, as the frame's own caption, which the window
    // list shows too.
    const CString& GetPageCaption() const { return m_pageCaption; }
    void SetPageCaption(const CString& caption);

    CFrameWnd* GetFrameWnd();

private:
    CString m_pageCaption;
};

// Whether the frame has no page object in progress; no frame counts as idle.
BOOL IsFrameIdle(PageFrame* frame);
