/*
 * Lets page dialogs run their real modal loops while a test steers them. Two hooks do the work: an
 * idle handler on the owner window runs the queued steps one after another, and a modal hook
 * decides for each dialog, menu or message box whether it runs or is answered at once. The
 * remaining helpers act on the active window's controls or on the page files, so the control
 * helpers belong inside steps.
 */
#include "tests/shell/PageDialogTest.h"

#include <utility>

#include "platform/afx/CDialog.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CRect.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CPageRegistry.h"
#include "shell/CWorkMan.h"
#include "shell/CZelDlgNewPage.h"
#include "tests/shell/ShellFiles.h"
#include "tests/support/ui/IdleScript.h"
#include "widgets/CDlgPublicInput.h"

namespace shelltest {

using testsupport::IdleScript;

void PageDialogTest::SetUp() {
    ShellAppTest::SetUp();
    app_.SetProfileName(SettingFile("JolenStar.ini"));
    owner_ = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 900, 700});
    Pump();
    // A modal dialog sends WM_ENTERIDLE to its owner when its message queue is empty, so steps
    // reach only dialogs opened with this window as owner.
    Handle(owner_, WM_ENTERIDLE, IdleScript::OnEnterIdle);
    // Only the page dialogs open here, and they end when the steps run out.
    IdleScript::Reset([] {
        // The permanent lookup and the cast give null when the active window is not a dialog
        // object, and then nothing is ended. The result -2 cannot be confused with IDOK, IDCANCEL
        // or the -1 of a failed DoModal.
        if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(GetActiveWindow()))) {
            dialog->EndDialog(-2);
        }
    });
    // Returning a value answers the request without showing it; returning nullopt lets it run.
    answers_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) {
            for (int i = 0; i < GetMenuItemCount(request.menu); ++i) {
                char text[256] = {};
                GetMenuString(request.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
                menuItems_.push_back(
                    {text, (GetMenuState(request.menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_MENUBARBREAK) != 0});
            }
            return menuAnswer_;
        }
        // The page dialogs run; others (the tip of the day) are cancelled.
        if (request.kind == plat::ModalKind::Dialog && dialogAnswer_) {
            // The test's own answer goes first; if it gives none, the rule for page dialogs below
            // still applies.
            if (const std::optional<INT_PTR> answer = dialogAnswer_(request)) return answer;
        }
        if (request.kind == plat::ModalKind::Dialog) {
            const bool pageDialog = request.templateId == CWorkMan::IDD || request.templateId == CZelDlgNewPage::IDD ||
                                    request.templateId == CDlgPublicInput::IDD;
            return pageDialog ? std::nullopt : std::optional<INT_PTR>(IDCANCEL);
        }
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        // Recorded before the answer is chosen, so the texts are kept for boxes that get the
        // default too.
        boxes_.push_back(request.text);
        if (boxAnswers_.empty()) return IDOK;
        const INT_PTR answer = boxAnswers_.front();
        boxAnswers_.erase(boxAnswers_.begin());
        return answer;
    });
}

void PageDialogTest::TearDown() {
    // The hook's lambda uses this fixture's members, so it is removed before the base class takes
    // the rest down.
    answers_.reset();
    ShellAppTest::TearDown();
}

void PageDialogTest::Then(std::function<void()> step) { IdleScript::Then(std::move(step)); }

HWND PageDialogTest::Item(int id) { return GetDlgItem(GetActiveWindow(), id); }

CString PageDialogTest::ItemText(int id) {
    char text[256] = {};
    GetWindowText(Item(id), text, sizeof text);
    return text;
}

void PageDialogTest::ClickItem(int id) {
    CRect client;
    GetClientRect(Item(id), &client);
    Click(Item(id), client.CenterPoint());
}

std::vector<CString> PageDialogTest::ListItems(int id) {
    // The cast is unchecked, so the id must belong to a list view.
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Item(id)));
    std::vector<CString> items;
    for (int i = 0; i < list->GetItemCount(); ++i) items.push_back(list->GetItemText(i, 0));
    return items;
}

int PageDialogTest::SelectedListItem(int id) {
    // Searching from -1 starts before the first item; the result is -1 if nothing is selected.
    return static_cast<CListCtrl*>(CWnd::FromHandle(Item(id)))->GetNextItem(-1, LVNI_SELECTED);
}

void PageDialogTest::ClickListItem(int id, int item) {
    CRect rect;
    static_cast<CListCtrl*>(CWnd::FromHandle(Item(id)))->GetItemRect(item, &rect, LVIR_LABEL);
    // Clicks 4 pixels inside the label's left edge, so even a short text is hit.
    Click(Item(id), {rect.left + 4, rect.CenterPoint().y});
}

void PageDialogTest::WritePages(const std::string& text) { WriteTextFile(SelfDirFile(kPageSettingsFile), text); }

void PageDialogTest::WriteDocument(const char* page) { WriteTextFile(SelfDirFile(CString(page) + ".qte"), "qte"); }

bool PageDialogTest::DocumentExists(const char* page) { return FileExists(SelfDirFile(CString(page) + ".qte")); }

CString PageDialogTest::PageValue(const char* page, const char* key) {
    char text[256] = {};
    GetPrivateProfileString(page, key, "<none>", text, sizeof text, SelfDirFile(kPageSettingsFile));
    return text;
}

}  // namespace shelltest
