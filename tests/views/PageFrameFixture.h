#pragma once
// Pages for the page views' tests: the program's application started with
// every dialog cancelled, and a page frame with the main-data link of the
// program's frames whose view is made by its class name.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/CChildFrame.h"
#include "platform/win/ModalHook.h"
#include "shell/COrielApp.h"
#include "tests/support/ui/UiTest.h"

class CDocument;
class CStockInfo;
class CKxMultiDocTemplate;

class CLinkedPageFrame : public CChildFrame {
    DECLARE_DYNCREATE(CLinkedPageFrame)
};

namespace viewtest {

// A page of the type in a new linked frame of a template made here, its
// view of the named class given its initial update; null when the view
// class or the frame cannot be made.
CLinkedPageFrame* OpenLinkedPage(const char* viewClass, int pageType, std::unique_ptr<CKxMultiDocTemplate>* holder,
                                 CDocument** document = nullptr);

// The same, the template then answering for the page type (the page is
// found and opened by its type).
CLinkedPageFrame* OpenRegisteredPage(const char* viewClass, int pageType,
                                     std::unique_ptr<CKxMultiDocTemplate>* holder);

// The command ids of a popup menu's items (0 for a separator, -1 for a
// popup).
std::vector<UINT> MenuItems(HMENU popup);

// What a user sees of a popup's command items while it shows: the text,
// greyed and ticked, by command id.
struct MenuItemLook {
    std::string text;
    bool grayed = false;
    bool checked = false;
};
std::map<UINT, MenuItemLook> MenuLooks(HMENU popup);

// Writes the tests' small sample market of the seed, last day 2024-03-15,
// into the program folder; false when it could not.
bool WriteSmallSample(std::uint64_t seed = 7);

// The shares of the loaded market whose six-digit code a user types to
// open them (no index), in the market's order.
std::vector<const CStockInfo*> TypableShares();

// The application runs for the test; the market tables go with it.
class PageAppTest : public testsupport::UiTest {
protected:
    class App : public COrielApp {
    protected:
        void EndOtherCopies() override {}
    };

    void SetUp() override;
    void TearDown() override;

    std::optional<plat::ModalHook::Scope> hook_;
    App app_;
};

}  // namespace viewtest
