/*
 * Manages formulas inside the table the program currently uses and remembers by key which of them
 * are the user's. Lookups, lists and changes reach the table through Formulas(), which reads the
 * user's file whenever it meets a table it has not yet read into. Keep and Remove write the user's
 * formulas back, while Add and Import change only the table and the keys. A key joins kind and
 * name, so formulas of different kinds may share a name.
 */
#include "outside/compman/detail/FormulaStore.h"

#include <algorithm>
#include <iterator>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CommonIndicatorList.h"
#include "formula/FormulaNameTables.h"
#include "formula/FormulaSystemFormulas.h"
#include "foundation/AppPath.h"
#include "foundation/RunLog.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace compman {
namespace {

constexpr char kUserFormulaFile[] = "UserFormula.fun";

bool IsStoredKind(int kind) {
    return std::find(std::begin(FormulaStore::kKinds), std::end(FormulaStore::kKinds), kind) !=
           std::end(FormulaStore::kKinds);
}

// Accepts null and objects of other types, giving null for both, so lookup results can be passed
// in directly.
CExpression* StoredExpression(CObject* object) {
    auto* value = dynamic_cast<CValue*>(object);
    return value != nullptr ? value->GetExpression() : nullptr;
}

CString UserFormulaPath() { return GetAppPath(kPathSetting) + kUserFormulaFile; }

}  // namespace

// The system formulas are built into a temporary table just to collect their keys; the keys are
// strings and outlive it.
FormulaStore::FormulaStore() {
    CFormulaMap system;
    AddSystemFormulas(system);
    for (CObject* object : system.Order()) {
        if (const CExpression* formula = StoredExpression(object)) builtInKeys_.insert(KeyOf(*formula));
    }
}

FormulaStore::~FormulaStore() = default;

std::string FormulaStore::KeyOf(const CExpression& formula) {
    return (CFormulaMap::KindPrefix(formula.GetKind()) + formula.GetName()).str();
}

CFormulaMap& FormulaStore::Formulas() {
    // The program's table, which the charts and jobs read too, unless a
    // library of its own is installed.
    if (GlobalFormulaNames().formulas == nullptr) ProgramFormulaTable();
    CFormulaMap* formulas = GlobalFormulaNames().formulas;
    if (formulas != readInto_) {
        // Noted before reading, because the import calls Formulas() again through Find; otherwise
        // that call would start another read without end. The old keys described another table and
        // are dropped.
        readInto_ = formulas;
        userKeys_.clear();
        ReadUserFormulas();
    }
    return *formulas;
}

// Kind 0 accepts all stored kinds, and the first match in the order of kKinds wins.
CExpression* FormulaStore::Find(const CString& name, int kind) {
    CFormulaMap& formulas = Formulas();
    for (int candidate : kKinds) {
        if (kind != 0 && candidate != kind) continue;
        if (CExpression* formula = StoredExpression(formulas.LookupFormula(name, candidate))) return formula;
    }
    return nullptr;
}

// The result is grouped by kind in the order of kKinds, and within a kind follows the table's
// order. The pointers still belong to the table.
std::vector<CExpression*> FormulaStore::List(int kindMask) {
    CFormulaMap& formulas = Formulas();
    std::vector<CExpression*> listed;
    for (int kind : kKinds) {
        if ((kindMask & kind) == 0) continue;
        for (CObject* object : formulas.Order()) {
            CExpression* formula = StoredExpression(object);
            if (formula != nullptr && formula->GetKind() == kind) listed.push_back(formula);
        }
    }
    return listed;
}

bool FormulaStore::IsBuiltIn(const CExpression& formula) const { return builtInKeys_.contains(KeyOf(formula)); }

