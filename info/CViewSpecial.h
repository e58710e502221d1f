#pragma once
// The special information page ("特色资料浏览", 26040): hosts a window of
// the outside news library "ZelNewsDll.dll", passes the window's keys and
// information requests on, and tells the library to close when the page
// goes. The library is not shipped: without it the page stays empty, and
// a window attached to it by a library is placed and heard all the same.

#include <memory>

#include "platform/base/CString.h"
#include "views/CViewCutPage.h"

class CInfoPluginLib;

class CViewSpecial : public CViewCutPage {
    DECLARE_DYNCREATE(CViewSpecial)
public:
    static constexpr char kNewsLibrary[] = "ZelNewsDll.dll";
    // The record the news window sends with "ZEL Comm Data" (lParam): the
    // message, its wParam and its lParam, 32 bits each.
    static constexpr std::size_t kRecordMessage = 6;
    static constexpr std::size_t kRecordWParam = 10;
    static constexpr std::size_t kRecordLParam = 14;
    static constexpr std::size_t kRecordSize = 18;
    // GetOutData's value that tells the library to close.
    static constexpr WORD kCloseValue = 2;

    CViewSpecial();
    ~CViewSpecial() override;

    // The process-wide news library, loaded on first use; reset frees it.
    static std::unique_ptr<CInfoPluginLib>& NewsLibrary();

    // The window the library made for the page; none to forget it.
    void AttachNewsWindow(CWnd* window) { m_pNewsWindow = window; }
    CWnd* NewsWindow() const { return m_pNewsWindow; }
    void SetTitleId(int id) { m_nTitleId = id; }
    // The string of the title id before its first "\n"; empty without one.
    CString GetTitleText() override;
    // The news window placed over the rectangle (empty: the page's view
    // area) with its border outside it.
    void PlaceNewsWindow(CRect rect);
    // The news window's "ZEL Comm Data" (wParam its handle): Escape and
    // characters reach the page's own keys (1), an information request the
    // main frame (0). Other messages go to the page view.
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnSizeSpecial(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    // Tells the library (loaded for it when it is not) that the page
    // closes, then frees it.
    static void CloseNewsLibrary();

    CWnd* m_pNewsWindow = nullptr;
    int m_nTitleId = -1;
};
