/*
 * Runs the preview together with a dialog bar it adds to the parent frame. Creation clears the
 * title, builds the view, then fills the bar from the print layout; from there each edit's update
 * message writes one field back and redraws the pages. The layout from GetDrawSettings is the
 * state these steps share. Escape, the close command and the print command all end in OnClose.
 */
#include "widgets/CZelNewsPreView.h"

#include <cstdlib>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CDialogBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CPrintInfo.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/ControlBarStyles.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/EditConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "widgets/PrintLayout.h"

namespace {

// The message map takes these as one range from the title to the bottom edit, so they must stay
// consecutive.
constexpr int kTitleEdit = 26101;
constexpr int kLeftEdit = 26102;
constexpr int kTopEdit = 26103;
constexpr int kRightEdit = 26104;
constexpr int kBottomEdit = 26105;
// The tool bar's id among the frame's bars.
constexpr UINT kLayoutBarId = 0xE802;

}  // namespace

IMPLEMENT_DYNCREATE(CZelNewsPreView, CPreviewView)

BEGIN_MESSAGE_MAP(CZelNewsPreView, CPreviewView)
    ON_WM_CREATE()
    ON_WM_KEYDOWN()
    ON_CONTROL_RANGE(EN_UPDATE, kTitleEdit, kBottomEdit, &CZelNewsPreView::OnLayoutEdit)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CZelNewsPreView::OnClose)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CZelNewsPreView::OnPrint)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, &CZelNewsPreView::OnUpdateNumPage)
END_MESSAGE_MAP()

CZelNewsPreView::CZelNewsPreView() = default;

int CZelNewsPreView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    GetDrawSettings()->title.Empty();
    if (CPreviewView::OnCreate(lpCreateStruct) == -1) return -1;
    CreateLayoutBar();
    return 0;
}

void CZelNewsPreView::CreateLayoutBar() {
    CFrameWnd* frame = GetParentFrame();
    auto* bar = new CDialogBar;
    bar->m_bAutoDelete = TRUE;
    // Without a frame or a bar the preview still opens, since OnCreate does not look at the
    // outcome.
    if (!frame || !bar->Create(frame, kToolBarTemplate, CBRS_TOP | CBRS_TOOLTIPS, kLayoutBarId)) {
        delete bar;
        return;
    }
    const PrintLayout& layout = *GetDrawSettings();
    CString margin;
    margin.Format("%i", layout.leftMargin);
    bar->SetDlgItemText(kLeftEdit, margin);
    margin.Format("%i", layout.topMargin);
    bar->SetDlgItemText(kTopEdit, margin);
    for (int id : {kLeftEdit, kTopEdit, kTitleEdit}) bar->GetDlgItem(id)->EnableWindow(m_bMarginsEditable);
    frame->RecalcLayout();
}

// Every change goes into the layout and shows on the pages at once.
void CZelNewsPreView::OnLayoutEdit(UINT nID) {
    CWnd* bar = GetParentFrame()->GetDlgItem(kLayoutBarId);
    CString text;
    bar->GetDlgItemText(static_cast<int>(nID), text);
    PrintLayout& layout = *GetDrawSettings();
    // Text that does not start with a number gives 0, an emptied edit included; "12mm" gives 12.
    const int value = std::atoi(text);
    switch (nID) {
    case kTitleEdit: layout.title = text; break;
    case kLeftEdit: layout.leftMargin = value; break;
    case kTopEdit: layout.topMargin = value; break;
    case kRightEdit: layout.rightMargin = value; break;
    // Only the bottom edit's id is left here, as the message map's range admits just these five.
    default: layout.bottomMargin = value; break;
    }
    RedrawPages();
}

void CZelNewsPreView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_ESCAPE) {
        OnClose();
        return;
    }
    CPreviewView::OnKeyDown(nChar, nRepCnt, nFlags);
}

// The view and its frame close once the command is done.
void CZelNewsPreView::OnClose() {
    GetTopLevelParent()->SetFocus();
    PostMessage(WM_CLOSE);
    GetParentFrame()->PostMessage(WM_CLOSE);
}

void CZelNewsPreView::OnPrint() {
    // SendMessage returns after the main window has handled the print command, so the preview
    // closes only then.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    OnClose();
}

void CZelNewsPreView::OnUpdateNumPage(CCmdUI* pCmdUI) {
    // A null preview info is tested first and disables the command. With one page in the document
    // it stays enabled while two are shown, so the view can go back to one.
    const bool morePages = m_pPreviewInfo && (m_pPreviewInfo->GetMaxPage() > 1 || GetPagesShown() > 1);
    pCmdUI->Enable(GetZoomState() == ZOOM_OUT && morePages);
}
