#pragma once
// "信息速递": the small pop-up that rises at the bottom right of the main
// window when the server pushes an information prompt (answer 0x0906,
// handed over with "ZEL Comm Data"), or when a caller announces a text
// with a link (SetPrompt, prompt mode). It shows a caption line and a
// wrapped body over its picture, a "设置" link and a close box; a click
// on the body opens what it announces. Every pushed prompt is kept in the
// ring "PrompList.dat" of the last 20. One at a time: each new prompt
// replaces the window; the window deletes itself when it goes. Main
// thread only.

#include <cstdint>
#include <cstring>

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PromptPacketLayout.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CFont.h"
#include "widgets/CZelBaseDialog.h"

// The pushed prompt: the whole 0x0906 answer, header included
// (comm/PromptPacketLayout.h).
struct PromptRecord {
    static constexpr std::size_t kSize = promptlayout::kSize;
    static constexpr std::size_t kItemIndexOffset = promptlayout::kItemIndexAt;
    static constexpr std::size_t kPathOffset = promptlayout::kPathAt;
    static constexpr std::size_t kPathSize = promptlayout::kPathSize;
    static constexpr std::size_t kTitleOffset = promptlayout::kTitleAt;
    static constexpr std::size_t kTitleSize = promptlayout::kTitleSize;
    static constexpr std::size_t kInfoIdOffset = promptlayout::kInfoIdAt;
    static constexpr std::size_t kAddresseeOffset = promptlayout::kAddresseeAt;

    std::int32_t ItemIndex() const { return Int(kItemIndexOffset); }
    DWORD InfoId() const { return static_cast<DWORD>(Int(kInfoIdOffset)); }
    DWORD Addressee() const { return static_cast<DWORD>(Int(kAddresseeOffset)); }
    CString Path() const { return Text(kPathOffset, kPathSize); }
    CString Title() const { return Text(kTitleOffset, kTitleSize); }

    BYTE bytes[kSize] = {};

private:
    std::int32_t Int(std::size_t offset) const {
        std::int32_t value = 0;
        std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    }
    CString Text(std::size_t offset, std::size_t size) const;
};

class CDlgAutoInfoPrompt : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDlgAutoInfoPrompt)
public:
    enum { IDD = 139 };
    static constexpr int kCloseBox = 1008;
    static constexpr int kSettingsLink = 1007;
    static constexpr int kBody = 1011;
    static constexpr UINT kBackgroundBitmap = 154;
    static constexpr UINT kCloseBitmap = 158;
    static constexpr char kPromptCaption[] = "信息速递";
    static constexpr char kSettingsText[] = "设置";
    static constexpr char kListFile[] = "PrompList.dat";
    static constexpr char kListSection[] = "PROMP";
    static constexpr int kListSize = 20;  // not a packet: the ring of kept prompts
    static constexpr LONG kListFolderId = 2;
    // The gap to the right and bottom edges of the window placed against.
    static constexpr int kRightGap = 4;
    static constexpr int kBottomGap = 26;
    static constexpr int kCaptionBand = 20;

    // A fresh prompt window for a push, without a parent (FrameServices);
    // 0 when none could be made.
    static HWND MakeForPush(CWnd* parent);
    // Made under the parent (null: none), placed and shown.
    explicit CDlgAutoInfoPrompt(CWnd* pParent);
    ~CDlgAutoInfoPrompt() override;

    // Enters prompt mode with the texts and the window to place against
    // (null: the main frame), then places and shows the prompt.
    void SetPrompt(const CString& title, const CString& link, CWnd* pPlaceAgainst);
    void PlaceAndShow();

    // A title "[X]Y" is the caption X and the body Y; any other has no
    // caption and is the body. Trimmed first.
    static void SplitTitle(const CString& title, CString& caption, CString& body);
    // Keeps the record in the ring of "PrompList.dat" in the folder of the
    // server's name; nothing without a name or a file.
    static void SavePromptRecord(const PromptRecord& record, const CString& serverName);

    BOOL IsPromptMode() const { return m_bPromptMode; }
    BOOL HasRecord() const { return m_bHasRecord; }
    const PromptRecord& GetRecord() const { return m_record; }
    const CString& GetTitleText() const { return m_strTitle; }
    // The caption and body painting shows.
    void GetShownTexts(CString& caption, CString& body) const;
    const CRect& BodyRect() const { return m_rectBody; }
    const CRect& CloseRect() const { return m_rectClose; }
    const CRect& SettingsRect() const { return m_rectSettings; }
    BOOL IsSettingsHot() const { return m_bHover; }

protected:
    BOOL OnInitDialog() override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    // A pushed prompt record.
    int OnAnswer(const PacketReader& answer);
    void OnSettings();
    void OnCloseBox();

    DECLARE_MESSAGE_MAP()

private:
    CRect ItemRect(int id) const;
    void TakePushedRecord(const PacketReader& answer);
    void OpenLinkInPageFrame();
    void OpenAnnouncedItem();

    PromptRecord m_record;
    CBitmap m_background;
    CBitmap m_closeBox;
    CRect m_rectClose;
    CRect m_rectSettingsItem;
    CRect m_rectSettings;
    CRect m_rectBody;
    BOOL m_bPromptMode = FALSE;
    BOOL m_bHasRecord = FALSE;
    BOOL m_bHover = FALSE;
    CString m_strTitle;
    CString m_strLink;
    CWnd* m_pPlaceAgainst = nullptr;
    CFont m_captionFont;
    CFont m_textFont;
};

// With create: the current prompt window destroyed (returned instead when
// it survives), a new one made under the parent; without: the current
// one or null.
CDlgAutoInfoPrompt* GetAutoInfoPrompt(CWnd* pParent, BOOL create);
