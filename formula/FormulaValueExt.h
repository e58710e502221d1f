#pragma once
// What a plain double cannot carry: style bytes, a number, a text and a
// sub-series. Extensions live in the formula value memory.

#include <array>
#include <cstdint>
#include <optional>

#include "formula/FormulaSeries.h"
#include "platform/base/CString.h"

class FormulaValueExt {
public:
    FormulaValueExt() = default;
    FormulaValueExt(const FormulaValueExt&) = delete;
    FormulaValueExt& operator=(const FormulaValueExt&) = delete;

    // A new extension copied from source (empty when source is null); null
    // when the value memory is exhausted.
    static FormulaValueExt* New(const FormulaValueExt* source = nullptr);
    static void Delete(FormulaValueExt* ext);

    // Null when the extension holds no text.
    const CString* Text() const { return text_ ? &*text_ : nullptr; }
    // Replaces the text by a copy of text (none for null).
    const CString* SetText(LPCTSTR text);

    FormulaSeries& Sub() { return sub_; }
    const FormulaSeries& Sub() const { return sub_; }
    void DropSub() { sub_.Free(); }
    // Drops the text and the sub-series.
    void Clear();
    // Copies style, number and text; the sub-series only when the source
    // has one with elements.
    void Assign(const FormulaValueExt& source);

    // Flags and style bytes, carried for the drawing and text functions.
    std::array<std::uint8_t, 4> style{};
    double number = 0.0;

private:
    std::optional<CString> text_;
    FormulaSeries sub_;
};
