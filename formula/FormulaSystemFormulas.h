#pragma once
// The formulas of the formula library that the charts and reports open
// or compute by name: indicators with their conventional definitions and
// the columns of the analysis reports.

class CFormulaMap;

// Adds them as technical formulas (kind 1), keyed by kind and name.
void AddSystemFormulas(CFormulaMap& formulas);
