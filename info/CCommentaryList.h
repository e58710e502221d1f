#pragma once
// The entries of the real-time commentary window: one owner-drawn row per
// commentary item, newest last, each its date and time over its body,
// word-wrapped white on blue. A shortened entry shows its title with
// "(点击查看更多)"; the hand cursor marks it and a press on it asks the
// parent (kOpenEntryMessage, lParam the entry) to open the whole item.

#include <memory>
#include <vector>

#include "disk/install/CommentaryInstall.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CListBox.h"
#include "platform/base/CString.h"
#include "platform/gdi/CFont.h"

struct CommentaryEntry {
    LONG date = 0;
    LONG time = 0;
    SHORT shortened = 0;
    // The date and time line, then the body.
    CString text;
};

class CCommentaryList : public CListBox {
    DECLARE_DYNAMIC(CCommentaryList)
public:
    static constexpr UINT kOpenEntryMessage = WM_USER + 0x465;
    static constexpr COLORREF kEntryColour = RGB(92, 137, 229);

    CCommentaryList();
    ~CCommentaryList() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // The new entry's index; -1 when it cannot be listed.
    int AddEntry(const CommentaryItem& item);
    // The items appended in order, measured on one device context, the
    // list redrawn once at the end.
    void AddEntries(const std::vector<CommentaryItem>& items);
    const CommentaryEntry* Entry(int index) const;
    // The entry's height word-wrapped into the list's width less 2.
    int MeasureEntry(const CommentaryEntry& entry);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The height of the entry's text on a device context holding the
    // list's font.
    int TextHeight(CDC& dc, const CommentaryEntry& entry) const;
    // The shortened entry under the point, or null.
    const CommentaryEntry* ShortenedAt(CPoint point) const;
    void ShowCursorFor(CPoint point) const;

    CFont m_font;
    // Entry k is the list's row k: rows are only appended, and all go at
    // once.
    std::vector<std::unique_ptr<CommentaryEntry>> m_entries;
    // While AddEntries runs: the device context its entries are measured on.
    std::unique_ptr<CClientDC> m_measureDc;
    // The entry being inserted, which the list measures before it holds
    // the entry's data.
    const CommentaryEntry* m_adding = nullptr;
};
