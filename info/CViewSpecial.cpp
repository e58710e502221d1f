/*
 * Keeps an attached outside window fitted to the page and routes the records that window sends.
 * Sizing and routing both hang on m_pNewsWindow: while it is null, nothing is placed and records
 * go to the base class. Destroying a page sends the close value to the process-wide library and
 * then frees it.
 */
#include "info/CViewSpecial.h"

#include <cstdint>
#include <cstring>

#include "disk/info/CInfoPluginLib.h"
#include "disk/info/InfoOutData.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/afx/CWinThread.h"
#include "platform/core/StringTable.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/PageKindApi.h"

IMPLEMENT_DYNCREATE(CViewSpecial, CViewCutPage)
REGISTER_PAGE_KIND(CViewSpecial, .frameType = kPageTypeSpecial, .menuBar = 26022, .popupMenu = 7003,
                   .templates = {kPageTypeSpecial}, .namedInPageFiles = true);

BEGIN_MESSAGE_MAP(CViewSpecial, CViewCutPage)
    JS_WM_ENTRY(WM_SIZE, Size, void (ThisClass::*)(UINT, int, int), OnSizeSpecial)
END_MESSAGE_MAP()

namespace {

// The news window's border lies outside the page.
constexpr int kNewsWindowBorder = 4;
// With the offset of 4, a view 800 wide gives a window from -4 to 802: 4 pixels lie outside at the
// left and top, 2 at the right and bottom.
constexpr int kNewsWindowGrowth = 6;

// Copied bytewise because the offsets 6, 10 and 14 are not aligned for a 32-bit read.
std::int32_t RecordField(const BYTE* record, std::size_t offset) {  // a key message's record, not a packet
    std::int32_t value = 0;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

}  // namespace

CViewSpecial::CViewSpecial() = default;

CViewSpecial::~CViewSpecial() {
    // The window is just forgotten here, not destroyed, as the page does not own it.
    m_pNewsWindow = nullptr;
    CloseNewsLibrary();
}

std::unique_ptr<CInfoPluginLib>& CViewSpecial::NewsLibrary() {
    static std::unique_ptr<CInfoPluginLib> library;
    return library;
}

void CViewSpecial::CloseNewsLibrary() {
    std::unique_ptr<CInfoPluginLib>& library = NewsLibrary();
    if (!library) library = std::make_unique<CInfoPluginLib>(kNewsLibrary);
    WORD value = kCloseValue;
    InfoOutData out(FALSE);
    out.data = &value;
    // The input pair: the buffer named in 32 bits, then the value.
    BYTE input[sizeof(DWORD) + sizeof(WORD)] = {};
    // A 64-bit address does not fit the 32-bit name, so the table lends an id for it. The id must
    // last through GetOutData and be removed before `out` goes out of scope.
    const DWORD name = plat::ObjectIdTable::Instance().Add(&out);
    std::memcpy(input, &name, sizeof name);
    std::memcpy(input + sizeof name, &value, sizeof value);
    library->GetOutData(&out, input, 0);
    plat::ObjectIdTable::Instance().Remove(name);
    library.reset();
}

CString CViewSpecial::GetTitleText() {
    CString title;
    if (m_nTitleId < 0 || !plat::StringTable::Load(static_cast<UINT>(m_nTitleId), title)) return CString();
    const int end = title.Find('\n');
    return end < 0 ? title : title.Left(end);
}

void CViewSpecial::OnSizeSpecial(UINT nType, int cx, int cy) {
    // The layout comes first, so the view area is read after it; the empty rectangle asks for that
    // area.
    OnSizeLayout(nType, cx, cy);
    PlaceNewsWindow(CRect());
}

void CViewSpecial::PlaceNewsWindow(CRect rect) {
    if (!m_pNewsWindow || !::IsWindow(m_pNewsWindow->m_hWnd)) return;
    if (rect.IsRectEmpty()) rect = GetViewRectValue();
    m_pNewsWindow->MoveWindow(-kNewsWindowBorder, -kNewsWindowBorder, rect.Width() + kNewsWindowGrowth,
                              rect.Height() + kNewsWindowGrowth);
}

LRESULT CViewSpecial::OnCommData(WPARAM wParam, LPARAM lParam) {
    if (!m_pNewsWindow || wParam != static_cast<WPARAM>(m_pNewsWindow->m_hWnd.value)) {
        return CViewCutPage::OnCommData(wParam, lParam);
    }
    const auto* record = reinterpret_cast<const BYTE*>(lParam);
    if (!record) return 0;
    const auto message = static_cast<UINT>(RecordField(record, kRecordMessage));
    // wParam is widened without sign and lParam with it: 0xFFFFFFFF becomes 4294967295 as wParam
    // but -1 as lParam.
    const auto first = static_cast<WPARAM>(static_cast<std::uint32_t>(RecordField(record, kRecordWParam)));
    const auto second = static_cast<LPARAM>(RecordField(record, kRecordLParam));
    if (message == WM_KEYDOWN && first == VK_ESCAPE) {
        SendMessage(WM_KEYDOWN, VK_ESCAPE, second);
        return 1;
    }
    if (message == WM_CHAR) {
        SendMessage(WM_CHAR, first, second);
        return 1;
    }
    if (message == g_msgZiXunDataRequest) {
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(g_msgZiXunDataRequest, first, second);
    }
    return 0;
}
