#pragma once
// A resizable plain buffer of bars that owns its memory: the chart
// regions, the formula data source and the local-file readers keep their
// bars in it.

#include <memory>

#include "disk/files/KLineRecord.h"

class RecordBuffer40 {
public:
    // count <= 0 frees the memory and answers 0; otherwise the buffer
    // holds count zeroed bars (the block is kept when the count does not
    // change) and answers 1. When the memory cannot be had the buffer is
    // left empty and the answer is 0.
    int SetSize(int count);
    void Free();

    KLineRecord* Data() const { return records_.get(); }
    int Count() const { return count_; }

private:
    std::unique_ptr<KLineRecord[]> records_;
    int count_ = 0;
};
