#pragma once
// The fixture of the common dialogs' tests: an owner window whose idle
// time runs the test's script while a dialog is up (what the script has
// not ended is cancelled), and message boxes answered by the hook.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/DialogConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowDataApi.h"
#include "tests/platform/afx/AfxTest.h"
#include "tests/support/ui/IdleScript.h"

namespace afxtest {

class CommonDialogTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        owner_ = MakeDialogOwner(CancelOpenDialog);
    }

    static void CancelOpenDialog() { PostMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); }
    static void ResetScript() { testsupport::IdleScript::Reset(CancelOpenDialog); }
    static void Then(std::function<void()> step) { testsupport::IdleScript::Then(std::move(step)); }
    static HWND Dialog() { return GetActiveWindow(); }
    static HWND Item(int id) { return GetDlgItem(Dialog(), id); }
    // Replaces an edit's text by typing.
    void TypeInto(int id, std::string_view text) {
        SetFocus(Item(id));
        SendMessage(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        Type(text);
    }

    // Answers message boxes with `answer`, noting their texts; lets the
    // common dialogs themselves run.
    plat::ModalHook::Handler BoxAnswer(int answer) {
        return [this, answer](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.emplace_back(static_cast<LPCTSTR>(request.text));
            return answer;
        };
    }

    HWND owner_;
    std::vector<std::string> boxes_;
};

}  // namespace afxtest
