#pragma once
// The program-wide request index and the tests every answer handler
// makes: a requester takes a fresh index and stamps its low byte into
// byte 2 of each request; an answer is current when its byte 2 is the
// current index, and answers of types 0x0A00-0x0AFF always are. Main
// thread only.

#include "platform/base/WinTypes.h"

// Adds n to the current request index (wrapping at 256); the new index.
BYTE NextRequestIndex(int n);
BYTE GetCurrentRequestIndex();
// Whether the answer belongs to the latest request. 0 for an answer too
// short to tell.
BOOL IsCurrentAnswer(const void* packet, int length);
// Whether the answer is of the type (0: of type 0x0A01).
BOOL IsAnswerType(const void* packet, int length, WORD type);
BOOL IsAnswerType0A06(const void* packet, int length);
// 1; answer handlers test it.
int GetAnswerSwitch();
