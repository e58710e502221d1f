#pragma once
// Offline field and ranking answers (0x0202, 0x0203) over the rows of a
// market, a user block or a list of codes (QuoteRows.h): the offline form
// of the report grids and the ranking report.

#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "disk/files/QuoteRows.h"

// Answers 0x0202 (FieldQuoteRequest): per row its code and the fields the
// masks select, every row taking 8 bytes and 4 for each set bit of either
// mask.
void AnswerFieldMaskQuotes(DWORD session, const PacketReader& request);
// Answers 0x0203 (SortedReportRequest): the rows of that slice of the
// selection sorted by the column, as quote entries; rows without a value
// for the column sort last and carry only their code.
void AnswerSortedReport(DWORD session, const PacketReader& request);

// Writes the fields the masks select, in bit order: mask 1 bits 0-11,
// 16-21 and 26 are those body values and bits 12-15, 22-25 and 27 zero
// slots; mask 2 bit 0 is the head's first value as 16 bits, bits 1-5 the
// head's values 1-5. Nothing for futures rows.
void PutQuoteFields(PacketWriter& answer, const QuoteRow& row, DWORD mask1, DWORD mask2);
