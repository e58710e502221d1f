#pragma once
// The formula engine's objects that the display settings share with the
// chart and formula modules: the formula data source that is the current
// one of the user-interface thread, three formula tables (the first holds
// the formulas FindFormula finds), the item image list and the table of
// shared objects through which other modules reach them.

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "formula/CKxDataSource.h"
#include "platform/base/CString.h"

class CExpression;
class CFormulaMap;
class CImageList;
class CObject;
class CPublicData;
class CValue;

class PublicFormulaObjects {
public:
    static constexpr int kFormulaTableCount = 3;

    // Makes its data source the current one.
    PublicFormulaObjects();
    // The current data source is none afterwards when it was this one's.
    ~PublicFormulaObjects();
    PublicFormulaObjects(const PublicFormulaObjects&) = delete;
    PublicFormulaObjects& operator=(const PublicFormulaObjects&) = delete;

    // The expression of the formula of that kind and name (upper-cased)
    // in the first formula table; null before the tables exist.
    CExpression* FindFormula(const CString& name, int kind) const;
    // The symbol list of that formula (its variables and lines), compiled
    // when it is not, or null.
    CFormulaMap* FindFormulaData(const CString& name, int kind) const;

    // Fills the shared-object table once: the three formula tables (made
    // now), the indicator-list entry point, the data source, the settings'
    // indicator line colours, the item image list (bitmap 28601), then the
    // pointers given up to the first null. The number of entries; a second
    // call changes nothing.
    int InitSharedObjects(CPublicData& settings, std::span<void* const> pointers);

    const std::vector<void*>& GetSharedObjects() const { return sharedObjects_; }
    CFormulaMap* GetFormulaTable(int n) const;
    CKxDataSource& GetDataSource() { return dataSource_; }
    // What the formula engine handed back for the data source.
    CObject* GetFormulaEnvironment() const { return environment_; }
    // Null before the shared objects exist; empty when the bitmap failed.
    CImageList* GetImageList() const { return imageList_.get(); }

private:
    CValue* FindEntry(const CString& name, int kind) const;
    void MakeImageList();

    CKxDataSource dataSource_;
    CObject* environment_ = nullptr;
    std::array<std::unique_ptr<CFormulaMap>, kFormulaTableCount> tables_;
    std::unique_ptr<CImageList> imageList_;
    std::vector<void*> sharedObjects_;
};

// The program's one set, made on first use.
PublicFormulaObjects& GetPublicFormulaObjects();
