#pragma once
// Which side of the book a trade took, as the quote's outer and inner
// volumes (外盘, 内盘) count it and every table that splits trades tells
// it: the side nearer the trade's price takes the whole volume, and a
// trade midway (inside the spread, or before the book opens) goes half to
// each, the odd unit to the ask, so the two sides sum to the volume.

#include <cstdint>

// The inner share (sold at the bid) of a trade's volume; the rest is outer.
std::int64_t InnerShareOf(std::int32_t price, std::int32_t bid, std::int32_t ask, std::int64_t volume);
