#pragma once
// The page dialogs' tests: the dialogs run for real over a test window
// whose idle messages drive them; message boxes and popup menus are
// answered by the test, which keeps their texts.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/win/ModalHook.h"
#include "tests/shell/ShellAppTest.h"

namespace shelltest {

// A popup menu's item as the user saw it.
struct MenuItem {
    CString text;
    bool newColumn;
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

class PageDialogTest : public ShellAppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CWnd* Owner() const { return CWnd::FromHandle(owner_); }
    static void Then(std::function<void()> step);
    // A control of the open dialog, its text, and a click on its middle.
    static HWND Item(int id);
    static CString ItemText(int id);
    void ClickItem(int id);
    // The texts of a list view's items, and a click on one.
    static std::vector<CString> ListItems(int id);
    static int SelectedListItem(int id);
    void ClickListItem(int id, int item);

    // "页面设置.cfg" and a page's document in "SelfDir".
    static void WritePages(const std::string& text);
    static void WriteDocument(const char* page);
    static bool DocumentExists(const char* page);
    static CString PageValue(const char* page, const char* key);

    HWND owner_;
    // Message boxes are answered in turn (IDOK once the list runs out).
    std::vector<INT_PTR> boxAnswers_;
    std::vector<CString> boxes_;
    // Answers a dialog opened from a page dialog (its owner is not the
    // test's, so no idle script reaches it); unset, the dialog runs.
    std::function<std::optional<INT_PTR>(const plat::ModalRequest&)> dialogAnswer_;
    // The command chosen from a popup menu, and the menus' items.
    INT_PTR menuAnswer_ = 0;
    std::vector<MenuItem> menuItems_;

private:
    std::optional<plat::ModalHook::Scope> answers_;
};

}  // namespace shelltest
