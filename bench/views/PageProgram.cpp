/*
 * Runs the application without a display for as long as one object lives, in a temporary folder,
 * under a virtual clock and with modal dialogs answered by cancel. The constructor puts these
 * process-wide settings in place before the application starts, and the destructor closes the
 * windows and drops the data before it takes the settings away again. Pages opened in between
 * leave their template and frame handle with the object, which is how the destructor finds the
 * ones still open. Because the state is shared by the whole process, two such objects must not
 * overlap.
 */
#include "bench/views/PageProgram.h"

#include <cstdlib>
#include <string>

#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "frame/ProgramInitApi.h"
#include "frame/CChildFrame.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/sys/Clock.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WindowApi.h"
#include "sample/SampleMarket.h"
#include "shell/CKxDoc.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/COrielDoc.h"
#include "shell/PageEntry.h"

namespace benchviews {

PageProgram::PageProgram(Market market) {
    // mkdtemp replaces the X characters in the buffer itself, so the pattern has to be a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    setenv("JOLENSTAR_HOME", root_.c_str(), 1);
    plat::Clock::InstallVirtual(0, 1710468000);
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
    // No user is there to answer, so an unanswered modal dialog would hold the run. The hook sits
    // in an optional so that the destructor can remove it at a chosen point, ahead of the backend.
    hook_.emplace([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDCANCEL; });
    // The first page frame reads the sample's tables and opens the
    // offline provider on them.
    if (market == kSampleMarket) WriteSample();
    AfxWinInit(HINSTANCE(), HINSTANCE(), const_cast<LPTSTR>(""), SW_SHOW);
    app_.InitInstance();
    if (market == kTwoStocks) AddMarket();
}

PageProgram::~PageProgram() {
    for (const HWND frame : frames_) {
        // Handles are kept instead of window pointers, because a frame object is gone once its
        // window is destroyed. Pages already closed fail the IsWindow test and are passed over.
        if (::IsWindow(frame)) ::DestroyWindow(frame);
    }
    if (CWnd* main = AfxGetMainWnd()) main->DestroyWindow();
    // Templates go after the windows, since open documents still refer to the template that made
    // them.
    templates_.clear();
    DestroyAllMarketTables();
    hook_.reset();
    plat::Backend::Install(nullptr);
    plat::Clock::InstallReal();
    RearmProgramInit();
    std::filesystem::remove_all(root_);
}

void PageProgram::WriteSample() {
    // Paths found earlier may belong to another folder, so the caches are emptied before the
    // sample is written to the new one.
    ResetAppPathCache();
    ResetLocalDataPaths();
    SampleOptions options;
    options.size = SampleSize::kSmall;
    options.lastDate = 20240315;
    options.jobs = 2;
    if (!SampleMarket::Generate(options, nullptr).written) std::abort();
    RearmProgramInit();
}

CKxDoc* PageProgram::Open(const char* viewClass, int pageType, LPCTSTR path) {
    // Each call makes its own template, as the view class is only known by its name at run time.
    // The template is held by pointer, so it stays in place when the vector grows.
    templates_.push_back(std::make_unique<CKxMultiDocTemplate>(
        129, RUNTIME_CLASS(COrielDoc), RUNTIME_CLASS(CChildFrame), CRuntimeClass::FromName(viewClass)));
    PageEntry entry;
    entry.name = "基准";
    entry.pageType = pageType;
    // A null path makes a new page, any other is loaded from the file.
    auto* document = dynamic_cast<CKxDoc*>(templates_.back()->OpenDocumentFile(path, TRUE, &entry));
    if (CView* view = document ? FirstView(*document) : nullptr) frames_.push_back(view->GetParentFrame()->m_hWnd);
    return document;
}

CView* PageProgram::FirstView(CDocument& document) {
    POSITION pos = document.GetFirstViewPosition();
    return pos ? document.GetNextView(pos) : nullptr;
}

void PageProgram::Close(CDocument* document) {
    // Destroying the frame takes the last view with it and so the document too, which must not be
    // used after this call.
    if (CView* view = document ? FirstView(*document) : nullptr) view->GetParentFrame()->DestroyWindow();
}

void PageProgram::AddMarket() {
    constexpr const char* kCodes[] = {"000001", "000002"};
    auto table = std::make_unique<CMarketTable>(0x1200);
    table->marketImage.header.marketType = 0x1200;
    // The stocks belong to sub-market index 1, so the count is 2 to take in index 0 as well. Their
    // market type must equal the 0x1201 set there.
    table->marketImage.header.subMarketCount = 2;
    table->marketImage.subMarkets[1].subMarketType = 0x1201;
    table->marketImage.subMarkets[1].priceUnit = 1000;
    table->marketImage.subMarkets[1].stockCount = 2;
    table->ResizeStocks(2);
    for (int i = 0; i < 2; ++i) {
        CStockInfo* stock = table->GetStock(i);
        stock->code.marketType = 0x1201;
        stock->code.SetCode(kCodes[i]);
        table->AddStockKeys(stock->code.GetCode(), stock->code.GetCode(), "", i);
    }
    RegisterMarketTable(std::move(table));
}

}  // namespace benchviews
