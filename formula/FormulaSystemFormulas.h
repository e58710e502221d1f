#pragma once
// The formulas of the formula library that the charts and reports open
// or compute by name: indicators with their conventional definitions and
// the columns of the analysis reports.

class CFormulaMap;

// Adds them as technical formulas (kind 1), keyed by kind and name.
void AddSystemFormulas(CFormulaMap& formulas);
// The settings' first formula table, which the figures bind their formulas
// from (the shared objects are made when missing). When no name tables are
// installed, the formula library's are, with this table as its formulas:
// the formula manager, the calculation jobs and the figures then share one
// table whichever of them asks first.
CFormulaMap* ProgramFormulaTable();
// Fills the program's formula table with the system formulas it lacks,
// compiled. An empty common indicator list is then restored from the
// profile. The number added.
int FillSettingsFormulaTable();
