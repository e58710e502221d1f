/*
 * Manages the single value or series that an evaluation step works on, and who owns that series.
 * series_ points at own_, at a lender's series or at nothing. PrepareSeries and BorrowSeries go
 * through DropSeries before they switch, which frees own_ and merely lets go of a lender's series.
 */
#include "formula/EvalValue.h"

#include "formula/FormulaValueExt.h"

EvalValue::EvalValue(const EvalValue* parent) : flags_(0) {
    if (parent == nullptr) return;
    start = parent->start;
    end = parent->end;
    lineContext = parent->lineContext;
    lineOwner = parent->lineOwner;
}

void EvalValue::Reset(const EvalValue& parent) {
    DropSeries();
    flags_ = 0;
    barIndex = 0;
    scalar = FormulaValue(kFormulaInvalid);
    start = parent.start;
    end = parent.end;
    lineContext = parent.lineContext;
    lineOwner = parent.lineOwner;
}

void EvalValue::DropSeries() {
    own_.Free();
    series_ = nullptr;
    count_ = 0;
    flags_ &= ~kBorrowed;
}

void EvalValue::SetSeries(int n, double fill) {
    if (PrepareSeries(n) != nullptr) own_.Fill(0, n, fill);
}

double* EvalValue::PrepareSeries(int n) {
    if (n <= 0) {
        DropSeries();
        return nullptr;
    }
    // An own series of the same length is reused without allocating; a borrowed one is dropped
    // first, so the lender's values are not overwritten. If allocation fails, the record is left
    // without a series.
    if (n != count_ || IsBorrowed()) {
        DropSeries();
        if (!own_.AllocateUnset(n)) return nullptr;
        series_ = &own_;
        count_ = n;
    }
    own_.ForgetValid();
    return own_.Values();
}

void EvalValue::FillLeading(int n, double value) {
    if (series_ != nullptr && n > 0 && n < count_) series_->Fill(0, n, value);
}

void EvalValue::BorrowSeries(FormulaSeries* series, int count) {
    DropSeries();
    if (series == nullptr || series->IsNull()) return;
    series_ = series;
    // Asking for 300 elements of a series of 250 gives 250. The lender must outlive the use made
    // of it here.
    count_ = count < series->Count() ? count : series->Count();
    flags_ |= kBorrowed;
}

CString EvalValue::JoinTexts() const {
    CString joined;
    if (series_ == nullptr || !series_->HasExtensions()) return joined;
    for (int i = 0; i < count_; ++i) {
        const FormulaValueExt* ext = series_->Ext(i);
        if (ext != nullptr && ext->Text() != nullptr) joined += *ext->Text();
    }
    return joined;
}
