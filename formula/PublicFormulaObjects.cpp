/*
 * Owns the formula tables, data source and image list, and publishes their raw addresses in one
 * ordered table. Construction makes the data source current; the formula tables and images exist
 * only after InitSharedObjects, and until then the lookups give null. Both formula lookups go
 * through FindEntry, which searches the first table only.
 */
#include "formula/PublicFormulaObjects.h"

#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/CommonIndicatorList.h"
#include "formula/FormulaDataContext.h"
#include "foundation/CPublicData.h"
#include "platform/core/LibraryApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/ImageResources.h"

namespace {

constexpr WORD kItemImagesBitmap = 28601;
constexpr int kItemImageWidth = 16;
constexpr COLORREF kItemImageMask = RGB(0, 128, 128);

}  // namespace

// The data source is declared before environment_, so it is already constructed when its address
// is handed over here.
PublicFormulaObjects::PublicFormulaObjects() : environment_(SetFormulaDataSource(&dataSource_)) {}

PublicFormulaObjects::~PublicFormulaObjects() {
    // Checked first so that a source someone else has made current since stays in place; otherwise
    // the current source would point to a destroyed member.
    if (GetFormulaDataSource() == &dataSource_) SetFormulaDataSource(nullptr);
}

CValue* PublicFormulaObjects::FindEntry(const CString& name, int kind) const {
    if (tables_[0] == nullptr) return nullptr;
    CString upper = name;
    // Works on a copy, so "abc" is looked up as "ABC" and the caller's text stays as it was.
    upper.MakeUpper();
    return static_cast<CValue*>(tables_[0]->LookupFormula(upper, kind));
}

CExpression* PublicFormulaObjects::FindFormula(const CString& name, int kind) const {
    CValue* entry = FindEntry(name, kind);
    return entry != nullptr ? entry->GetExpression() : nullptr;
}

// A formula saved in the formula manager comes back uncompiled; its lines
// are those of its new source.
CFormulaMap* PublicFormulaObjects::FindFormulaData(const CString& name, int kind) const {
    CValue* entry = FindEntry(name, kind);
    const CExpression* expression = entry != nullptr ? entry->GetExpression() : nullptr;
    // An expression without a symbol list counts as uncompiled. The entry is then asked for its
    // compiled expression, which may still be null.
    if (expression != nullptr && expression->Variables() == nullptr) expression = entry->GetCompiledExpression();
    return expression != nullptr ? expression->Variables() : nullptr;
}

CFormulaMap* PublicFormulaObjects::GetFormulaTable(int n) const {
    return n >= 0 && n < kFormulaTableCount ? tables_[static_cast<std::size_t>(n)].get() : nullptr;
}

int PublicFormulaObjects::InitSharedObjects(CPublicData& settings, std::span<void* const> pointers) {
    // A filled table marks the work as done: later calls ignore their arguments, and addresses
    // handed out earlier stay valid.
    if (!sharedObjects_.empty()) return static_cast<int>(sharedObjects_.size());
    for (auto& table : tables_) {
        table = std::make_unique<CFormulaMap>();
        // Position is the only key to an entry: 0 to 2 are the formula tables, 3 the list
        // function, 4 the data source, 5 the line colours, 6 the image list, and the caller's
        // pointers start at 7.
        sharedObjects_.push_back(table.get());
    }
    sharedObjects_.push_back(reinterpret_cast<void*>(&LoadIndicatorList));
    sharedObjects_.push_back(&dataSource_);
    sharedObjects_.push_back(&settings.GetIndicatorLineColors());
    MakeImageList();
    sharedObjects_.push_back(imageList_.get());
    for (void* pointer : pointers) {
        if (pointer == nullptr) break;
        sharedObjects_.push_back(pointer);
    }
    return static_cast<int>(sharedObjects_.size());
}

// The strip's images are 16 pixels wide and as high as the bitmap.
void PublicFormulaObjects::MakeImageList() {
    imageList_ = std::make_unique<CImageList>();
    CBitmap strip;
    BITMAP size{};
    if (!strip.Attach(LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(kItemImagesBitmap))) ||
        strip.GetBitmap(&size) == 0) {
        // The list object stays, without images, so entry 6 of the shared table is still not null.
        return;
    }
    // Integer division drops a partial image at the right: a strip 100 pixels wide gives an
    // initial size of 6.
    if (imageList_->Create(kItemImageWidth, size.bmHeight, ILC_COLOR24 | ILC_MASK, size.bmWidth / kItemImageWidth, 0)) {
        imageList_->Add(&strip, kItemImageMask);
    }
}

PublicFormulaObjects& GetPublicFormulaObjects() {
    static PublicFormulaObjects objects;
    return objects;
}
