#pragma once
// Offline answers whose data is a whole local file or a part of one: a
// stock's finance records, the mass-data records of chosen markets and a
// market's "81" file (a stored ranking answer).

#include "comm/PacketReader.h"

// 0x0802: the records of the finance file of the stock in the private key
// (offset 8), their 16-bit count at offset 16, the records from 20.
// Nothing without a whole record.
void AnswerFinanceFile(DWORD session, const PacketReader& request);
// 0x0901 (a 128-byte block at 24, a 32-bit count of 16-bit market types
// at 152, the types from 156): the mass-data records of the markets in
// order, after the block (offset 16) and the record count (144). Nothing
// without records; a type list longer than the request is logged.
void AnswerMassData(DWORD session, const PacketReader& request);
// 0x0205 (market type at 20, rows >= 1 at 22, a category mask at 24, the
// file number at 26): the market's "81" file with its first 16 bytes
// replaced by the request's header; without the file, the ranking worked
// out from the market's quotes (CompositeRanking.h). A file that is empty,
// not 24 + 16 x n bytes long or cannot be read is logged and not answered.
void AnswerFrom81File(DWORD session, const PacketReader& request);

// The "81" file of a market type and number.
CString Get81FilePath(WORD marketType, int number);
