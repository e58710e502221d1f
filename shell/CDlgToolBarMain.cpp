/*
 * Hosts a strip of tool buttons for a fixed list of commands in a bar with a fixed default size.
 * The bar creates the strip along with its own window, fits it on each layout and destroys it with
 * the content.
 */
#include "shell/CDlgToolBarMain.h"

#include <iterator>

#include "platform/afx/CControlBar.h"
#include "platform/controls/ToolBarConstants.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

IMPLEMENT_DYNAMIC(CDlgToolBarMain, CDlgToolBarBase)

namespace {

// 选择股票, 分时走势图, 分析周期, 分析指标, 图形平移, 隐藏/显示右边信息栏,
// 智能选股, 系统指示, 预警系统, 指标排序, 公式管理.
constexpr UINT kMainBarCommands[] = {29878, 30013, 29849, 29862, 29981, 29974, 29864, 29874, 29869, 29870, 30006};
constexpr DWORD kStripStyle = 0x50000B0E;
constexpr int kButtonSize = 24;

}  // namespace

// A strip inside a control bar uses the base behaviour; under another parent the command goes
// straight to the active page, or nowhere when there is none.
LRESULT CDlgToolBarMain::Strip::SendCommand(UINT nCommand, LPARAM lParam) {
    if (dynamic_cast<CControlBar*>(GetParent())) return CToolBarCtrlEx::SendCommand(nCommand, lParam);
    if (PageFrame* page = GetActiveChildFrame()) page->RunPageCommand(nCommand);
    return 0;
}

CDlgToolBarMain::CDlgToolBarMain() { m_sizeDefault = m_sizePrevious = CSize(kSize, kSize); }

SIZE* CDlgToolBarMain::GetDefaultSize(SIZE* out) {
    *out = SIZE{kSize, kSize};
    return out;
}

int CDlgToolBarMain::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDlgToolBarBase::OnCreate(lpCreateStruct) == -1) return -1;
    m_strip.m_commands.assign(std::begin(kMainBarCommands), std::end(kMainBarCommands));
    CRect client;
    GetClientRect(&client);
    m_strip.Create(kStripStyle, client, this, kStripId, kStripId, kButtonSize, kButtonSize, kButtonSize, kButtonSize);
    return 0;
}

void CDlgToolBarMain::OnDestroyContent() {
    // Can run twice in one teardown, from RemoveBar and from OnDestroy.
    if (m_strip.m_hWnd) m_strip.DestroyWindow();
}

void CDlgToolBarMain::LayoutContent() {
    if (!m_strip.m_hWnd) return;
    CRect content;
    GetClientRect(&content);
    // With margin 0 this only takes one pixel off the bar's inner side.
    GetEdgeRect(&content, 0, 2);
    m_strip.MoveWindow(&content);
    m_strip.SendMessage(TB_AUTOSIZE);
    Invalidate();
}
