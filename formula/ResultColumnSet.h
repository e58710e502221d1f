#pragma once
// The result columns a calculation job fills for one item: columns
// registered by id and name, and per column a number or a text.

#include <cstdint>
#include <map>
#include <vector>

#include "formula/FormulaValue.h"
#include "platform/base/CString.h"

class ResultColumnSet {
public:
    struct Column {
        std::int32_t id = 0;
        CString name;
    };

    void AddColumn(std::int32_t id, const CString& name);
    // Creates the entry with the invalid marker first when missing.
    void SetNumber(std::int32_t id, double value);
    void SetText(std::int32_t id, const CString& text);
    // Every number becomes the invalid marker, every text empty; the
    // columns stay.
    void ResetValues();
    void Clear();

    const std::vector<Column>& Columns() const { return columns_; }
    // The invalid marker when the column has no number.
    double Number(std::int32_t id) const;
    // Empty when the column has no text.
    CString Text(std::int32_t id) const;

private:
    // Ids are kept as 16-bit keys.
    static std::uint16_t Key(std::int32_t id) { return static_cast<std::uint16_t>(id); }

    std::vector<Column> columns_;
    std::map<std::uint16_t, FormulaValue> numbers_;
    std::map<std::uint16_t, CString> texts_;
};
