#pragma once
// The page frame's page commands (40500-40820, the "页面定制" menu): a new
// page, save, save as (the page reopens under its new name), open or
// delete, close; the page layout commands of a split page's unit; the
// window styles, listed in the "界面风格" menu, of which the chosen one
// takes over and opens its default page.

#include "platform/afx/CCmdTarget.h"
#include "platform/base/WinTypes.h"

class CCmdUI;
class CKxChildFrame;
class SplitContainer;
struct PageEntry;

class PageCommands : public CCmdTarget {
public:
    static constexpr UINT kFirstCommand = 40500;
    static constexpr UINT kLastCommand = 40820;
    static constexpr UINT kNewPage = 40502;
    static constexpr UINT kSave = 40504;
    static constexpr UINT kSaveAs = 40505;
    static constexpr UINT kOpenOrDelete = 40506;
    static constexpr UINT kClose = 40507;
    // The placeholder "无" of the style menu and the styles listed there.
    static constexpr UINT kStylePlaceholder = 40612;
    static constexpr UINT kFirstStyle = 40613;
    static constexpr UINT kLastStyle = 40633;

    explicit PageCommands(CKxChildFrame& frame) : m_frame(frame) {}

    void Run(UINT id);
    void Update(CCmdUI* pCmdUI);

    // The split container of the frame's active view: walking up from the
    // view, the first unit met before any splitter; null otherwise.
    SplitContainer* FindSplitContainer();

    DECLARE_MESSAGE_MAP()

private:
    static void Save(CKxChildFrame& frame);
    static void SaveAs(CKxChildFrame& frame);
    static void Close(CKxChildFrame& frame);
    void SwitchStyle(UINT index);
    // Lists the styles in place of the placeholder, the current one checked.
    static void FillStyleMenu(CCmdUI* pCmdUI);
    // The page's document saves the entry as the mode says; "未知错误！"
    // without one (when told to).
    static bool SaveDocument(CKxChildFrame& frame, const PageEntry& entry, int mode, bool tellMissing);

    CKxChildFrame& m_frame;
};
