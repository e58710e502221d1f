#pragma once
// The real-time commentary window ("实时解盘", 465): a small floating
// window at the bottom left of the main window's pages listing the
// commentary the servers push (answer 0x0A08), newest last. A shortened entry opens in
// the information browser when clicked. The top strip of the client area
// is the caption; its three zones at the right close the window, open the
// commentary settings and open the whole commentary list.
//
// One window for the program (Instance), created by the page frame on the
// first commentary it takes; closing it destroys it and the next
// commentary makes it again.

#include "info/CCommentaryList.h"
#include "platform/base/Handle.h"
#include "widgets/CZelBaseDialog.h"

class PacketReader;

class CKxFloatWnd : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 465;
    static constexpr UINT kListId = 1001;
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 220;
    // The caption strip: its height, the zones' band, width and gap.
    static constexpr int kCaptionHeight = 22;
    static constexpr int kZoneBand = 20;
    static constexpr int kZoneWidth = 26;
    static constexpr int kZoneGap = 6;
    // The settings page and the menu command of the whole list.
    static constexpr int kSettingsPage = 10161;
    static constexpr UINT kMoreCommand = 28512;
    static constexpr char kDefaultCaption[] = "实时解盘";

    enum class Zone { kNone, kClose, kSettings, kMore };

    CKxFloatWnd(UINT nIDTemplate, CWnd* pParent, CKxFloatWnd** ppSlot);
    ~CKxFloatWnd() override;

    static CKxFloatWnd*& Instance();
    // The page frame's hooks: the window, or 0; the window made over the
    // frame (0 when it cannot be); the answer handed to the window, 1 when
    // it took it.
    static HWND Window();
    static HWND Make(CWnd* frame);
    static int Give(const PacketReader& answer);

    // 1 for another type of packet or when items were listed; 0 when
    // nothing was taken (no items, commentary off, a suppressed source or
    // an item that does not fit the packet).
    int OnCommentaryAnswer(const PacketReader& answer);
    // The new entry's index, -1 when it cannot be listed.
    int AddCommentaryItem(const CommentaryItem& item) { return m_list.AddEntry(item); }
    // The caption zone of a point of the client area.
    Zone ZoneAt(CPoint client) const;
    CCommentaryList& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnNcHitTest(CPoint point) override;
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    LRESULT OnOpenEntry(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void PlaceList();
    // The browser with the favourites of the caption's source, at the
    // entry's item.
    void OpenEntry(const CommentaryEntry& entry);
    void RunZone(Zone zone);

    CCommentaryList m_list;
};
