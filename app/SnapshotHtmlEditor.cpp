/*
 * Builds a host window with an HTML editor and its tool bar, then loads a fixed page into the
 * editor. The CWnd members wrap plain window handles because the editor and the bar take CWnd
 * pointers. The bar also needs the editor, so the editor is made first.
 */
#include "app/SnapshotHtmlEditor.h"

#include "app/SnapshotWindowApi.h"
#include "info/htmledit/CHtmlEditor.h"
#include "info/htmledit/CHyperToolBar.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr char kHtmlEditorClass[] = "JolenStarHtmlEditor";
constexpr UINT kHtmlEditorBarId = 468;

constexpr char kSnapshotEditorPage[] =
    "<html><body><h2>晨会纪要</h2>"
    "<p>沪深两市早盘小幅高开，成交量较上一交易日有所放大。</p>"
    "<table><tr><td>代码</td><td>名称</td><td>评级</td></tr>"
    "<tr><td>600050</td><td>中国联通</td><td>增持</td></tr></table>"
    "<p>以上观点仅供参考。</p></body></html>";

}  // namespace

SnapshotHtmlEditor::SnapshotHtmlEditor() {
    window_ = CreateSnapshotWindow(kHtmlEditorClass, "资讯录入", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 930, 330,
                                   COLOR_BTNFACE);
    if (!window_) return;
    host_.Attach(window_);
    placeholder_.Attach(CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 8, 40, 906, 250, window_, HMENU(),
                                       HINSTANCE{}, nullptr));
    // This control has no WS_VISIBLE: the bar needs an address window to be given, but the picture
    // should not show it.
    address_.Attach(CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, window_, HMENU(), HINSTANCE{}, nullptr));
    editor_ = std::make_unique<CHtmlEditor>();
    // On failure bar_ stays null, which is why the destructor tests it.
    if (!editor_->CreateEditor(&placeholder_, &host_, &host_, FALSE, TRUE, TRUE)) return;
    bar_ = std::make_unique<CHyperToolBar>();
    if (bar_->Create(&host_) && bar_->CreateButtons(kHtmlEditorBarId, editor_.get(), &address_, FALSE)) {
        const CSize size = bar_->CalcFixedLayout(FALSE, TRUE);
        bar_->MoveWindow(8, 4, size.cx, size.cy);
        bar_->UpdateButtonStates(CHtmlEditor::kNotifyUpdateUi);
    }
    editor_->GetDocument().SetDocumentHtml(kSnapshotEditorPage);
    // The filter gives the page the look the editor keeps it in.
    editor_->GetDocument().FilterDocument();
}

// The bar holds a pointer to the editor and so goes first. The wrappers are detached before the
// window is destroyed, because a CWnd that still holds a handle destroys that window in its own
// destructor.
SnapshotHtmlEditor::~SnapshotHtmlEditor() {
    if (bar_ && bar_->GetSafeHwnd()) bar_->DestroyWindow();
    bar_.reset();
    editor_.reset();
    address_.Detach();
    placeholder_.Detach();
    host_.Detach();
    if (window_) DestroyWindow(window_);
}
