#pragma once
// The formula values as the program's value memory builds them (kinds 3
// and 4 of ValueMemory.h): extensions are FormulaValueExt, the elements
// of series FormulaValue.

#include "foundation/ValueMemory.h"

const ValueTypeOps& FormulaValueTypeOps();