// When the kind is not stored or the name is taken, the result is null and the passed formula is
// destroyed. An added formula is not written to the user's file until Keep marks it.
CExpression* FormulaStore::Add(std::unique_ptr<CExpression> formula) {
    if (!IsStoredKind(formula->GetKind()) || Find(formula->GetName(), formula->GetKind()) != nullptr) return nullptr;
    CExpression* added = formula.get();
    auto value = std::make_unique<CExpValue>();
    value->SetExpression(std::move(formula));
    Formulas().Set(CString(KeyOf(*added)), std::move(value));
    return added;
}

// The key stays even if writing fails, so a later save includes the formula again.
bool FormulaStore::Keep(const CExpression& formula) {
    userKeys_.insert(KeyOf(formula));
    return Save();
}

bool FormulaStore::Remove(const CExpression& formula) {
    // Compared by address: a copy with the same name and kind is refused, only the table's own
    // object can be removed.
    if (IsBuiltIn(formula) || Find(formula.GetName(), formula.GetKind()) != &formula) return false;
    // Built while the formula exists; the reference must not be used once the table has removed
    // its entry.
    const std::string key = KeyOf(formula);
    userKeys_.erase(key);
    // The common indicators list the program's entries without owning them.
    LoadIndicatorList(Formulas().Lookup(CString(key)), 0, 0, '-');
    Formulas().Remove(CString(key));
    Save();
    return true;
}

int FormulaStore::Clashes(const FormulaList& formulas) {
    return static_cast<int>(std::count_if(formulas.begin(), formulas.end(), [this](const auto& formula) {
        return Find(formula->GetName(), formula->GetKind()) != nullptr;
    }));
}

// With replace, a later duplicate in the list overwrites an earlier one and both count: two new
// formulas of one name and kind give 2 but one entry. Without replace the first stays and the
// result is 1. The caller saves if the file should follow.
int FormulaStore::Import(FormulaList formulas, bool replace) {
    int taken = 0;
    for (auto& formula : formulas) {
        CString name = formula->GetName();
        name.MakeUpper();
        formula->SetName(name);
        if (name.IsEmpty() || !IsStoredKind(formula->GetKind())) continue;
        // Taken before the move below, which leaves formula null.
        const std::string key = KeyOf(*formula);
        if (CExpression* held = Find(name, formula->GetKind())) {
            if (!replace) continue;
            // Copying into the held object keeps its address, so pointers from Find and List stay
            // valid.
            held->CopyFrom(*formula);
        } else {
            auto value = std::make_unique<CExpValue>();
            value->SetExpression(std::move(formula));
            Formulas().Set(CString(key), std::move(value));
        }
        // A replaced built-in formula gets a user key as well, so its changed form is saved, yet
        // Remove still refuses it.
        userKeys_.insert(key);
        ++taken;
    }
    return taken;
}

void FormulaStore::ReadUserFormulas() {
    const CString path = UserFormulaPath();
    if (!plat::PathExists(path.str())) return;
    CString error;
    std::optional<FormulaList> formulas = FormulaFile::Read(path, error);
    if (!formulas) {
        // Kept aside, so the next save does not overwrite what may be saved.
        WriteRunLog(error);
        // MoveFile fails when the target exists, so an older file set aside has to go first.
        DeleteFile(path + ".bad");
        MoveFile(path, path + ".bad");
        return;
    }
    // Replacing lets the user's form of a built-in formula win over the one in the table.
    Import(std::move(*formulas), true);
}

// Collected from the table, not from the keys, so a key without a formula is passed over. With no
// user formulas a file with count 0 is written.
bool FormulaStore::Save() {
    std::vector<CExpression*> kept;
    for (CExpression* formula : List(kAllKinds)) {
        if (userKeys_.contains(KeyOf(*formula))) kept.push_back(formula);
    }
    return FormulaFile::Write(UserFormulaPath(), kept);
}

// Leaves the table and the file alone. The next call of Formulas() sees a table it has not read
// into and imports the user's file over it.
void FormulaStore::Reset() {
    readInto_ = nullptr;
    userKeys_.clear();
}

}  // namespace compman
