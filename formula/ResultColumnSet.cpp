/*
 * Keeps numbers and texts in two separate maps, so one id can hold both. Values are stored and
 * read without a check that the column was registered. Key cuts ids to 16 bits, so -1 becomes
 * 65535 and ids that differ by 65536 share an entry.
 */
#include "formula/ResultColumnSet.h"

#include "formula/FormulaMarkers.h"

void ResultColumnSet::AddColumn(std::int32_t id, const CString& name) { columns_.push_back({id, name}); }

void ResultColumnSet::SetNumber(std::int32_t id, double value) {
    numbers_.try_emplace(Key(id), kFormulaInvalid).first->second.value = value;
}

void ResultColumnSet::SetText(std::int32_t id, const CString& text) { texts_[Key(id)].Format("%s", text.GetString()); }

void ResultColumnSet::ResetValues() {
    // Entries are overwritten, not erased, so they are ready for the next item.
    for (auto& [id, number] : numbers_) number = FormulaValue(kFormulaInvalid);
    for (auto& [id, text] : texts_) text.Empty();
}

void ResultColumnSet::Clear() {
    columns_.clear();
    numbers_.clear();
    texts_.clear();
}

double ResultColumnSet::Number(std::int32_t id) const {
    const auto found = numbers_.find(Key(id));
    return found != numbers_.end() ? found->second.value : kFormulaInvalid;
}

CString ResultColumnSet::Text(std::int32_t id) const {
    const auto found = texts_.find(Key(id));
    return found != texts_.end() ? found->second : CString();
}
