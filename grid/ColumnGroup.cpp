/*
 * Owns the definitions of one group by field id, beside a list of the ids in the order they were
 * entered. A new definition is filled from the column file or, failing that, titled from the
 * string table, and then stored; removing one hands its ownership to the caller.
 */
#include "grid/ColumnGroup.h"

#include <cstdlib>
#include <utility>

#include "formula/FormulaText.h"
#include "grid/ColumnDefApi.h"
#include "platform/core/StringTable.h"

namespace {

constexpr int kColumnPropertyFields = 7;

// Text after the digits is ignored, and a field without a number gives 0.
int LeadingInteger(const CString& field) { return static_cast<int>(std::strtol(field, nullptr, 10)); }

void LoadStringTitle(ColumnDef& def, WORD fieldId) { plat::StringTable::Load(fieldId, def.title); }

}  // namespace

ColumnGroup::ColumnGroup(std::size_t tableSize, std::uint8_t groupKind, std::uint8_t flags)
    : m_defs(tableSize), m_groupKind(groupKind), m_flags(flags) {}

void ColumnGroup::AddColumnDef(WORD fieldId, std::unique_ptr<ColumnDef> def, const CString& groupName) {
    if (def) {
        CString value;
        const bool loaded =
            (m_flags & kLoadFlag) && ReadColumnProperty(fieldId, value, groupName) && ApplyProperty(*def, value);
        if (!loaded) LoadStringTitle(*def, fieldId);
    }
    PutColumnDef(fieldId, std::move(def));
}

void ColumnGroup::PutColumnDef(WORD fieldId, std::unique_ptr<ColumnDef> def) {
    // The id must be new to the group, since it is listed without a check.
    m_order.push_back(fieldId);
    m_defs[fieldId] = std::move(def);
}

std::unique_ptr<ColumnDef> ColumnGroup::RemoveColumnDef(WORD fieldId) {
    auto it = m_defs.find(fieldId);
    if (it == m_defs.end()) return nullptr;
    std::unique_ptr<ColumnDef> def = std::move(it->second);
    m_defs.erase(it);
    std::erase(m_order, fieldId);
    return def;
}

ColumnDef* ColumnGroup::Find(WORD fieldId) const {
    auto it = m_defs.find(fieldId);
    return it == m_defs.end() ? nullptr : it->second.get();
}

bool ColumnGroup::ApplyProperty(ColumnDef& def, const CString& value) const {
    std::vector<CString> fields;
    // Checked before anything changes, so a short entry leaves the built-in values whole and
    // AddColumnDef loads the title instead.
    if (TokenizeToArray(value, ";", fields) < kColumnPropertyFields) return false;
    if (!(m_flags & kKeepTitleFlag)) def.title = fields[0];
    def.cellMask = LeadingInteger(fields[1]);
    def.cellFormat = LeadingInteger(fields[2]);
    def.columnStyle = LeadingInteger(fields[3]);
    def.titleFormat = LeadingInteger(fields[4]);
    def.colorId = LeadingInteger(fields[5]);
    // The file keeps the width in 8 bits; a cut that leaves no width at all
    // would give a column nobody can see.
    const auto width = static_cast<std::int8_t>(LeadingInteger(fields[6]));
    def.width = width > 0 ? width : static_cast<std::int8_t>(ColumnDef::kDefaultWidth);
    def.savedWidth = static_cast<std::uint8_t>(def.width);
    return true;
}
