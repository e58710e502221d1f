// The buttons at the strip's right edge and the commands of the tab-list
// and current-tab buttons.

#include <memory>

#include "messages/RegisteredMessages.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "views/CZelCoolTab.h"
#include "views/CZelCoolTabButton.h"
#include "views/CoolTabNotify.h"
#include "widgets/BitmapLoading.h"
#include "widgets/CZelMenu.h"

namespace {

constexpr UINT kButtonImagesBitmap = 10191;
constexpr int kButtonImageWidth = 9;
constexpr COLORREF kButtonImageMask = 0xFF00FF;
// A button shown with this style bit is never shown.
constexpr DWORD kCoolTabNeverShown = 0xFFFFFFFF;

// The buttons in the order they are made; made when the strip's style has
// madeWith (0: always), shown and placed at the right edge when it has
// shownWith (0: always). Width in widths of "文".
struct CoolTabButtonSpec {
    UINT id;
    DWORD madeWith;
    DWORD shownWith;
    int icon;
    const char* caption;
    int letters;
    // The profile key of the button's configuration, 0 for none.
    int configKey;
};
constexpr CoolTabButtonSpec kCoolTabButtons[] = {
    {CZelCoolTabButton::kListButtonShown, 0, CZelCoolTab::kListButton, 2, "", 1, 0},
    {CZelCoolTabButton::kListButton, 0, kCoolTabNeverShown, 4, "", 0, 0},
    {CZelCoolTabButton::kCurrentTabButton, CZelCoolTab::kCurrentTabButton, 0, 10, "", 1, 0},
    {CZelCoolTabButton::kPageButton, CZelCoolTab::kPageButton, 0, -1, "页面", 4, 0},
    {CZelCoolTabButton::kOrderButton, CZelCoolTab::kOrderButton, 0, -1, "下单", 3, 0},
    {CZelCoolTabButton::kConfiguredButton, CZelCoolTab::kConfiguredButton, 0, -1, "手机炒股", 5, 1206},
    {CZelCoolTabButton::kSettingsButton, CZelCoolTab::kSettingsButton, 0, -1, "设置", 3, 1208},
};

bool HasCoolTabStyle(DWORD style, DWORD bits) { return bits == 0 || (bits != kCoolTabNeverShown && (style & bits) != 0); }

}  // namespace

void CZelCoolTab::CreateButtons() {
    CreateResourceImageList(m_buttonImages, kButtonImagesBitmap, kButtonImageWidth, 0, kButtonImageMask);
    CFont* font = StripFont();
    CSize letter;
    {
        CClientDC dc(this);
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        letter = dc.GetTextExtent(CString("文"));
        if (old) dc.SelectObject(old);
    }
    for (const CoolTabButtonSpec& spec : kCoolTabButtons) {
        if (!HasCoolTabStyle(m_dwStyle, spec.madeWith)) continue;
        const bool shown = HasCoolTabStyle(m_dwStyle, spec.shownWith);
        auto button = std::make_unique<CZelCoolTabButton>(spec.configKey);
        if (!button->Create(spec.caption, WS_CHILD | (shown ? WS_VISIBLE : 0), CRect(0, 0, 0, 0), this, spec.id)) {
            continue;
        }
        if (font) button->SendMessage(WM_SETFONT, static_cast<WPARAM>(font->m_hObject.value), FALSE);
        if (spec.icon >= 0 && m_buttonImages.GetSafeHandle()) {
            if (const HICON icon = m_buttonImages.ExtractIcon(spec.icon)) {
                m_buttonIcons.push_back(icon);
                button->SetIcon(icon);
            }
        }
        button->m_sizePreferred = CSize(letter.cx * spec.letters, letter.cy);
        if (shown) m_rightWindows.push_back(button.get());
        m_buttons.push_back(std::move(button));
    }
}

CZelCoolTabButton* CZelCoolTab::GetButton(UINT nID) const {
    for (const auto& button : m_buttons) {
        if (button->GetDlgCtrlID() == static_cast<int>(nID)) return button.get();
    }
    return nullptr;
}

void CZelCoolTab::OnButtonCommand(UINT nID) {
    switch (nID) {
    case CZelCoolTabButton::kListButton:
    case CZelCoolTabButton::kListButtonShown:
        ShowTabListMenu();
        break;
    case CZelCoolTabButton::kCurrentTabButton:
        Notify(g_msgChangeActiveTab, static_cast<WPARAM>(m_nCurrent), CoolTabNotify::kCurrentTabButton);
        break;
    case CZelCoolTabButton::kPageButton:
        ShowPageMenu();
        break;
    case CZelCoolTabButton::kOrderButton:
        ShowOrderMenu();
        break;
    case CZelCoolTabButton::kConfiguredButton:
        if (CZelCoolTabButton* button = GetButton(nID)) button->RunConfiguredAction();
        break;
    case CZelCoolTabButton::kSettingsButton:
        ShowSettingsMenu();
        break;
    default:
        break;
    }
}

CRect CZelCoolTab::ButtonRect(UINT nID) const {
    CRect place;
    if (CZelCoolTabButton* button = GetButton(nID)) button->GetWindowRect(&place);
    return place;
}

// Every tab by its caption, at the top-left corner of the shown list
// button; the chosen tab becomes current and the parent is told.
void CZelCoolTab::ShowTabListMenu() {
    CZelMenu menu;
    menu.CreatePopupMenu();
    for (std::size_t index = 0; index < m_tabs.size(); ++index) {
        menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(index + 1), m_tabs[index]->text);
    }
    const CRect place = ButtonRect(CZelCoolTabButton::kListButtonShown);
    const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN;
    const int chosen = static_cast<int>(menu.TrackPopupMenu(flags, place.left, place.top, this));
    if (chosen <= 0 || chosen > static_cast<int>(m_tabs.size())) return;
    m_nFirstVisible = 0;
    EnsureVisible(chosen - 1);
    MakeCurrentAndNotify(chosen - 1, CoolTabNotify::kClick);
}
