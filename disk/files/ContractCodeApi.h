#pragma once
// Helpers for the codes of dated futures contracts (product letters, then
// year and month digits). Letters are ASCII letters; bytes from 0x80 up
// and zero bytes are not.

#include "comm/StockCode.h"

// An ASCII letter, whatever the locale.
bool IsCodeLetter(char c);
// How many of the six code characters are not letters.
int CountCodeNonLetters(const StockCode& code);
// The code without its year digits: out keeps, in order, every character
// of the code text (up to six) at a position below keep, at one of the
// last two positions, or that is not a decimal digit; the rest of out is
// zero. False, out untouched, for a code text shorter than 2 characters.
bool StripContractYear(const StockCode& in, StockCode& out, int keep);
