#pragma once
// One marker symbol for CChartPainter::DrawMarker: its centre, its shape
// (one bit of the shape constants), its half size and, for the text
// shape, its text.

#include "platform/base/CString.h"

struct MarkerRequest {
    static constexpr int kPlus = 1;
    static constexpr int kCross = 2;
    static constexpr int kAsterisk = 4;
    static constexpr int kSmallCircle = 8;
    static constexpr int kTriangle = 16;
    static constexpr int kDiamond = 32;
    static constexpr int kSquare = 64;
    static constexpr int kFilledCircle = 128;
    static constexpr int kFilledUpTriangle = 256;
    static constexpr int kFilledDiamond = 512;
    static constexpr int kFilledSquare = 1024;
    static constexpr int kInvertedSquare = 2048;
    static constexpr int kFilledDownTriangle = 4096;
    static constexpr int kImage = 8192;
    static constexpr int kText = 0x4000;

    int x = 0;
    int y = 0;
    int shape = 0;
    int size = 0;
    CString text;
};
