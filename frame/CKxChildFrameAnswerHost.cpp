// The windows and settings the frame's answer road reaches outside the
// frame: the tray icon, the connection tip, the formula manager, the
// information trees and the information browser.

#include "frame/CKxChildFrame.h"

#include <cstdint>

#include "disk/info/InfoIndexApi.h"
#include "formula/CompManRequest.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/DataTipHost.h"
#include "frame/ChildFrameApi.h"
#include "frame/FrameServices.h"
#include "platform/afx/CWinApp.h"
#include "platform/gdi/IconApi.h"
#include "platform/base/CRect.h"
#include "shell/CCompManLib.h"
#include "widgets/CZelSystemTray.h"

namespace {

// The program's icon stands for every data state: the tray shows no
// other picture.
constexpr UINT kTrayIcon = 10111;
// Replace formulas of names already held, without asking; a technical
// formula file.
constexpr std::uint32_t kImportFormulaFlags = 0x8011;

}  // namespace

void CKxChildFrame::UpdateTrayIcon(double fraction) {
    static const HICON icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(kTrayIcon));
    CZelSystemTray::Instance().SetIcon(icon);
    UpdateTrayCommIcon(static_cast<float>(fraction));
}

void CKxChildFrame::ShowStatusTip(const CString& title, const CString& text) {
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    ShowDialogTip(CPoint(client.right - 5, client.bottom - 18), title, text, 0);
}

void CKxChildFrame::TakeExpressList(const std::vector<CString>& list) {
    CKxDataSource& source = GetPublicFormulaObjects().GetDataSource();
    source.ClearExpressList();
    for (const CString& name : list) source.AppendExpress(name);
}

void CKxChildFrame::ReloadInfoTrees() { GetFrameServices().reloadInfoTrees(); }

void CKxChildFrame::ImportFormulaFile(const CString& path) {
    CompManRequest request(kCompManImportFormulas);
    request.first = const_cast<char*>(path.GetString());
    request.reserved1 = kImportFormulaFlags;
    GetCompManLib()->OpenExpress(0, &request);
}

bool CKxChildFrame::ParseInfoIndexAnswer(const PacketReader& answer, std::vector<InfoIndexRecord>& records) {
    return ::ParseInfoIndexAnswer(kInfoPathSpecial, answer, &records, nullptr) == 1;
}

void CKxChildFrame::OpenInfoBrowser(const InfoPathFields& path, std::vector<InfoIndexRecord> records,
                                    const CString& caption, const StockCode* stock) {
    GetFrameServices().showInfoIndexRecords(this, path, records, caption, stock);
}
