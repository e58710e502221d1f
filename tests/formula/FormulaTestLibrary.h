#pragma once
// A small formula library for the formula tests: predefined bar names,
// a few library functions and two formulas, installed as the process-wide
// name tables for the life of the object.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "formula/CFormulaMap.h"

class CExpressionNode;

class FormulaTestLibrary {
public:
    FormulaTestLibrary();
    ~FormulaTestLibrary();

    CFormulaMap& Formulas() { return formulas_; }
    // Adds a formula of kind 1 with the numeric parameters "N=5" style.
    void AddFormula(const char* name, const char* source, std::initializer_list<std::pair<const char*, double>> parameters);

private:
    CFormulaMap predefined_;
    CFormulaMap functions_;
    CFormulaMap formulas_;
};

// A tree as text: constants and names bare, other nodes "(op:text left right)".
std::string DumpFormulaTree(const CExpressionNode* node);
