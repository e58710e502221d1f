/*
 * Creates, copies and destroys the extensions of formula values. New and Delete are a pair: the
 * block comes from the formula value memory and must go back there, not to the ordinary delete.
 */
#include "formula/FormulaValueExt.h"

#include <new>

#include "formula/FormulaValue.h"
#include "formula/FormulaValueMemory.h"

FormulaValueExt* FormulaValueExt::New(const FormulaValueExt* source) {
    void* block = FormulaValueMemory::Current().Allocate(FormulaMemoryKind::Extension,
                                                         sizeof(FormulaValueExt));
    if (block == nullptr) return nullptr;
    auto* ext = new (block) FormulaValueExt;
    if (source != nullptr) ext->Assign(*source);
    return ext;
}

void FormulaValueExt::Delete(FormulaValueExt* ext) {
    if (ext == nullptr) return;
    // The object was built in place, so its destructor has to be called by hand before the block
    // is freed; it releases the text and sub-series.
    ext->~FormulaValueExt();
    FormulaValueMemory::Current().Free(FormulaMemoryKind::Extension, ext);
}

const CString* FormulaValueExt::SetText(LPCTSTR text) {
    // The old text goes first, so text must not point into it.
    text_.reset();
    if (text != nullptr) text_.emplace(text);
    return Text();
}

// Leaves style and number as they are.
void FormulaValueExt::Clear() {
    text_.reset();
    sub_.Free();
}

void FormulaValueExt::Assign(const FormulaValueExt& source) {
    if (this == &source) return;
    style = source.style;
    number = source.number;
    text_ = source.text_;
    // When the source has no elements, a sub-series already held here stays.
    if (source.sub_.Count() > 0) sub_.CopyFrom(source.sub_);
}
