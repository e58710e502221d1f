#pragma once
// A predefined name of the formula language: a bar field or a figure of
// the stock, read from the data source of the evaluation.

#include "formula/CValue.h"

class CFormulaMap;
class CKxDataSource;

class FormulaPredefinedName : public CValue {
public:
    // Reads the value for record: a single value, or the series marker
    // with the series in record.
    using Reader = double (*)(CKxDataSource& source, EvalValue* record);

    explicit FormulaPredefinedName(Reader reader) : reader_(reader) {}

    // The invalid marker without a data source.
    double GetValue(EvalValue* record) override;

private:
    Reader reader_;
};

// OPEN/O, HIGH/H, LOW/L, CLOSE/C, VOL/V, AMOUNT, DATE, TIME, EXTRA (the
// eighth bar field) and CAPITAL (the circulating shares).
void AddPredefinedNames(CFormulaMap& names);
