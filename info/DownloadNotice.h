#pragma once
// What "ZEL_DOWNLOADDATA_Other_MSG" hands a window (lParam): the kind of
// the delivery and the answer it delivered. The answer's size comes with
// it, so no entry is read past its end.

#include <cstddef>
#include <cstdint>

struct DownloadNotice {
    // The kind of delivered files.
    static constexpr std::int32_t kDeliveredFiles = 0x400;

    std::uint8_t head[16] = {};
    std::int32_t kind = 0;
    std::uint32_t reserved = 0;
    std::size_t answerLength = 0;
    const void* answer = nullptr;
};
static_assert(offsetof(DownloadNotice, kind) == 16 && offsetof(DownloadNotice, answer) == 32,
              "the notice's kind and answer keep their places");
