#pragma once
// The formulas the formula manager shows and edits: those of the installed
// formula library (the program's formula table while none is installed),
// together with the user's own formulas, which it keeps
// in "UserFormula.fun" of the settings folder. A user formula is one the
// user made, changed or imported; built-in formulas stay as the library
// has them until changed, and cannot be removed. Names are upper case.
// Changed formulas keep their objects, so pointers held elsewhere stay
// valid; a removed formula is deleted.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "outside/compman/detail/FormulaFile.h"
#include "platform/base/CString.h"

class CExpression;
class CFormulaMap;

namespace compman {

class FormulaStore {
public:
    // The formula kinds in the order the manager lists them.
    static constexpr int kKinds[] = {1, 2, 4, 8};
    static constexpr int kAllKinds = 1 | 2 | 4 | 8;

    FormulaStore();
    ~FormulaStore();
    FormulaStore(const FormulaStore&) = delete;
    FormulaStore& operator=(const FormulaStore&) = delete;

    // The formula of that name and kind; kind 0 takes the first kind that
    // has one, in the order of kKinds.
    CExpression* Find(const CString& name, int kind);
    // The formulas of the kinds in the mask, kind by kind, each kind in
    // library order.
    std::vector<CExpression*> List(int kindMask);
    bool IsBuiltIn(const CExpression& formula) const;

    // A new formula; null when its kind already holds one of its name or
    // its kind is none of kKinds. Keep it to save it.
    CExpression* Add(std::unique_ptr<CExpression> formula);
    // Marks a new or changed formula as the user's and saves; false when
    // the user's file cannot be written.
    bool Keep(const CExpression& formula);
    // Writes the user's formulas; false when the file cannot be written.
    bool Save();
    // Deletes a user formula; false for a built-in or unknown one.
    bool Remove(const CExpression& formula);

    // How many formulas of the list have a name their kind holds already.
    int Clashes(const FormulaList& formulas);
    // Adds the formulas of the list, those of a name already held either
    // replacing the held ones or skipped; formulas of no known kind or
    // without a name are skipped. Those taken become the user's (Save
    // writes them). The number taken.
    int Import(FormulaList formulas, bool replace);

    // Forgets the user's formulas read.
    void Reset();

private:
    CFormulaMap& Formulas();
    void ReadUserFormulas();
    static std::string KeyOf(const CExpression& formula);

    CFormulaMap* readInto_ = nullptr;
    std::set<std::string> userKeys_;
    std::set<std::string> builtInKeys_;
};

}  // namespace compman
