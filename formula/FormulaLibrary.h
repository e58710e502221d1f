#pragma once
// The formula library of the terminal: the predefined names, the library
// functions and the system formulas that name resolution consults. One
// instance is installed as the process-wide name tables before the first
// formula compiles and stays while formulas live.

#include "formula/CFormulaMap.h"

class FormulaLibrary {
public:
    FormulaLibrary();
    // Uninstalls the tables when they are installed.
    ~FormulaLibrary();
    FormulaLibrary(const FormulaLibrary&) = delete;
    FormulaLibrary& operator=(const FormulaLibrary&) = delete;

    void Install();
    // Installs its names and functions with formulas kept elsewhere (the
    // program's settings table), so one table serves every reader.
    void Install(CFormulaMap& formulas);

    CFormulaMap& Formulas() { return formulas_; }
    CFormulaMap& Functions() { return functions_; }

private:
    CFormulaMap predefined_;
    CFormulaMap functions_;
    CFormulaMap formulas_;
};
