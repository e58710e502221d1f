/*
 * Holds a formula's series as a block of doubles plus a second block of extension pointers, which
 * exists only once an element needs one. Value blocks come from a per-thread cache or, failing
 * that, from the formula memory, and Free offers them back to the cache. The methods that write
 * values also forget what was known about their validity, so valid_ has to be set after the
 * writing. Extensions belong to their slot: copying obtains another through New, and replacing or
 * freeing deletes the old one.
 */
#include "formula/FormulaSeries.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "formula/FormulaValue.h"
#include "formula/FormulaValueExt.h"
#include "formula/FormulaValueMemory.h"

namespace {

template <class T>
T* AllocateSeriesBlock(int count) {
    void* block = FormulaValueMemory::Current().Allocate(FormulaMemoryKind::Series,
                                                         sizeof(T) * static_cast<std::size_t>(count));
    return static_cast<T*>(block);
}

// Extension blocks need this form: Free and SetExt delete whatever a slot holds, so unused slots
// must be null.
template <class T>
T* AllocateClearedSeriesBlock(int count) {
    T* elements = AllocateSeriesBlock<T>(count);
    if (elements != nullptr) std::fill_n(elements, count, T{});
    return elements;
}

void FreeSeriesBlock(void* block) {
    if (block != nullptr) FormulaValueMemory::Current().Free(FormulaMemoryKind::Series, block);
}

// Every operator of an evaluation makes a series of the bar count: large
// blocks that went back to the system would be paged in afresh each time,
// and small ones cost an allocation per operator and stock when a whole
// market is screened. A few freed ones are kept per thread for the next
// series of the same length.
class SeriesBlockCache {
public:
    static constexpr int kMinimumCount = 16;
    static constexpr std::size_t kCapacity = 16;

    ~SeriesBlockCache() {
        for (const Block& block : blocks_) FreeSeriesBlock(block.values);
    }

    // Only an exact length matches, so a block of 240 does not serve a request for 200. The last
    // entry fills the gap, as the order of the blocks does not matter.
    double* Take(int count) {
        if (count < kMinimumCount) return nullptr;
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            if (blocks_[i].count != count) continue;
            double* values = blocks_[i].values;
            blocks_[i] = blocks_.back();
            blocks_.pop_back();
            return values;
        }
        return nullptr;
    }

    // False when the block is not kept.
    bool Keep(double* values, int count) {
        // On false the block still belongs to the caller, who must free it.
        if (count < kMinimumCount || blocks_.size() >= kCapacity) return false;
        blocks_.push_back({values, count});
        return true;
    }

private:
    struct Block {
        double* values;
        int count;
    };
    std::vector<Block> blocks_;
};

// One cache per thread needs no lock; a block goes to the cache of the thread that frees the
// series.
SeriesBlockCache& ThreadSeriesBlocks() {
    thread_local SeriesBlockCache cache;
    return cache;
}

}  // namespace

