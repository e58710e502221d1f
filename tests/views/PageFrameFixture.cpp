/*
 * Opens page views in real document templates, reads menus back as plain data, writes a seeded
 * sample market and starts and stops the application around each test. The template that opens a
 * page belongs to the caller's holder, while callers get raw frame and document pointers. Sample
 * generation first drops the cached paths and info provider, since that state is shared by the
 * whole process.
 */
#include "tests/views/PageFrameFixture.h"

#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "disk/info/InfoFolders.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/core/CRuntimeClass.h"
#include "sample/SampleMarket.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/COrielDoc.h"
#include "shell/PageEntry.h"

IMPLEMENT_DYNCREATE(CLinkedPageFrame, CChildFrame)

namespace viewtest {

// Returns null for an unregistered view class, leaving holder and document untouched. If frame
// creation fails it also returns null, but both have been set by then.
CLinkedPageFrame* OpenLinkedPage(const char* viewClass, int pageType, std::unique_ptr<CKxMultiDocTemplate>* holder,
                                 CDocument** document) {
    CRuntimeClass* view = CRuntimeClass::FromName(viewClass);
    if (view == nullptr) return nullptr;
    *holder = std::make_unique<CKxMultiDocTemplate>(129, RUNTIME_CLASS(COrielDoc), RUNTIME_CLASS(CLinkedPageFrame), view);
    CDocument* doc = (*holder)->CreateNewDocument();
    if (document) *document = doc;
    PageEntry entry;
    entry.pageType = pageType;
    // The downcast relies on the template having been built with CLinkedPageFrame as its frame
    // class.
    auto* frame = static_cast<CLinkedPageFrame*>((*holder)->CreateNewFrame(doc, nullptr, &entry));
    if (frame != nullptr) (*holder)->InitialUpdateFrame(frame, doc, TRUE);
    return frame;
}

CLinkedPageFrame* OpenRegisteredPage(const char* viewClass, int pageType,
                                     std::unique_ptr<CKxMultiDocTemplate>* holder) {
    CLinkedPageFrame* frame = OpenLinkedPage(viewClass, pageType, holder);
    // Registration receives a raw pointer; ownership stays with holder.
    if (frame != nullptr) RegisterTemplatePageType(pageType, holder->get());
    return frame;
}

std::vector<UINT> MenuItems(HMENU popup) {
    std::vector<UINT> items;
    CMenu* menu = CMenu::FromHandle(popup);
    // Separators (ID 0) and submenus (ID -1) are kept, so indexes match menu positions.
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) items.push_back(menu->GetMenuItemID(static_cast<int>(i)));
    return items;
}

std::map<UINT, MenuItemLook> MenuLooks(HMENU popup) {
    std::map<UINT, MenuItemLook> looks;
    CMenu* menu = CMenu::FromHandle(popup);
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        const UINT id = menu->GetMenuItemID(static_cast<int>(i));
        // Separators and submenus have no command ID to serve as a key. If an ID repeats, the
        // later item wins.
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        CString text;
        menu->GetMenuString(i, text, MF_BYPOSITION);
        const UINT state = menu->GetMenuState(i, MF_BYPOSITION);
        // A state of MF_GRAYED | MF_CHECKED, for instance, sets both flags.
        looks[id] = {text.GetString(), (state & (MF_GRAYED | MF_DISABLED)) != 0, (state & MF_CHECKED) != 0};
    }
    return looks;
}

bool WriteSmallSample(std::uint64_t seed) {
    // The paths an earlier test of the process took are of its folder.
    ResetAppPathCache();
    ResetLocalDataPaths();
    ResetInfoProvider();
    SampleOptions options;
    options.size = SampleSize::kSmall;
    options.seed = seed;
    options.lastDate = 20240315;
    options.jobs = 2;
    return SampleMarket::Generate(options, nullptr).written;
}

std::vector<const CStockInfo*> TypableShares() {
    std::vector<CStockInfo*> shares;
    CollectMarketStocks(&shares, 0x1000);
    std::vector<const CStockInfo*> typable;
    for (const CStockInfo* stock : shares) {
        if (!IsIndexCodeType(stock->code.marketType) && stock->code.CodeView().size() == 6) typable.push_back(stock);
    }
    return typable;
}

void PageAppTest::SetUp() {
    UiTest::SetUp();
    // Installed before InitInstance, so modal requests during startup also get IDCANCEL instead of
    // waiting for a user.
    hook_.emplace([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDCANCEL; });
    AfxWinInit(HINSTANCE(), HINSTANCE(), const_cast<LPTSTR>(""), SW_SHOW);
    ASSERT_TRUE(app_.InitInstance());
}

void PageAppTest::TearDown() {
    // Runs while the modal hook is still in place; the base fixture goes last, mirroring SetUp.
    DestroyAllMarketTables();
    hook_.reset();
    UiTest::TearDown();
}

}  // namespace viewtest
