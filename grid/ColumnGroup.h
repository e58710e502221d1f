#pragma once
// A named family of column definitions, keyed by field id. The group owns
// its definitions; a group with the load flag takes its entries of
// "ColProperty.cfg" when definitions are added and writes them back when it
// is released.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "grid/ColumnDef.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class ColumnGroup {
public:
    // Kinds; only an internal group changes behaviour: it makes missing
    // definitions on demand.
    static constexpr std::uint8_t kOrdinary = 1;
    static constexpr std::uint8_t kInternal = 2;
    static constexpr std::uint8_t kCustom = 3;
    static constexpr std::uint8_t kInformation = 4;
    // Flags.
    static constexpr std::uint8_t kLoadFlag = 0x1;
    static constexpr std::uint8_t kKeepTitleFlag = 0x2;

    ColumnGroup(std::size_t tableSize, std::uint8_t groupKind, std::uint8_t flags);
    ColumnGroup(const ColumnGroup&) = delete;
    ColumnGroup& operator=(const ColumnGroup&) = delete;

    // Applies the field's entry in the group's section of the file (when
    // the group loads its entries), else the string-table title, then
    // stores the definition. A null definition is stored as none.
    void AddColumnDef(WORD fieldId, std::unique_ptr<ColumnDef> def, const CString& groupName);
    // Stores the definition as it is.
    void PutColumnDef(WORD fieldId, std::unique_ptr<ColumnDef> def);
    // Takes the field out of the group and hands its definition over.
    std::unique_ptr<ColumnDef> RemoveColumnDef(WORD fieldId);

    // Whether the id is mapped (possibly to none), and its definition.
    bool Contains(WORD fieldId) const { return m_defs.contains(fieldId); }
    ColumnDef* Find(WORD fieldId) const;
    // The field ids in the order they were added.
    const std::vector<WORD>& GetFieldIds() const { return m_order; }

    std::uint8_t GetKind() const { return m_groupKind; }
    std::uint8_t GetFlags() const { return m_flags; }

private:
    // The entry's fields over the definition; false (nothing changed) when
    // it has fewer than seven.
    bool ApplyProperty(ColumnDef& def, const CString& value) const;

    std::unordered_map<WORD, std::unique_ptr<ColumnDef>> m_defs;
    std::vector<WORD> m_order;
    std::uint8_t m_groupKind;
    std::uint8_t m_flags;
};
