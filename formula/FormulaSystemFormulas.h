#pragma once
// The formulas of the formula library that the charts and reports open
// or compute by name: indicators with their conventional definitions and
// the columns of the analysis reports.

class CFormulaMap;

// Adds them as technical formulas (kind 1), keyed by kind and name.
void AddSystemFormulas(CFormulaMap& formulas);
// Fills the settings' first formula table, which the figures bind their
// formulas from (the shared objects are made when missing), with the
// system formulas it lacks, compiled; the formula library's name tables
// are installed for the program first when none are. An empty common
// indicator list is then restored from the profile. The number added.
int FillSettingsFormulaTable();
