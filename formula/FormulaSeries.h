#pragma once
// A series of formula values: the doubles in one contiguous block, so that
// whole-series loops stay tight, and the extensions of the few elements
// that have one in a parallel block created on first use. Both blocks come
// from the formula value memory. The series owns its extensions.
//
// A writer that knows which elements have a value notes the span of them,
// so that readers skip looking for elements without one.

class FormulaValue;
class FormulaValueExt;

class FormulaSeries {
public:
    // Elements [first, last) that all have a value (none when empty).
    struct ValidSpan {
        int first = 0;
        int last = 0;
        // Whether every element of [from, to) lies in the span.
        bool Covers(int from, int to) const { return from >= to || (from >= first && to <= last); }
    };

    // Larger series are refused like an exhausted memory.
    static constexpr int kMaxCount = 1 << 27;

    FormulaSeries() = default;
    FormulaSeries(FormulaSeries&& other) noexcept;
    FormulaSeries& operator=(FormulaSeries&& other) noexcept;
    FormulaSeries(const FormulaSeries&) = delete;
    FormulaSeries& operator=(const FormulaSeries&) = delete;
    ~FormulaSeries() { Free(); }

    // Replaces the elements by count elements of 0.0 without extension;
    // false, leaving the series null, when count < 1 or memory is short.
    bool Allocate(int count);
    // As Allocate, leaving the doubles for the caller to write, so that a
    // computed series is written once.
    bool AllocateUnset(int count);
    // Grows the series to count elements, keeping the elements it has and
    // leaving the new doubles for the caller to write; false, the series
    // unchanged, when count is not larger or memory is short. Room for
    // half as many again is kept, so that a series grown one element at a
    // time is seldom copied.
    bool Extend(int count);
    // Releases every extension, then the elements.
    void Free();
    // Replaces the elements by deep copies of other's; false when the
    // allocation fails (the series is then null).
    bool CopyFrom(const FormulaSeries& other);

    bool IsNull() const { return values_ == nullptr; }
    int Count() const { return count_; }
    double* Values() { return values_; }
    const double* Values() const { return values_; }
    double& operator[](int i) { return values_[i]; }
    double operator[](int i) const { return values_[i]; }
    // Sets the doubles of elements [first, last) to value.
    void Fill(int first, int last, double value);

    // The extension of element i, or null.
    FormulaValueExt* Ext(int i) const { return exts_ != nullptr ? exts_[i] : nullptr; }
    bool HasExtensions() const { return exts_ != nullptr; }
    // Frees the extension of element i.
    void ReleaseExt(int i);
    // Element i as a value (its extension cloned).
    FormulaValue At(int i) const;
    // Element i := value (its extension cloned).
    void Assign(int i, const FormulaValue& value);
    // Elements 0 to count - 1 := those of source (extensions cloned),
    // within both series.
    void CopyElements(const FormulaSeries& source, int count) { CopyElements(source, 0, count); }
    // Elements [first, last) := those of source, within both series.
    void CopyElements(const FormulaSeries& source, int first, int last);
    // Elements [first, last) := value without extension, within the series.
    void AssignRange(int first, int last, double value);
    // Elements [first, first + count) := values without extension; the
    // range lies within the series.
    void WriteValues(int first, const double* values, int count);

    // The span of elements known to have a value, as the writer of all of
    // them noted it. Every member that writes elements forgets it; a writer
    // through Values() notes it afresh (or forgets it) when done.
    const ValidSpan& Valid() const { return valid_; }
    void NoteValid(int first, int last) { valid_ = {first, last}; }
    void ForgetValid() { valid_ = {}; }

private:
    void SetExt(int i, FormulaValueExt* ext);

    double* values_ = nullptr;
    FormulaValueExt** exts_ = nullptr;
    int count_ = 0;
    // The elements the blocks hold room for.
    int capacity_ = 0;
    ValidSpan valid_;
};
