#pragma once
// A rich edit used as a scrolling message log: each added line may carry
// the time and its own colour, the oldest text goes when the log grows
// large, and a press on a link opens it. While the owner marks the log
// busy, lines wait in a list the owner replays later.

#include <vector>

#include "platform/afx/CRichEditCtrl.h"
#include "platform/base/CString.h"

class CChatRichEd : public CRichEditCtrl {
    DECLARE_DYNAMIC(CChatRichEd)
public:
    // When the text is longer than this before a line is added, its first
    // kDroppedLength characters go.
    static constexpr long kMaxLength = 125000;
    static constexpr long kDroppedLength = 50000;

    CChatRichEd();

    // FALSE when the rich edit library cannot be loaded.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // Empties the log.
    void Clear();
    // Shows the line at the end in the colour, or queues it (without its
    // colour) while the log is busy.
    void AddLine(LPCTSTR text, COLORREF color);

    void SetBusy(BOOL busy) { m_bBusy = busy; }
    BOOL IsBusy() const { return m_bBusy; }
    // Lines start with "hh:mm:ss " while this is on (at first).
    void SetTimeStamp(BOOL on) { m_bTimeStamp = on; }
    std::vector<CString>& PendingLines() { return m_pending; }

protected:
    void OnLink(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void ShowLine(const CString& text, COLORREF color);
    void OpenLink(const CHARRANGE& link);

    std::vector<CString> m_pending;
    BOOL m_bBusy = FALSE;
    BOOL m_bTimeStamp = TRUE;
    CHARFORMAT m_format;
};
