/*
 * Clears the run-time fields on a copy, so the record in use keeps its own.
 */
#include "comm/ServerRecord.h"

ServerRecord ServerRecord::StoredForm() const {
    ServerRecord stored = *this;
    stored.ClearRunTimeSlots();
    return stored;
}

void ServerRecord::ClearRunTimeSlots() {
    connectionObject = 0;
    pendingData = 0;
    proxy = ProxyBlock();
}
