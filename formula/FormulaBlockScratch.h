#pragma once
// The working memory of this thread's block-wise runs, kept from run to
// run. A run never starts inside another on one thread (names and
// arguments are evaluated before a run takes it), but one that did would
// get its own.

#include <cstddef>
#include <vector>

class FormulaBlockScratch {
public:
    explicit FormulaBlockScratch(std::size_t size) : shared_(!Taken()) {
        std::vector<double>& memory = shared_ ? Shared() : own_;
        if (memory.size() < size) memory.resize(size);
        data_ = memory.data();
        if (shared_) Taken() = true;
    }
    ~FormulaBlockScratch() {
        if (shared_) Taken() = false;
    }
    FormulaBlockScratch(const FormulaBlockScratch&) = delete;
    FormulaBlockScratch& operator=(const FormulaBlockScratch&) = delete;

    double* Data() const { return data_; }

private:
    static std::vector<double>& Shared() {
        thread_local std::vector<double> memory;
        return memory;
    }
    static bool& Taken() {
        thread_local bool taken = false;
        return taken;
    }

    bool shared_;
    std::vector<double> own_;
    double* data_ = nullptr;
};
