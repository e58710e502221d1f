#pragma once
// The configuration a quote server sends with its login answer, merged
// into the local files on a short-lived worker thread: the information
// tree files (rebuilt from scratch), the server list of
// "Communication.ini", the home page and link settings of the
// application profile, the real-time commentary settings of
// "serversetting.ini" and the user's restricted markets; the express and
// group lists and the class value of the rights go back to the caller.
//
// The login answer: the 20-byte header (answer type at 0, a negative
// count at 16 marks a message rather than a configuration), the text's
// length at 20 and the text from 24.

#include <atomic>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"

// The sub-command of the job's message by which the worker hands the job
// back.
inline constexpr int kServerConfigMergedCommand = 112;

// What the worker is handed. The starter owns it and what it points to;
// the worker writes only the results pointed to, before it sends the
// window the job's message (wParam: the message's sub-command 112, lParam:
// the job). Starters derive to keep fields of their own.
struct ServerConfigJob {
    virtual ~ServerConfigJob() = default;

    // The login answer and the bytes of it received.
    const BYTE* packet = nullptr;
    int packetLength = 0;
    CString* homePage = nullptr;
    std::vector<CString>* expressList = nullptr;
    std::vector<CString>* groupList = nullptr;
    int* classValue = nullptr;
    HWND window;
    UINT message = 0;
    // 1 while the starter waits, 2 once the worker has its own copy.
    std::atomic<int> started{0};
};

// Starts the worker on the job and returns once it has copied the packet;
// without a thread nothing is merged and the window is never told.
void StartWorkerThread(ServerConfigJob& job);

// Merges the configuration of a login answer of length bytes; 0 for no
// packet or a negative count, else 1 (also when there is nothing to merge
// or the files cannot be written). Each file gets the whole merge or
// keeps what it held.
int MergeServerConfig(const BYTE* packet, int length, CString* homePage, std::vector<CString>* expressList,
                      std::vector<CString>* groupList, int* classValue);
