/*
 * Gives a formula value sole ownership of its extension: copying clones it, moving takes it over
 * and leaves the source without one. A clone that cannot be allocated leaves the copy with its
 * number alone.
 */
#include "formula/FormulaValue.h"

#include <utility>

#include "formula/FormulaValueExt.h"

FormulaValue::FormulaValue(const FormulaValue& other)
    : value(other.value), ext_(other.ext_ != nullptr ? FormulaValueExt::New(other.ext_) : nullptr) {}

FormulaValue::FormulaValue(FormulaValue&& other) noexcept
    : value(other.value), ext_(std::exchange(other.ext_, nullptr)) {}

FormulaValue& FormulaValue::operator=(const FormulaValue& other) {
    if (this == &other) return *this;
    value = other.value;
    SetExt(other.ext_ != nullptr ? FormulaValueExt::New(other.ext_) : nullptr);
    return *this;
}

FormulaValue& FormulaValue::operator=(FormulaValue&& other) noexcept {
    if (this == &other) return *this;
    value = other.value;
    SetExt(std::exchange(other.ext_, nullptr));
    return *this;
}

void FormulaValue::SetExt(FormulaValueExt* ext) {
    // The new pointer is stored before the old extension is freed. Passing the extension already
    // held would free it while still in use.
    FormulaValueExt::Delete(std::exchange(ext_, ext));
}

void FormulaValue::Release() { SetExt(nullptr); }
