#pragma once
// Ranking keys of quote rows by report column (the string-table id of the
// column's caption) and the sort of a row index by those keys.

#include <cstdint>
#include <vector>

#include "disk/files/QuoteRows.h"

// One key per row. Columns read straight from the body (open, price,
// bids...) give the body value; derived columns (change, change %,
// volume ratio, average price, amplitude, order ratio and difference,
// turnover, P/E) are worked out, and a row that lacks an input gets
// invalid. False for a column without a key rule.
bool ComputeSortKeys(int column, const std::vector<QuoteRow>& rows, std::vector<std::int32_t>& keys,
                     std::int32_t invalid);

// Sort index[first..last] with its keys (moved along), smallest or largest
// key first. Quicksort on the last element of each range.
void SortIndexAscending(int first, int last, std::int16_t* index, std::int32_t* keys);
void SortIndexDescending(int first, int last, std::int16_t* index, std::int32_t* keys);
