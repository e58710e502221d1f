#pragma once
// The key table of the chart hot keys: table key (see HotKeyRecord) to
// action id, walked in the framework's bucket order, which the hot-key file
// keeps.

#include "platform/core/BucketMap.h"
#include "platform/core/CObject.h"

class CHotKeyMap : public CObject, public plat::BucketMap<DWORD, int> {
    DECLARE_DYNAMIC(CHotKeyMap)
public:
    static constexpr UINT kHashSize = 17;

    CHotKeyMap() : BucketMap(kHashSize) {}
};
