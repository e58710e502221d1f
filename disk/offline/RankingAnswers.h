#pragma once
// Offline field and ranking answers (0x0202, 0x0203) over the rows of a
// market, a user block or a list of codes (QuoteRows.h): the offline form
// of the report grids and the ranking report.

#include "comm/PacketReader.h"
#include "disk/files/QuoteRows.h"

// Answers 0x0202 (masks at offsets 20 and 24, selection from 28): per row
// its code and the fields the masks select, every row taking 8 bytes and
// 4 for each set bit of either mask.
void AnswerFieldMaskQuotes(DWORD session, const PacketReader& request);
// Answers 0x0203 (selection at 20, first row at 22, rows at 24,
// descending flag at 26, column at 28): the rows of that slice of the
// selection sorted by the column, as quote entries; rows without a value
// for the column sort last and carry only their code.
void AnswerSortedReport(DWORD session, const PacketReader& request);

// Writes the fields the masks select, in bit order: mask 1 bits 0-11,
// 16-21 and 26 are those body values and bits 12-15, 22-25 and 27 zero
// slots; mask 2 bit 0 is the head's first value as 16 bits, bits 1-5 the
// head's values 1-5. Nothing for futures rows. The bytes written.
int PackQuoteFields(BYTE* out, const QuoteRow& row, DWORD mask1, DWORD mask2);
