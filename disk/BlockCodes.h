#pragma once
// The stock codes of a user block file ("Block\<name>.blk": a 32-bit 888,
// then 8-byte StockCodes).

#include "foundation/GlobalBlockHolder.h"
#include "platform/base/CString.h"

// The number of codes of the block (its name trimmed), which the holder
// then keeps in file order, 8 bytes each; 0 and an empty holder when the
// file is missing, of another format or holds no code.
int LoadBlockCodes(GlobalBlockHolder& holder, const CString& name);
