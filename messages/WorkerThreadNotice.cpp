/*
 * Posts without waiting for the worker, so what the record refers to must stay valid until the
 * worker has read it.
 */
#include "messages/WorkerThreadNotice.h"

#include "messages/RegisteredMessages.h"
#include "platform/win/MessageApi.h"

BOOL PostZelMainToThread(DWORD threadId, LPARAM record) {
    return PostThreadMessage(threadId, g_msgGetZelMain, g_msgGetZelMain, record);
}

BOOL PostZelMainClosing(DWORD threadId) { return PostThreadMessage(threadId, g_msgGetZelMain, 0, 0); }
