#pragma once
// The pickers' and settings dialogs' tests: a headless screen with an
// application object and an owner window whose idle steps drive the
// dialogs from inside their modal loops, markets of indexes, shares, money, a
// block quote and one of the types from 0xF000 up, and modal requests
// answered by the test (message boxes noted and confirmed, dialogs the
// test names answered by it, the others run).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "formula/CZelMainLink.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/ModalHook.h"
#include "tests/support/ui/UiTest.h"

class CStockInfo;

namespace toolstest {

StockCode Code(WORD type, const char* text);
// The record the code tables hold for the code.
CStockInfo* Stock(WORD type, const char* text);

class ToolsDialogTest : public testsupport::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Then(std::function<void()> step);
    static HWND Item(int id);
    static CString ItemText(int id);
    void ClickItem(int id);
    // The rows of a list box or of a list view.
    static std::vector<std::string> ListBoxRows(int id);
    static std::vector<std::string> ListRows(int id);
    static std::vector<int> SelectedListRows(int id);
    static void SelectListRow(int id, int row, bool add = false);

    std::unique_ptr<CWinApp> app_;
    // The main data object the pickers ask for the stocks of a category.
    std::unique_ptr<CZelMainLink> main_;
    HWND owner_;
    std::vector<std::string> boxes_;
    // Answers dialogs by template id before they run.
    std::function<std::optional<INT_PTR>(const plat::ModalRequest&)> dialogAnswer_;
    std::optional<plat::ModalHook::Scope> hook_;
};

}  // namespace toolstest
