/*
 * Builds a settings dialog from a template in memory, shows it with one button focused and puts a
 * data tip to its right; Picture then draws both into one image. The constructor paints the dialog
 * itself, as it runs no message loop that would do so later.
 */
#include "app/SnapshotWidgets.h"

#include "app/SnapshotPicture.h"

#include <vector>

#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "widgets/CKxDataTip.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/DataTipApi.h"
#include "widgets/DataTipFlags.h"

namespace {

constexpr int kApplyButton = 1003;
constexpr int kMargin = 12;

// Turns the rectangle's edges into the position and size a template item holds: {7, 9, 62, 19}
// becomes 55 by 10 at (7, 9). The values are dialog units, which follow the dialog's font, not
// pixels.
plat::DialogItemTemplate SnapshotItem(const char* className, int id, const char* text, DWORD style, RECT place) {
    plat::DialogItemTemplate item;
    item.className = className;
    item.id = id;
    item.text = text;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = static_cast<short>(place.left);
    item.y = static_cast<short>(place.top);
    item.cx = static_cast<short>(place.right - place.left);
    item.cy = static_cast<short>(place.bottom - place.top);
    return item;
}

// A settings page of the kind the program's dialogs are.
plat::DialogTemplate SnapshotTemplate() {
    plat::DialogTemplate dialog;
    // DS_SETFONT is what makes the point size and face name below count.
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_MODALFRAME | DS_SETFONT;
    dialog.exStyle = WS_EX_CONTEXTHELP;
    dialog.x = 4;
    dialog.y = 6;
    dialog.cx = 200;
    dialog.cy = 96;
    dialog.caption = "页面设置";
    dialog.pointSize = 9;
    dialog.faceName = "宋体";
    // The order here is the tab order, and the label stands just before the edit field so that its
    // mnemonic N leads there.
    dialog.items = {
        SnapshotItem(WC_STATIC, -1, "页面名称(&N):", 0, {7, 9, 62, 19}),
        SnapshotItem(WC_EDIT, 1001, "行情分析", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, {64, 7, 190, 19}),
        SnapshotItem(WC_BUTTON, 1002, "关闭时自动保存", BS_AUTOCHECKBOX | WS_TABSTOP, {7, 27, 120, 37}),
        SnapshotItem(WC_BUTTON, IDOK, "确定", BS_DEFPUSHBUTTON | WS_TABSTOP, {30, 74, 80, 88}),
        SnapshotItem(WC_BUTTON, IDCANCEL, "取消", WS_TABSTOP, {85, 74, 135, 88}),
        SnapshotItem(WC_BUTTON, kApplyButton, "应用(&A)", WS_TABSTOP, {140, 74, 190, 88}),
    };
    return dialog;
}

}  // namespace

// Shown at once: a still picture has no time for the growth.
class CSnapshotDialog : public CZelBaseDialog {
public:
    CSnapshotDialog() : CZelBaseDialog(0, nullptr) { m_nShowState = 2; }
};

SnapshotWidgets::SnapshotWidgets() : dialog_(new CSnapshotDialog) {
    // Static, so the pointer given to CreateIndirect stays valid after the constructor returns.
    static const plat::DialogTemplate kTemplate = SnapshotTemplate();
    if (!dialog_->CreateIndirect(&kTemplate)) return;
    dialog_->AnimateShowWindow(SW_SHOW);
    dialog_->GetDlgItem(kApplyButton)->SetFocus();
    CRect window;
    // The tip is placed from the dialog's screen rectangle, so the dialog has to exist by now.
    dialog_->GetWindowRect(&window);
    ShowDataTip(window.right + kMargin, window.top + kMargin, "页面设置",
                "页面名称是页面在\"页面设置.cfg\"中的节名。\r\n关闭时自动保存：关闭页面时不再询问。",
                kDataTipShowNow | kDataTipAnchored, dialog_, FALSE);
    // RDW_UPDATENOW paints before the call returns, which brings the focused button and the frame
    // up to date.
    RedrawWindow(dialog_->m_hWnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

SnapshotWidgets::~SnapshotWidgets() {
    // The window goes before the object behind it; after a failed creation there is only the
    // object to delete.
    if (dialog_->m_hWnd) dialog_->DestroyWindow();
    delete dialog_;
}

std::optional<std::string> SnapshotWidgets::Picture(const plat::HeadlessBackend& backend) const {
    // The tip is fetched here rather than kept as a member. Without it there is no picture, even
    // when the dialog was made.
    CKxDataTip* tip = GetDataTip();
    if (!dialog_->m_hWnd || !tip) return std::nullopt;
    // The tip above the dialog.
    return ScreenPicture(backend, {dialog_->m_hWnd, tip->m_hWnd}, kMargin);
}
