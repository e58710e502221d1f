/*
 * Looks up the offline answer provider through a function pointer that may be null.
 */
#include "comm/OfflineRequestTarget.h"

#include "comm/CommServices.h"

OfflineRequestTarget* GetOfflineRequestTarget() {
    OfflineRequestTarget* (*const find)() = GetCommServices().offlineRequestTarget;
    return find != nullptr ? find() : nullptr;
}
