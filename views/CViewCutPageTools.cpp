// The export of the page's data, and the trading window beside the page's
// right-hand pane.

#include <memory>

#include "chart/core/CKxDrawObj.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileStatus.h"
#include "views/CPageTableWnd.h"
#include "views/ExportFileChoice.h"

#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CTradeWindowLib.h"
#include "views/CViewCutPage.h"

namespace {

constexpr char kExportDialogClass[] = "CDataOutput";
constexpr int kOwnExportKind = 2;
// Yes and No with the warning icon.
constexpr UINT kExportQuestionStyle = 0x34;

// The file and kind the user chose in the export dialog; empty when the
// dialog is missing or did not end with OK.
CString ChooseExportFile(int* kind) {
    const CRuntimeClass* dialogClass = CRuntimeClass::FromName(kExportDialogClass);
    std::unique_ptr<CObject> object(dialogClass != nullptr ? dialogClass->CreateObject() : nullptr);
    auto* dialog = dynamic_cast<CDialog*>(object.get());
    auto* choice = dynamic_cast<ExportFileChoice*>(object.get());
    if (dialog == nullptr || choice == nullptr) return CString();
    choice->SetFormats(ExportFileChoice::kAllFormats);
    if (dialog->DoModal() != IDOK) return CString();
    *kind = choice->GetExportKind();
    return choice->GetExportFileName();
}

// The trading library of the process, loaded on first use and kept with
// the window it made.
std::unique_ptr<CTradeWindowLib>& TradeWindowLibrary() {
    static std::unique_ptr<CTradeWindowLib> library;
    return library;
}

}  // namespace

void CViewCutPage::ToggleTradeWindow() {
    std::unique_ptr<CTradeWindowLib>& library = TradeWindowLibrary();
    if (library && ::IsWindow(library->m_hWndTrade)) {
        const HWND window = library->m_hWndTrade;
        ::ShowWindow(window, ::IsWindowVisible(window) ? SW_HIDE : SW_SHOW);
        return;
    }
    CViewCutPage* pane = GetLinkedRightView();
    if (pane == nullptr) return;
    if (!library) library = std::make_unique<CTradeWindowLib>();
    if (library->Load()) library->CreateJyWindow(pane->m_hWnd, 0);
}

void CViewCutPage::ExportPageData() {
    int kind = 0;
    const CString file = ChooseExportFile(&kind);
    if (file.IsEmpty()) return;
    CFileStatus status;
    CString question;
    question.Format(CFile::GetStatus(file, status) ? "文件：%s已存在，确定要覆盖吗？" : "确定输出文件到：%s吗？", file.GetString());
    if (::MessageBox(m_hWnd, question, "确认提示", kExportQuestionStyle) != IDYES) return;
    CWnd* owner = GetParent();
    if (HasOwnTableWindow()) {
        GetTableWindow()->ExportTable(file, kind, owner);
    } else if (CKxDrawObj* region = MainRegion()) {
        if (kind == kOwnExportKind) {
            ExportOwnData(file, kind, owner);
        } else {
            region->ExportData(file, kind, this);
        }
    }
}

void CViewCutPage::PlaceTradeWindow(const RECT* rect) {
    std::unique_ptr<CTradeWindowLib>& library = TradeWindowLibrary();
    if (!library || !::IsWindow(library->m_hWndTrade) || !::IsWindowVisible(library->m_hWndTrade)) return;
    if (rect == nullptr) {
        ::ShowWindow(library->m_hWndTrade, SW_HIDE);
        return;
    }
    CRect place(*rect);
    LPtoDP(&place);
    ::MoveWindow(library->m_hWndTrade, place.left, place.top, place.Width(), place.Height(), TRUE);
}
