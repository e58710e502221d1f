/*
 * Gives a list the frame's background when its window is created and can attach an object of its
 * own to the list's header. The background is one value shared by the whole class, read once by
 * each list in OnCreate. The header object lives from SubclassHeader until the list's window is
 * destroyed.
 */
#include "widgets/CListCtrlEx.h"

#include <optional>

#include "platform/afx/MessageMap.h"
#include "platform/controls/HeaderConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "widgets/CListHeaderCtrl.h"

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(HDN_ITEMCHANGED, &CListCtrlEx::OnHeaderItemChanged)
END_MESSAGE_MAP()

namespace {

// Until the frame sets it, the window colour.
std::optional<COLORREF>& FrameBackgroundSlot() {
    static std::optional<COLORREF> colour;
    return colour;
}

}  // namespace

CListCtrlEx::CListCtrlEx() = default;

CListCtrlEx::~CListCtrlEx() = default;

void CListCtrlEx::SetFrameBackground(COLORREF crBackground) { FrameBackgroundSlot() = crBackground; }

// While no colour is set, the system's window colour is looked up at each call and not remembered.
COLORREF CListCtrlEx::GetFrameBackground() { return FrameBackgroundSlot().value_or(GetSysColor(COLOR_WINDOW)); }

int CListCtrlEx::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CListCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_imageList.GetSafeHandle()) {
        SetImageList(&m_imageList, LVSIL_SMALL);
        SetExtendedStyle(LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
    }
    SetBkColor(GetFrameBackground());
    return 0;
}

BOOL CListCtrlEx::SubclassHeader(int nValue) {
    CWnd* header = GetDlgItem(0);
    if (!header || m_pHeader) return FALSE;
    m_pHeader = std::make_unique<CListHeaderCtrl>(nValue);
    if (m_pHeader->SubclassWindow(header->m_hWnd)) return TRUE;
    // Dropping the object keeps GetListHeader null and lets a later call try again.
    m_pHeader.reset();
    return FALSE;
}

void CListCtrlEx::OnDestroy() {
    CListCtrl::OnDestroy();
    if (m_pHeader) {
        // The header window still exists during the list's WM_DESTROY, so it is detached before
        // its object is freed.
        m_pHeader->UnsubclassWindow();
        m_pHeader.reset();
    }
}

void CListCtrlEx::OnHeaderItemChanged(NMHDR*, LRESULT* pResult) { *pResult = 0; }
