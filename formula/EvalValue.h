#pragma once
// The operand and result record of one evaluation step: a single value, or
// a series that the record owns or borrows from a computed variable.

#include <cstdint>

#include "formula/FormulaMarkers.h"
#include "formula/FormulaSeries.h"
#include "formula/FormulaValue.h"
#include "platform/base/CString.h"

class EvalValue {
public:
    // Errors found are posted to the compile-error list.
    static constexpr std::uint32_t kReportErrors = 0x1;
    // A statement evaluated while compiling.
    static constexpr std::uint32_t kCompiling = 0x2;
    // Only the element at barIndex is computed.
    static constexpr std::uint32_t kSingleBar = 0x4;
    // Marks the result; copied into the line's style flags.
    static constexpr std::uint32_t kResultMark = 0x100;
    // The series belongs to someone else.
    static constexpr std::uint32_t kBorrowed = 0x10000;

    explicit EvalValue(std::uint32_t flags = 0) : flags_(flags) {}
    // A record for a nested evaluation: flags 0, range fields of parent.
    explicit EvalValue(const EvalValue* parent);
    EvalValue(const EvalValue&) = delete;
    EvalValue& operator=(const EvalValue&) = delete;
    // Becomes a new record for a nested evaluation under parent: no series,
    // flags 0, the parent's range fields.
    void Reset(const EvalValue& parent);

    std::uint32_t Flags() const { return flags_; }
    void SetFlags(std::uint32_t flags) { flags_ = flags; }
    std::uint32_t TestFlags(std::uint32_t mask) const { return flags_ & mask; }
    void AddFlags(std::uint32_t flags) { flags_ |= flags; }

    // The series, or null for a single value.
    FormulaSeries* Series() const { return series_; }
    double* Data() const { return series_ != nullptr ? series_->Values() : nullptr; }
    int Count() const { return count_; }
    bool IsBorrowed() const { return series_ != nullptr && series_ != &own_; }

    // Gives the record n elements set to fill. A series of another length
    // is replaced; a borrowed series is never written: the record takes a
    // series of its own instead. n <= 0 leaves a single value.
    void SetSeries(int n, double fill);
    // As SetSeries, leaving the doubles for the caller to write; returns
    // them, or null when the record holds no series.
    double* PrepareSeries(int n);
    // Sets elements 0 to n - 1 to value when 0 < n < count.
    void FillLeading(int n, double value);
    // Uses count elements of someone else's series without copying them.
    void BorrowSeries(FormulaSeries* series, int count);
    // The texts of the elements' extensions, joined without separator.
    CString JoinTexts() const;

    // The bar to compute in single-bar evaluation.
    int barIndex = 0;
    FormulaValue scalar{kFormulaInvalid};
    // Range fields, handed on to nested evaluations.
    int start = 0;
    int end = 0;
    // The line's context word (its data source when not the current one)
    // and its owner word.
    std::uint32_t lineContext = 0;
    std::uint32_t lineOwner = 0;

private:
    void DropSeries();

    std::uint32_t flags_;
    FormulaSeries own_;
    FormulaSeries* series_ = nullptr;
    int count_ = 0;
};
