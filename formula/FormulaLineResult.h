#pragma once
// The computed values of one output line of a formula, owned by the chart,
// report or screening object that asked for the line.

#include <cstdint>

#include "foundation/ColorItem.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaSeries.h"
#include "formula/FormulaValue.h"
#include "platform/base/CString.h"

class FormulaLineResult {
public:
    // Spare elements kept beyond a new length, so a line grows in place.
    static constexpr int kSpareElements = 1000;
    // Set by the line calculation when the evaluation marked its result.
    static constexpr std::uint32_t kResultMarked = 0x100;

    FormulaLineResult() = default;
    FormulaLineResult(const FormulaLineResult&) = delete;
    FormulaLineResult& operator=(const FormulaLineResult&) = delete;

    bool IsEmpty() const { return values.IsNull(); }
    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    void FreeValues();
    // Makes n values available; keepCount is the count the caller holds
    // for current (its values are kept when n equals it).
    void Resize(int n, int keepCount);
    // The value at i truncated to an integer; 0 without values or for an
    // invalid value. i is not checked.
    int IntegerAt(int i) const;
    // Prepares a running minimum and maximum.
    void ResetExtremes();

    std::uint32_t TestStyle(std::uint32_t mask) const { return styleFlags & mask; }
    void SetStyleBits(std::uint32_t bits) { styleFlags |= bits; }
    void ClearStyleBits(std::uint32_t bits) { styleFlags &= ~bits; }
    void ReplaceStyle(std::uint32_t flags) { styleFlags = flags; }

    // Null clears the format.
    void SetFormatText(LPCTSTR text);
    void FreeFormatText() { format_.Empty(); }
    const CString& FormatText() const { return format_; }
    // The display text of a value: its extension's text, else the value
    // in the line's format, else with three decimals; empty when invalid.
    CString FormatValue(const FormulaValue& value) const;

    // Handed to evaluations as the line's owner word.
    std::int32_t ownerWord = 0;
    CString name;
    FormulaSeries values;
    std::uint16_t word16 = 0;
    std::uint32_t styleFlags = 0;
    ColorItem lineStyle;
    // The settings' indicator line colour the line took (its slot), so a
    // colour scheme applied later recolours it; -1 when the formula named
    // the colour.
    int defaultColourSlot = -1;
    FormulaValue minimum{kFormulaInvalid};
    FormulaValue maximum{kFormulaInvalid};
    std::int32_t wordBeforeContext = 0;
    // The data source of the calculation when it is not the current one.
    std::uint32_t contextWord = 0;
    std::int32_t wordAfterContext = -1;

private:
    int count_ = 0;
    int capacity_ = 0;
    CString format_;
};
