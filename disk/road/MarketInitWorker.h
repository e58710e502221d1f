#pragma once
// The worker that applies market-data initialisation answers: one thread
// for the whole process, started by the first answer queued, which takes
// the answers in order and rebuilds the market tables from their market
// blocks (MarketInit.h), saving each rebuilt table's record file (which
// keeps its quotes when it holds the same day of the same stocks) and
// stock file, numbering the sub-market commands and adding the
// cross-exchange groups. Each answer ends with a summary in the run log
// and, for the frame that queued it, the posted "ZEL_GET_ZELMAIN"
// sub-command that reloads the keyboard order on the frame's thread.
//
// An initialisation answer: the 20-byte header with the market count at
// 16 and at 18 whether the server pushed it (nonzero) or the terminal
// asked for it, then the market blocks back to back. Blocks are walked
// within the bytes received: a block that does not fit ends the answer,
// one that is rejected is stepped over.

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "platform/base/Handle.h"

// The "ZEL_GET_ZELMAIN" sub-command after each processed answer.
inline constexpr int kReloadKeyboardOrderCommand = 101;

// Copies the answer and queues it (an empty one is not). frame: the window
// to tell, or none.
void QueueInitAnswer(const PacketReader& answer, HWND frame);