// The blocks change hands without copying, and the source is left null with count 0, so freeing it
// later releases nothing.
FormulaSeries::FormulaSeries(FormulaSeries&& other) noexcept
    : values_(std::exchange(other.values_, nullptr)),
      exts_(std::exchange(other.exts_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      valid_(std::exchange(other.valid_, {})) {}

FormulaSeries& FormulaSeries::operator=(FormulaSeries&& other) noexcept {
    // Without this test Free would discard the very values to be moved.
    if (this == &other) return *this;
    Free();
    values_ = std::exchange(other.values_, nullptr);
    exts_ = std::exchange(other.exts_, nullptr);
    count_ = std::exchange(other.count_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    valid_ = std::exchange(other.valid_, {});
    return *this;
}

bool FormulaSeries::Allocate(int count) {
    if (!AllocateUnset(count)) return false;
    // A block from the cache still holds the values of its previous series.
    Fill(0, count, 0.0);
    return true;
}

// The elements are left undefined and must be written before they are read. The old content goes
// even when count is refused, and since it goes first, a series of unchanged length can get its
// own block back from the cache.
bool FormulaSeries::AllocateUnset(int count) {
    Free();
    if (count < 1 || count > kMaxCount) return false;
    values_ = ThreadSeriesBlocks().Take(count);
    if (values_ == nullptr) values_ = AllocateSeriesBlock<double>(count);
    if (values_ == nullptr) return false;
    count_ = count;
    capacity_ = count;
    return true;
}

// Grows only, keeping the existing elements; the added ones are undefined. A null series, or a
// count not above the present one, is refused.
bool FormulaSeries::Extend(int count) {
    if (IsNull() || count <= count_ || count > kMaxCount) return false;
    if (count > capacity_) {
        // Half as much again is reserved, so growing to 1000 gives room for 1500 and the next bars
        // need no new block. The sum is taken in long long because it could exceed int before the
        // limit applies.
        const int capacity = static_cast<int>(std::min<long long>(count + count / 2LL, kMaxCount));
        double* values = AllocateSeriesBlock<double>(capacity);
        if (values == nullptr) return false;
        FormulaValueExt** exts = nullptr;
        // Both new blocks are obtained before anything is replaced, so a failure leaves the series
        // as it was.
        if (exts_ != nullptr) {
            exts = AllocateClearedSeriesBlock<FormulaValueExt*>(capacity);
            if (exts == nullptr) {
                FreeSeriesBlock(values);
                return false;
            }
            // The pointers themselves move, so the old block is released without deleting the
            // extensions.
            std::copy(exts_, exts_ + count_, exts);
            FreeSeriesBlock(std::exchange(exts_, exts));
        }
        std::copy(values_, values_ + count_, values);
        FreeSeriesBlock(std::exchange(values_, values));
        capacity_ = capacity;
    }
    count_ = count;
    ForgetValid();
    return true;
}

void FormulaSeries::Free() {
    if (exts_ != nullptr) {
        for (int i = 0; i < count_; ++i) FormulaValueExt::Delete(exts_[i]);
        FreeSeriesBlock(std::exchange(exts_, nullptr));
    }
    double* values = std::exchange(values_, nullptr);
    // The block is kept under its capacity, not its count: a series of 1000 with room for 1500
    // later serves a request for 1500.
    if (values != nullptr && !ThreadSeriesBlocks().Keep(values, capacity_)) FreeSeriesBlock(values);
    count_ = 0;
    capacity_ = 0;
    ForgetValid();
}

bool FormulaSeries::CopyFrom(const FormulaSeries& other) {
    if (this == &other) return !IsNull();
    // Allocate has already dropped the old content when it fails, so copying a null series leaves
    // this one null.
    if (!Allocate(other.count_)) return false;
    std::copy(other.values_, other.values_ + count_, values_);
    // Has to follow Allocate, whose Fill forgets the validity.
    valid_ = other.valid_;
    if (other.exts_ == nullptr) return true;
    for (int i = 0; i < count_; ++i) {
        if (other.exts_[i] != nullptr) SetExt(i, FormulaValueExt::New(other.exts_[i]));
    }
    return true;
}

// Writes [first, last) without checking the range and leaves extensions in place; AssignRange does
// both.
void FormulaSeries::Fill(int first, int last, double value) {
    ForgetValid();
    std::fill(values_ + first, values_ + last, value);
}

// The slot is nulled so that Free does not delete the same extension again.
void FormulaSeries::ReleaseExt(int i) {
    if (exts_ != nullptr) FormulaValueExt::Delete(std::exchange(exts_[i], nullptr));
}

FormulaValue FormulaSeries::At(int i) const {
    FormulaValue value(values_[i]);
    if (FormulaValueExt* ext = Ext(i)) value.SetExt(FormulaValueExt::New(ext));
    return value;
}

// A value without an extension also removes the one the element had.
void FormulaSeries::Assign(int i, const FormulaValue& value) {
    ForgetValid();
    values_[i] = value.value;
    if (value.Ext() != nullptr) {
        SetExt(i, FormulaValueExt::New(value.Ext()));
    } else {
        ReleaseExt(i);
    }
}

void FormulaSeries::CopyElements(const FormulaSeries& source, int first, int last) {
    // The end is cut to the shorter series: last 500 with counts 300 and 200 copies up to 200.
    last = std::min({last, count_, source.count_});
    if (first < 0 || first >= last) return;
    ForgetValid();
    std::copy(source.values_ + first, source.values_ + last, values_ + first);
    if (source.exts_ == nullptr && exts_ == nullptr) return;
    for (int i = first; i < last; ++i) {
        FormulaValueExt* ext = source.Ext(i);
        // A null from the source clears the element's old extension, and needs no block if there
        // is none.
        SetExt(i, ext != nullptr ? FormulaValueExt::New(ext) : nullptr);
    }
}

void FormulaSeries::AssignRange(int first, int last, double value) {
    last = std::min(last, count_);
    if (first < 0 || first >= last) return;
    Fill(first, last, value);
    if (exts_ == nullptr) return;
    for (int i = first; i < last; ++i) ReleaseExt(i);
}

// The caller must keep first + count within the series, as nothing is clamped here.
void FormulaSeries::WriteValues(int first, const double* values, int count) {
    ForgetValid();
    std::copy(values, values + count, values_ + first);
    if (exts_ == nullptr) return;
    for (int i = first; i < first + count; ++i) ReleaseExt(i);
}

// Takes over ext in every case, even when no block can be had. The block spans the capacity, not
// the count, so that Extend finds null slots when it grows in place.
void FormulaSeries::SetExt(int i, FormulaValueExt* ext) {
    if (exts_ == nullptr) {
        if (ext == nullptr) return;
        exts_ = AllocateClearedSeriesBlock<FormulaValueExt*>(capacity_);
        // Without room for the extension the element keeps its double only.
        if (exts_ == nullptr) {
            FormulaValueExt::Delete(ext);
            return;
        }
    }
    FormulaValueExt::Delete(std::exchange(exts_[i], ext));
}
