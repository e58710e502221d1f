/*
 * Serves other modules with small independent helpers: it builds a text request, passes the
 * connection state to the status bar, picks price decimals, measures the free part of the main
 * window and formats a packed time. The helpers keep no state between calls. Those that need a
 * window look it up on each call and do nothing when it is absent or of another class.
 */
#include "frame/ChildFrameApi.h"

#include <cstdint>
#include <limits>

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "frame/NavigatorBarApi.h"
#include "platform/afx/CControlBar.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/ControlBarStyles.h"
#include "platform/base/CRect.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "shell/CDlgToolBarBase.h"
#include "shell/CDlgToolBarNavigator.h"
#include "shell/CMainFrame.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/InfoTreeBar.h"

namespace {

constexpr int kHeaderBytes = kRequestHeaderSize;
constexpr int kUnitBytes = static_cast<int>(kRequestUnitSize);

}  // namespace

// A text of 10 bytes needs 8 + 10 + 1 = 19 bytes after the header, which round up to 3 units of 8,
// so the packet is 20 + 24 = 44 bytes long.
std::string BuildTextPacket(const CString& text, BYTE sequence, WORD* totalLength, DWORD value) {
    const int length = text.GetLength();
    // The head, the text and its terminating zero, in whole units.
    const int body = static_cast<int>(sizeof(TextRequestHead)) + length + 1;
    const int units = (body + kUnitBytes - 1) / kUnitBytes;
    const int total = kHeaderBytes + kUnitBytes * units;
    if (totalLength) *totalLength = 0;
    // The largest total that passes is 65532, with 8189 units, so the casts of the count and of
    // the length below lose nothing.
    if (total > std::numeric_limits<std::uint16_t>::max()) return {};
    RequestHeader header;
    header.type = kPacketText;
    header.requestIndex = sequence;
    header.count = static_cast<std::int16_t>(units);
    PacketWriter packet(header);
    packet.Put(TextRequestHead{value, static_cast<std::uint32_t>(length)});
    // The writer gets all the room that is left, so the text's terminating zero and the filling of
    // the last unit are included: 44 - 28 = 16 bytes for a text of 10.
    packet.Text(text.str(), static_cast<std::size_t>(total) - packet.Size());
    if (totalLength) *totalLength = static_cast<WORD>(total);
    return packet.Take();
}

void UpdateTrayCommIcon(float value) {
    if (auto* status = dynamic_cast<CStatusBarWnd*>(ProgramStatusWindow())) status->SetProgress(value);
}

int GetStockPriceDecimals(const CStockInfo* stock) {
    if (stock == nullptr) return 0;
    const std::string_view code = stock->code.CodeView();
    if (code.starts_with("AGTD") || code.starts_with("AGT+D")) return 0;
    return GetPriceDecimals(&stock->code);
}

// Works on a copy in screen coordinates and writes the caller's rectangle only at the end, so an
// early return leaves it unchanged.
void GetMainClientFreeRect(RECT* rect) {
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (main == nullptr || rect == nullptr) return;
    CRect free;
    main->GetWindowRect(&free);
    const int border = GetSystemMetrics(SM_CXFRAME);
    free.DeflateRect(border, 0);
    CControlBar* lines = main->GetFloatingToolBar();
    if (lines != nullptr && lines->IsWindowVisible() && !lines->IsFloating()) {
        CRect bar;
        lines->GetWindowRect(&bar);
        // The side borders are already taken off, so a bar at the side counts for its width less
        // one border: with a border of 4, a bar of 60 takes 56 more. Bars at the top or bottom
        // count in full.
        const DWORD align = lines->GetBarStyle();
        if (align & CBRS_ALIGN_LEFT) {
            if (bar.left != 0) free.left += bar.Width() - border;
        } else if (align & CBRS_ALIGN_RIGHT) {
            free.right -= bar.Width() - border;
        } else if (align & CBRS_ALIGN_BOTTOM) {
            free.bottom -= bar.Height();
        } else if (align & CBRS_ALIGN_TOP) {
            free.top += bar.Height();
        }
    }
    FrameBarTable& bars = main->GetBarTable();
    if (CDlgToolBarBase* status = bars.Find(CDlgToolBarBase::kStatusBarId); status != nullptr && status->IsWindowVisible()) {
        CRect bar;
        status->GetWindowRect(&bar);
        // One and a half frame heights go with the bar: a bar of 20 and a frame height of 4 take
        // 26.
        free.bottom -= bar.Height() + GetSystemMetrics(SM_CYFRAME) * 3 / 2;
    }
    // Both bars are taken off the left edge, and their widths add up when both are visible.
    for (CWnd* side : {static_cast<CWnd*>(GetNavigatorBar(false)), static_cast<CWnd*>(bars.FindDockingBar(InfoTreeBar::kBarId))}) {
        if (side == nullptr || !side->IsWindowVisible()) continue;
        CRect bar;
        side->GetWindowRect(&bar);
        free.left += bar.Width();
    }
    *rect = free;
}

// 3050930 gives "03-05 09:30": each division drops the lower pairs of digits and the remainder
// keeps one pair.
CString FormatMonthDayTime(int value) {
    CString text;
    text.Format("%02d-%02d %02d:%02d", value / 1000000, value / 10000 % 100, value / 100 % 100, value % 100);
    return text;
}
