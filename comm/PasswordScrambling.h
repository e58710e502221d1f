#pragma once
// The keyless scrambling of the passwords kept in "Communication.ini" and
// sent in a password change: one random non-zero byte before the text,
// each byte chained to the one before it, the result in letter-pair text,
// all of it twice. A text of n bytes becomes 4n + 6 characters.

#include "platform/base/CString.h"

CString ScramblePassword(const CString& password);
// The reverse; an empty or damaged text gives what can be read of it.
CString UnscramblePassword(const CString& scrambled);
