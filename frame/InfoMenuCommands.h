#pragma once
// The page frame's information menu (28490-28691) and its pop-up commands
// (28692-28712): the browser and stock information pages, the
// information and order bars, the chat window, the information search,
// favourites and real-time commentary, the provider settings, and the
// items of "InfoTree.ini" and of the lists "外部超连接设置" and
// "外部委托设置" of "JolenStar.ini" that the menus list.

#include "platform/afx/CCmdTarget.h"
#include "platform/base/WinTypes.h"

class CCmdUI;
class CKxChildFrame;

class InfoMenuCommands : public CCmdTarget {
public:
    static constexpr UINT kFirstCommand = 28490;
    static constexpr UINT kLastCommand = 28691;
    static constexpr UINT kFirstPopupCommand = 28692;
    static constexpr UINT kLastPopupCommand = 28712;
    // The named information-tree items the drag codes 71-76 run.
    static constexpr int kFirstNamedItem = -76;
    static constexpr int kLastNamedItem = -71;

    explicit InfoMenuCommands(CKxChildFrame& frame) : m_frame(frame) {}

    // A command of the menu, or a negative code of a named item.
    void Run(int id);
    void Update(CCmdUI* pCmdUI);
    void RunPopup(UINT id);
    // A command of the menu's range.
    void RunCommand(UINT id) { Run(static_cast<int>(id)); }
    // Unloads and deletes the chat library's loader.
    static void ReleaseChatLibrary();

    DECLARE_MESSAGE_MAP()

private:
    void OpenBrowserPage();
    void OpenForumPage();
    void ToggleOrderBar();
    void OpenChat();
    void ShowFavourites();
    // Item commands: the item the id names, executed; "无此信息!" for a
    // named item that is missing.
    void RunItem(int id);
    // The section's keys in place of the placeholder, ids from the first.
    static void FillLinkList(CCmdUI* pCmdUI, LPCTSTR section, UINT firstId);
    static void RemoveChatItem(CCmdUI* pCmdUI);
    void ShowStockInfoMenu();

    CKxChildFrame& m_frame;
};
