/*
 * Tests a single block name against the block files, collecting no list.
 */
#include "tools/blocks/BlockNameRules.h"

#include "foundation/BlockLists.h"
#include "foundation/CPublicData.h"

bool BlockFileExists(const CString& name) {
    return GetPublicData()->FillBlockList(BlockFiles, nullptr, name) == 1;
}
