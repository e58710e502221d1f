/*
 * Opens a common dialog by name and takes its picture while it is open. The dialog call blocks
 * until the dialog closes, so the work is done from the owner's window procedure: when the dialog
 * idles, the owner stores the picture and posts a cancel. The blocked call then returns and
 * Picture hands out what was stored. The state between the two is one static object, so pictures
 * must be taken one at a time.
 */
#include "app/SnapshotCommonDialog.h"

#include <functional>
#include <map>

#include "app/SnapshotWindowApi.h"
#include "platform/afx/ColorDialogApi.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/afx/FolderDialogApi.h"
#include "platform/afx/FontDialogApi.h"
#include "platform/afx/PrintDialogApi.h"
#include "platform/controls/DialogConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr char kSnapshotOwnerClass[] = "JolenStarDialogOwner";

// What the owner does when the dialog first idles: the picture is taken
// and the dialog cancelled.
struct DialogCapture {
    // Borrowed from the caller of Picture for the length of the dialog call.
    plat::HeadlessBackend* backend = nullptr;
    std::optional<std::string> png;
};

// A window procedure gets no parameter of Picture's, so both reach the capture through this
// static.
DialogCapture& Capture() {
    static DialogCapture capture;
    return capture;
}

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // An empty png means that no picture is taken yet; later idles go to DefWindowProc.
    if (message == WM_ENTERIDLE && !Capture().png) {
        // WM_ENTERIDLE carries the dialog's handle in lParam.
        const HWND dialog(static_cast<DWORD>(lParam));
        RedrawWindow(dialog, nullptr, HRGN(), RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
        Capture().png = Capture().backend->Png(dialog);
        // Posted, not sent, so that the dialog handles it in its own loop after this procedure has
        // returned.
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Each dialog opened by its call, owned by `owner`.
const std::map<std::string, std::function<void(HWND)>>& Dialogs() {
    static const std::map<std::string, std::function<void(HWND)>> dialogs{
        {"open-dialog",
         [](HWND owner) {
             char file[MAX_PATH] = {};
             OPENFILENAME ofn;
             ofn.hwndOwner = owner;
             // Pairs of label and pattern, each ended by a NUL; the literal's own terminator adds
             // the second NUL that ends the list.
             ofn.lpstrFilter = "文本文件(*.txt)\0*.txt\0所有文件(*.*)\0*.*\0";
             ofn.lpstrFile = file;
             ofn.nMaxFile = sizeof file;
             ofn.lpstrInitialDir = "C:\\JolenStar\\";
             GetOpenFileName(&ofn);
         }},
        {"save-dialog",
         [](HWND owner) {
             char file[MAX_PATH] = "导出.txt";
             OPENFILENAME ofn;
             ofn.hwndOwner = owner;
             ofn.lpstrFilter = "文本文件(*.txt)\0*.txt\0";
             ofn.lpstrFile = file;
             ofn.nMaxFile = sizeof file;
             ofn.lpstrTitle = "保存数据";
             ofn.lpstrInitialDir = "C:\\JolenStar\\";
             GetSaveFileName(&ofn);
         }},
        {"folder-dialog",
         [](HWND owner) {
             BROWSEINFO info;
             info.hwndOwner = owner;
             info.lpszTitle = "请选择目录。";
             info.ulFlags = BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
             // The returned item list belongs to the caller. After a cancel it is null, which
             // CoTaskMemFree accepts.
             CoTaskMemFree(SHBrowseForFolder(&info));
         }},
        {"color-dialog",
         [](HWND owner) {
             COLORREF custom[16] = {};
             CHOOSECOLOR cc;
             cc.hwndOwner = owner;
             cc.rgbResult = RGB(0, 128, 192);
             // ChooseColor needs room for 16 custom colours here.
             cc.lpCustColors = custom;
             cc.Flags = CC_RGBINIT | CC_FULLOPEN;
             ChooseColor(&cc);
         }},
        {"font-dialog",
         [](HWND owner) {
             LOGFONT font;
             font.lfHeight = -16;
             CHOOSEFONT cf;
             cf.hwndOwner = owner;
             cf.lpLogFont = &font;
             cf.Flags = CF_SCREENFONTS | CF_EFFECTS;
             ChooseFont(&cf);
         }},
        {"print-dialog",
         [](HWND owner) {
             PRINTDLG pd;
             pd.hwndOwner = owner;
             pd.nMinPage = 1;
             pd.nMaxPage = 9;
             PrintDlg(&pd);
         }},
        {"page-setup-dialog",
         [](HWND owner) {
             PAGESETUPDLG psd;
             psd.hwndOwner = owner;
             PageSetupDlg(&psd);
         }},
    };
    return dialogs;
}

}  // namespace

std::optional<std::string> SnapshotCommonDialog::Picture(plat::HeadlessBackend& backend, const std::string& name) {
    const auto dialog = Dialogs().find(name);
    // An unknown name ends here, before a window is made.
    if (dialog == Dialogs().end()) return std::nullopt;
    const HWND owner =
        CreateSnapshotWindow(kSnapshotOwnerClass, "", WS_OVERLAPPEDWINDOW, 640, 480, COLOR_APPWORKSPACE, OwnerProc);
    // Clears the last picture. With an old one left, OwnerProc would not act and the dialog would
    // stay open.
    Capture() = {&backend, std::nullopt};
    dialog->second(owner);
    DestroyWindow(owner);
    return Capture().png;
}

// The names come in the map's sorted order, from "color-dialog" to "save-dialog".
std::vector<std::string> SnapshotCommonDialog::Names() {
    std::vector<std::string> names;
    for (const auto& dialog : Dialogs()) names.push_back(dialog.first);
    return names;
}
