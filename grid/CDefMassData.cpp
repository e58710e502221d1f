/*
 * Shows a grid of large orders under a caption with the current size levels, and lets a button
 * change them. The base's OnCreate makes the grid through the virtual CreateGrid before the button
 * is added. The grid holds the levels: Draw reads them for the caption, and OnLevelCommand
 * replaces them, stores them and sends a new request. Keys from the grid arrive in OnParentMsg,
 * which forwards them to the page view, rewrites them or leaves them to the base.
 */
#include "grid/CDefMassData.h"

#include <algorithm>

#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "grid/CDlgMassSetting.h"
#include "grid/CGridMassData.h"
#include "grid/GridSetup.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageMap.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/controls/DialogConstants.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/CZelButton.h"

IMPLEMENT_DYNCREATE(CDefMassData, CDefRightBase)

BEGIN_MESSAGE_MAP(CDefMassData, CDefRightBase)
    ON_WM_CREATE()
    ON_REGISTERED_MESSAGE(g_msgCommData, &CDefMassData::OnPaneAnswer)
    ON_COMMAND_RANGE(CDefMassData::kFirstLevelCommand, CDefMassData::kLastLevelCommand, &CDefMassData::OnLevelCommand)
END_MESSAGE_MAP()

namespace {

constexpr char kGridClass[] = "CGridMassData";
constexpr int kMassCaptionBackItem = 4;
constexpr int kMassCaptionFontItem = 2014;
constexpr int kMassButtonSize = 16;

// Keys the page view takes from the grid.
bool IsPageKey(UINT key) {
    // VK_PRIOR to VK_HOME are consecutive codes: Page Up, Page Down, End and Home.
    return key == VK_RETURN || (key >= VK_PRIOR && key <= VK_HOME) || key == VK_F1 || key == VK_F2 || key == VK_F5;
}

}  // namespace

CDefMassData::CDefMassData() = default;

CDefMassData::~CDefMassData() = default;

int CDefMassData::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDefRightBase::OnCreate(lpCreateStruct) == -1) return -1;
    m_levelButton = std::make_unique<CZelButton>();
    // The button's id 4097 lies within the command range 4096 to 4352 of the message map, so a
    // click arrives in OnLevelCommand. If the button can't be created, the panel still opens
    // without it.
    if (m_levelButton->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(1, 0, 1 + kMassButtonSize, kMassButtonSize),
                              this, kLevelButtonId)) {
        m_levelButton->LoadBitmaps(kLevelBitmap);
        m_levelButton->SetTooltipText(kLevelTip);
    }
    return 0;
}

LRESULT CDefMassData::OnPaneAnswer(WPARAM wParam, LPARAM lParam) {
    (void)wParam, (void)lParam;
    return 0;
}

CKxGridTable* CDefMassData::CreateGrid() {
    if (m_grid != nullptr) return m_grid.get();
    CObject* made = CRuntimeClass::CreateObject(kGridClass);
    // The class is looked up by name, so the result may be null or of another type. Such an object
    // is deleted here, as nothing else owns it, and the panel stays without a grid; the other
    // methods check for that.
    auto* grid = dynamic_cast<CKxGridTable*>(made);
    if (grid == nullptr) {
        delete made;
        return nullptr;
    }
    return MakeGrid(std::unique_ptr<CKxGridTable>(grid), kGridId, kCaption, CGridMassData::StartSetup());
}

void CDefMassData::LayoutGrid(const CRect& rect) {
    if (m_grid == nullptr || !::IsWindow(m_grid->m_hWnd)) return;
    const int top = rect.top + kCaptionHeight;
    // The height stops at 0 when the panel is lower than its caption.
    m_grid->MoveWindow(rect.left, top, rect.Width(), std::max(rect.bottom - top, 0));
}

void CDefMassData::Draw(CDC* dc, const CRect& rect) {
    auto* grid = dynamic_cast<CGridMassData*>(m_grid.get());
    if (dc == nullptr || grid == nullptr) return;
    CString text;
    // Levels are shown times 100: a lower level of 5 reads as 500.
    text.Format(kCaptionFormat, grid->GetLevels().lower * 100, grid->GetLevels().upper * 100);
    const CRect caption(rect.left + kCaptionLeft, rect.top, rect.right, rect.top + kCaptionTextHeight);
    CPublicData* data = GetPublicData();
    const ColorItem* background = data->GetColorItem(kMassCaptionBackItem);
    const COLORREF back = background != nullptr ? background->GetColor() : RGB(0, 0, 0);
    dc->FillSolidRect(&caption, back);
    const FontItem* font = data->GetFontItem(kMassCaptionFontItem);
    CFont* old = font != nullptr ? dc->SelectObject(font->GetFont()) : nullptr;
    // The text takes the inverse of the background, so black gives white; the mask clears the top
    // byte, which is no part of an RGB colour.
    dc->SetTextColor(~back & 0xFFFFFF);
    dc->SetBkMode(TRANSPARENT);
    CRect textRect = caption;
    dc->DrawText(text, &textRect, DT_LEFT | DT_TOP | DT_SINGLELINE);
    if (old != nullptr) dc->SelectObject(old);
}

void CDefMassData::OnLevelCommand(UINT id) {
    (void)id;
    auto* grid = dynamic_cast<CGridMassData*>(m_grid.get());
    if (grid == nullptr) return;
    CDlgMassSetting dialog(grid->GetLevels(), this);
    if (dialog.DoModal() != IDOK) return;
    // The grid must have the new levels before it sends its request. Storing them is a separate
    // step, and a cancelled dialog reaches none of this.
    grid->SetLevels(dialog.GetLevels());
    dialog.GetLevels().Store();
    grid->SendMassRequest(2);
    Invalidate();
}

LRESULT CDefMassData::OnParentMsg(WPARAM wParam, LPARAM record) {
    if (wParam == static_cast<WPARAM>(kKind)) return AnswerRequest(wParam, record, kKind, false);
    // Apart from requests, only messages that carry the panel's own grid as wParam count; their
    // record then points to a key code.
    if (m_grid == nullptr || wParam != reinterpret_cast<WPARAM>(m_grid.get()) || record == 0) return 0;
    auto* key = reinterpret_cast<UINT*>(record);
    if (IsPageKey(*key)) {
        PageFrame* frame = GetActiveChildFrame();
        if (CWnd* view = frame != nullptr ? frame->GetActivePageView() : nullptr) view->SendMessage(WM_KEYDOWN, *key, 0);
        return 1;
    }
    if (*key == VK_UP || *key == VK_DOWN) {
        *key = *key == VK_UP ? VK_PRIOR : VK_NEXT;
        // The key has been changed in the sender's own variable, and 0 tells it that the key was
        // not consumed here.
        return 0;
    }
    return CDefRightBase::OnParentMsg(wParam, record);
}
