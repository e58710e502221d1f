#pragma once
// The record a chart region hands its view with a mode or a request
// (CKxView::OnObjectRequest): a history day (40003), a right-hand panel's
// place and stock (40030 to 40035), a detail report. Nine words, copied
// by value; the pointers are the caller's.

#include <cstdint>

class CStockInfo;
class CWnd;

struct ChartModeParams {
    void Clear() { *this = ChartModeParams(); }

    // The request or the page type asked for.
    std::int32_t request = 0;
    // A day as YYYYMMDD.
    std::int32_t date = 0;
    // A rectangle (view client coordinates), or none.
    void* rect = nullptr;
    // The chart's cursor-bar field of the day, or none.
    std::int32_t* barOffset = nullptr;
    CStockInfo* stock = nullptr;
    void* packets = nullptr;
    void* sizes = nullptr;
    std::int32_t flag = 0;
    CWnd* window = nullptr;
};
