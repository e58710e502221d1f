#pragma once
// The items of the information tree ("InfoTree.ini") and of the service
// tree ("ServiceTree.ini") run by the page frames: a text "target;kind;
// arguments..." that starts a program (EXE, Extern, xiadan), opens a web
// page or text through "Compile Drag Data" (url, urlie, urlnotBar, txt),
// runs the formula manager (express), lists saved commentary (info), or
// else asks the information server for the item's page.

#include <vector>

#include "platform/base/CString.h"
#include "platform/afx/CCmdTarget.h"
#include "platform/base/WinTypes.h"

class CCmdUI;
class CKxChildFrame;
struct DragDataRecord;

class InfoTreeItems : public CCmdTarget {
public:
    static constexpr WPARAM kOpenLinkCode = 4105;
    static constexpr WPARAM kOpenBarLinkCode = 4115;
    static constexpr WPARAM kExpressionCode = 4099;
    static constexpr UINT kFirstServiceCommand = 41122;
    static constexpr UINT kLastServiceCommand = 41222;
    // The sections of the stock information links, and what a missing
    // item says.
    static constexpr char kStockInfoSection[] = "网上个股资料";
    static constexpr char kNoItem[] = "无此信息!";
    static constexpr char kPromptCaption[] = "提示";

    explicit InfoTreeItems(CKxChildFrame& frame) : m_frame(frame) {}

    // On the active page frame; nothing without one.
    static void ExecuteInfoTreeItem(const CString& item, const CString& section, const CString& key);
    // Links and formula-manager items on the active page frame; a plain
    // entry is asked for through this frame.
    void ExecuteServiceTreeItem(const CString& item, const CString& key, const CString& title);
    // 41122 + n: item n of the service tree under the menu text of the
    // command; "无此信息!" when there is none.
    void OnServiceTreeCommand(UINT id);
    // The service tree's pop-up menu: the user module grants no rights to
    // its functions, so its items give way to the one item
    // "请登陆!用户功能限制" (41122, which does nothing).
    void OnUpdateServiceTreeCommand(CCmdUI* pCmdUI);

    // The link's target with the login's user and password in place of
    // "%%USER" and "%%PASSWORD" (found without regard to case) and the
    // active view's stock code for "%s".
    static CString PrepareLinkTarget(const CString& target);
    // The saved commentary of the favourites subfolder in the information
    // browser, titled "实时解盘"; the text when there is none.
    static void ShowSavedCommentary(const CString& folder, const CString& missingText);

    DECLARE_MESSAGE_MAP()

private:
    static void RunOrderEntry(const std::vector<CString>& fields);
    static void OpenLink(CKxChildFrame& active, int kind, const CString& target, const CString& section);
    // The stock information page shows the active page's stock and takes the link.
    static void OpenStockInfoLink(CKxChildFrame& active, DragDataRecord& record, WPARAM code);
    // The information server's page of the tree item, asked through the frame.
    static void RequestItemPage(CKxChildFrame& frame, const CString& section, const CString& key, LPCTSTR treeFile,
                                DWORD requestKey);
    void RunFormulaItem(const std::vector<CString>& fields);

    CKxChildFrame& m_frame;
};
