#include "widgets/DialogHelpKey.h"

#include "foundation/AppPath.h"
#include "foundation/HelpText.h"
#include "platform/afx/CWinThread.h"
#include "platform/base/CRect.h"
#include "platform/sys/PathApi.h"
#include "platform/win/WindowPosApi.h"
#include "widgets/DataTipApi.h"
#include "widgets/DataTipFlags.h"

namespace {

// The help band, in pixels left of the window's right edge.
constexpr int kHelpBandLeft = 74;
constexpr int kHelpBandRight = 58;

// The name part of the program file's path, found once. Files here have
// no short names apart from their own.
const CString& ProgramFileName() {
    static const CString name = [] {
        char path[MAX_PATH] = {};
        GetModuleFileName(HMODULE(), path, MAX_PATH);
        const CString full(path);
        return full.Mid(full.ReverseFind('\\') + 1);
    }();
    return name;
}

}  // namespace

CString GetDialogHelpKey(UINT nIDHelp) {
    CString key;
    key.Format("%s-%i", ProgramFileName().GetString(), static_cast<int>(nIDHelp));
    return key;
}

bool IsInHelpBand(HWND hWnd, POINT point) {
    CRect window;
    GetWindowRect(hWnd, &window);
    return point.x >= window.right - kHelpBandLeft && point.x < window.right - kHelpBandRight;
}

void ShowHelpText(POINT point, const CString& key, const CString& title) {
    const CString text = LookupHelpText(GetAppPath(kPathSetting) + "HelpID.cfg", "[" + key + "]");
    ShowDataTip(point.x, point.y, title, text, kDataTipShowNow, AfxGetMainWnd(), FALSE);
}
