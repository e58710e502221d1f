#include "grid/CDefMassData.h"

#include <algorithm>
#include <string>
#include <vector>

#include "grid/GridSetup.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/PanelRequestArgs.h"

IMPLEMENT_DYNCREATE(CDefMassData, CDefRightBase)

namespace {

constexpr char kGridClass[] = "CGridMassData";

// Keys the page view takes from the grid.
bool IsPageKey(UINT key) {
    return key == VK_RETURN || (key >= VK_PRIOR && key <= VK_HOME) || key == VK_F1 || key == VK_F2 || key == VK_F5;
}

}  // namespace

CKxGridTable* CDefMassData::CreateGrid() {
    if (m_grid != nullptr) return m_grid.get();
    CObject* made = CRuntimeClass::CreateObject(kGridClass);
    auto* grid = dynamic_cast<CKxGridTable*>(made);
    if (grid == nullptr) {
        delete made;
        return nullptr;
    }
    GridSetup setup;
    setup.flags = GridSetup::kColumns;
    setup.rowCount = 1;
    setup.columnCount = 1;
    setup.fixedRowCount = 1;
    setup.fixedColumnCount = 1;
    return MakeGrid(std::unique_ptr<CKxGridTable>(grid), kGridId, kCaption, setup);
}

void CDefMassData::LayoutGrid(const CRect& rect) {
    if (m_grid == nullptr || !::IsWindow(m_grid->m_hWnd)) return;
    const int top = rect.top + kCaptionHeight;
    m_grid->MoveWindow(rect.left, top, rect.Width(), std::max(rect.bottom - top, 0));
}

LRESULT CDefMassData::OnParentMsg(WPARAM wParam, LPARAM record) {
    if (wParam == static_cast<WPARAM>(kKind)) {
        auto* args = reinterpret_cast<PanelRequestArgs*>(record);
        if (args == nullptr || args->kind != kKind || m_grid == nullptr) return 0;
        std::vector<std::string> packets;
        args->packet = m_grid->BuildRequests(args->requestIndex != nullptr ? *args->requestIndex : 0, -1, nullptr,
                                             &packets);
        if (args->length != nullptr) *args->length = static_cast<WORD>(args->packet.size());
        return 1;
    }
    if (m_grid == nullptr || wParam != reinterpret_cast<WPARAM>(m_grid.get()) || record == 0) return 0;
    auto* key = reinterpret_cast<UINT*>(record);
    if (IsPageKey(*key)) {
        PageFrame* frame = GetActiveChildFrame();
        if (CWnd* view = frame != nullptr ? frame->GetActivePageView() : nullptr) view->SendMessage(WM_KEYDOWN, *key, 0);
        return 1;
    }
    if (*key == VK_UP || *key == VK_DOWN) {
        *key = *key == VK_UP ? VK_PRIOR : VK_NEXT;
        return 0;
    }
    return CDefRightBase::OnParentMsg(wParam, record);
}
