#pragma once
// Times as the decimal numbers of the period and bar-time code: time
// numbers MMDDhhmmss and minute numbers YYMMDDhhmm, where YY counts years
// from 1990 (the bar times of minute bars).

#include <cstdint>

#include "platform/core/CTime.h"

// The time number of the local time; 0 for no time (0).
int TimeToNumber(const CTime& time);
// The minute number, modulo 2^32 (those of 2012 on pass 2^31); 0 for a
// year of 0 or less.
std::uint32_t MinuteNumber(int year, int month, int day, int hour, int minute);
// The date YYYYMMDD of a minute number. Numbers below 10^9 (the nineties)
// are read with the base year 1900, so they come out ninety years early.
int DateOfMinuteNumber(std::uint32_t number);
