#pragma once
// What the interval statistics window hands the stage ranking dialog
// (made by class name) before it runs it: the interval, YYYYMMDD.

#include <cstdint>

class StageSortInterval {
public:
    virtual ~StageSortInterval() = default;
    virtual void SetStageInterval(std::int32_t begin, std::int32_t end) = 0;
};
