/*
 * Makes one shipped page at a time by driving the program's own document, view and registry code,
 * then reads the stored result back as bytes. Make looks up the layout's spec, opens a new
 * document through the page type's template and lets ShowLayout fill its first view. The page file
 * and registry entry are written next, the document is closed, and only then are the section and
 * file read, so both hold what the program stored. A step that fails puts its reason in error and
 * returns false.
 */
#include "app/pages/StandardPageMaker.h"

#include <vector>

#include "app/SnapshotTerminal.h"
#include "app/pages/StandardPageTable.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CMDIChildWnd.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileApi.h"
#include "shell/CKxDoc.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"
#include "views/CKxSplitViewBase.h"
#include "views/CViewCutPage.h"
#include "views/PageParts.h"
#include "views/CViewMulti.h"

namespace {

// The keys of a page's entry that the registry's own write leaves out.
void WriteLookupKeys(CPageRegistry& registry, const PageEntry& entry, const StandardPage& page) {
    // The 港股指数 row, for example, gives 打开类型=8960, 所属组别=1 (the trend layout's group) and
    // 适用风格=65535, which is 0xFFFF in decimal.
    CString value;
    registry.WritePageValue("打开类型", page.openTypes, &entry);
    value.Format("%d", SpecOf(page.layout).group);
    registry.WritePageValue("所属组别", value, &entry);
    value.Format("%d", page.styles);
    registry.WritePageValue("适用风格", value, &entry);
}

// The returned length, not a terminator, sets the string's size, because the lines are parted by
// zeros that must stay in the result. A section has to fit the 4096-byte buffer, as the profile
// call cuts a longer one.
std::string SectionOf(CPageRegistry& registry, LPCTSTR name) {
    std::vector<char> lines(4096);
    const DWORD length =
        GetPrivateProfileSection(name, lines.data(), static_cast<DWORD>(lines.size()), registry.GetIniPath());
    return std::string(lines.data(), length);
}

// A page without a stock keeps its record: the stock it shows comes with
// the command that opens it. A split page's unit takes its content, a
// multi-chart page its grid.
bool ShowLayout(CViewCutPage& view, const LayoutSpec& spec) {
    // The grid command is tested first because the multi-period spec, the one that gives it, has
    // no content class either and would otherwise be shown as a plain record.
    if (spec.paneGrid != 0) {
        const ViewParamBlock record = spec.record;
        view.SetPageInfo(record);
        view.BuildPaneGrid(RUNTIME_CLASS(CViewMulti), spec.paneGrid, reinterpret_cast<LPARAM>(&record), 0);
        return view.GetPaneGrid() != nullptr;
    }
    if (spec.contentClass == nullptr) {
        view.SetPageInfo(spec.record);
        view.SetPageKind(spec.pageKind);
        view.ShowRecord(spec.record, FALSE);
        return true;
    }
    auto* unit = dynamic_cast<CKxSplitViewBase*>(&view);
    if (unit == nullptr) return false;
    const ViewParamBlock record = spec.record;
    // A view that is no page view (the main menu) shows as a tab too.
    unit->InsertContent({CRuntimeClass::FromName(spec.contentClass), spec.contentTitle, spec.contentId, &record});
    // InsertContent's own outcome is not looked at; a tab window in the unit is the proof that the
    // content was made.
    return !unit->GetTabWindows().empty();
}

CViewCutPage* FirstPageView(CDocument& document) {
    POSITION pos = document.GetFirstViewPosition();
    return pos ? ViewOfPage(PageOfWindow(document.GetNextView(pos))) : nullptr;
}

}  // namespace

// The members are built in declaration order, so the answering hook is in place before the
// terminal starts and outlives it at destruction. A box raised during start or shutdown is thus
// answered with IDOK instead of waiting for a user.
StandardPageMaker::StandardPageMaker()
    : answers_(std::in_place, [](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDOK; }),
      terminal_(std::make_unique<SnapshotTerminal>(0)) {}

StandardPageMaker::~StandardPageMaker() = default;

bool StandardPageMaker::Make(const StandardPage& page, std::string& section, std::string& file, std::string& error) {
    if (terminal_->Window() == nullptr) {
        error = "the terminal did not start";
        return false;
    }
    const LayoutSpec& spec = SpecOf(page.layout);
    CKxMultiDocTemplate* pageTemplate = GetTemplateByPageType(spec.pageType);
    PageEntry entry;
    entry.name = page.name;
    entry.pageType = spec.pageType;
    entry.keyboardCode = page.keyboardCode;
    entry.description = spec.description;
    entry.group = spec.group;
    entry.styles = page.styles;
    auto* document = dynamic_cast<CKxDoc*>(pageTemplate ? pageTemplate->OpenDocumentFile(nullptr, TRUE, &entry) : nullptr);
    CViewCutPage* view = document ? FirstPageView(*document) : nullptr;
    if (view == nullptr) {
        error = "no page view of the page type";
        return false;
    }
    if (!ShowLayout(*view, spec)) {
        error = "the page's content could not be shown";
        return false;
    }
    // A page fills the main window's client area as it opens.
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) frame->MDIMaximize();
    CPageRegistry& registry = *GetPageRegistry();
    // The page file is saved first; if that fails, the short circuit leaves the registry entry
    // unwritten.
    if (!document->SavePage(&entry, CKxDoc::kSaveAlways) || !registry.WriteEntry(&entry, TRUE)) {
        error = "the page could not be saved";
        return false;
    }
    WriteLookupKeys(registry, entry, page);
    document->OnCloseDocument();
    // Must follow WriteLookupKeys, or the section would lack the three keys added there.
    section = SectionOf(registry, page.name);
    const std::optional<std::string> bytes = plat::ReadFileContents(registry.GetPageFilePath(entry).str());
    if (!bytes) {
        error = "the page file is missing";
        return false;
    }
    file = *bytes;
    return true;
}
