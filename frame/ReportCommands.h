#pragma once
// The page frame's report commands (26201-28401: market categories,
// rankings, block lists, the start page) and their menu items, the block
// group menus of other menus, and a block filled from a text file. The
// page view shows what a command names (PageViewCommands).

#include "platform/base/CString.h"
#include "platform/afx/CCmdTarget.h"
#include "platform/base/WinTypes.h"
#include "shell/PageTypeApi.h"

class CCmdUI;
class CKxChildFrame;
class PageViewCommands;

class ReportCommands : public CCmdTarget {
public:
    static constexpr UINT kFirstCommand = kPageTypeReport;
    static constexpr UINT kLastCommand = 28401;
    // The placeholders of the block groups "block.1" to "block.3" and the
    // commands of the blocks they list.
    static constexpr UINT kFirstBlockGroupItem = 41223;
    static constexpr UINT kLastBlockGroupItem = 41225;
    static constexpr UINT kFirstBlockGroupCommand = 41237;
    static constexpr UINT kLastBlockGroupCommand = 41437;
    // The user's blocks (CPublicData's UserBlocks list, at most 20) in the
    // "加入到板块" sub-menus of the page views and grids: the block of the
    // command's index takes the page's stocks. A range of its own, apart
    // from the "常用板块" indexes and the block pages' commands.
    static constexpr UINT kFirstAddToBlockCommand = 27333;
    static constexpr UINT kLastAddToBlockCommand = 27352;

    explicit ReportCommands(CKxChildFrame& frame) : m_frame(frame) {}

    // Runs the command; it is kept as the last report command.
    void Run(UINT id);
    void Update(CCmdUI* pCmdUI);
    // Fills a block group's placeholder with the blocks of its file.
    void UpdateBlockGroup(CCmdUI* pCmdUI);
    // "ZEL_ALL_MENU_MSG": a block group's item opens the block it names;
    // 1 when taken.
    LRESULT OnAllMenuMessage(WPARAM id, LPARAM item);
    // The block of the report's current tab (else "自选股") takes the
    // stocks of a text file the user chooses.
    void ImportBlockFromText();
    UINT LastCommand() const { return m_lastCommand; }

    DECLARE_MESSAGE_MAP()

private:
    // The active page view, else (also for an information view) the
    // report page's, which is opened when needed.
    PageViewCommands* TargetPageView();
    // The commands that open a page or window of their own, with or without
    // a page view; false for the others.
    bool RunWindowCommand(UINT id);
    // A ranking order sorts the report page, opened or brought up for it,
    // whatever page the menu was opened on.
    void RunInReportPage(UINT id);
    // The start page, reset to its first tab.
    void OpenStartPage();
    // The stocks selected in the active page join the "常用板块" entry of
    // the index (26258 the first), or the block.
    void AddToCommonBlock(int index);
    // The same for the user block of the index ("自选板块" the first).
    void AddToUserBlock(int index);
    void AddToBlock(const CString& block);

    CKxChildFrame& m_frame;
    UINT m_lastCommand = 0;
};
