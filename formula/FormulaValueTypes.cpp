/*
 * Builds and destroys series elements and extensions in storage the caller supplies, through a
 * constant table of sizes and untyped function pointers.
 */
#include "formula/FormulaValueTypes.h"

#include <new>

#include "formula/FormulaValue.h"
#include "formula/FormulaValueExt.h"

namespace {

void ConstructFormulaElement(void* at) { new (at) FormulaValue; }

// Ends the object's life only; the block itself is not released here.
void DestroyFormulaElement(void* at) { static_cast<FormulaValue*>(at)->~FormulaValue(); }

void CopyFormulaExtension(void* at, const void* source) {
    auto* ext = new (at) FormulaValueExt;
    // With a null source the extension stays as its default constructor left it.
    if (source != nullptr) ext->Assign(*static_cast<const FormulaValueExt*>(source));
}

void DestroyFormulaExtension(void* at) { static_cast<FormulaValueExt*>(at)->~FormulaValueExt(); }

constexpr ValueTypeOps kFormulaValueTypes{sizeof(FormulaValue), &ConstructFormulaElement, &DestroyFormulaElement,
                                          sizeof(FormulaValueExt), &CopyFormulaExtension, &DestroyFormulaExtension};

}  // namespace

const ValueTypeOps& FormulaValueTypeOps() { return kFormulaValueTypes; }
