#pragma once
// Which data source an evaluation reads: the data source that the line
// context word of its record names (a calculation thread's, or another
// stock's while a quoted reference is computed), else the current data
// source of the process.

class CKxDataSource;
class CObject;
class EvalValue;

// Makes source the current data source and returns the evaluator's marker
// object, which the caller keeps (calculation jobs carry it along).
CObject* SetFormulaDataSource(CKxDataSource* source);
CKxDataSource* GetFormulaDataSource();
// The data source of an evaluation with record (none: the current one);
// null when the record names a data source that no longer exists.
CKxDataSource* FormulaDataSourceOf(const EvalValue* record);
