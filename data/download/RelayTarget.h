#pragma once
// One quote server the relay forwards the download answers to: the
// password sent with them, a communication manager of its own whose
// reports go to the relay window, and the server's address (with, for a
// server taken from a server list file, that file's whole record).

#include <cstdint>
#include <optional>

#include "comm/CommDataManager.h"
#include "comm/ServerRecord.h"
#include "data/common/ShortServerRecord.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"

class RelayTarget {
public:
    // The manager's channels are made for the window, not connected.
    explicit RelayTarget(HWND owner);
    ~RelayTarget();
    RelayTarget(const RelayTarget&) = delete;
    RelayTarget& operator=(const RelayTarget&) = delete;

    // Drops every channel.
    void Disconnect();
    // Drops the channels and connects the main kind's to the server.
    void Connect();
    // The connection of the main kind as it was when the target was made
    // or last connected (the settings are not read for every answer);
    // null when there is none.
    CommConnection* MainConnection() const;
    bool IsConnected() const;
    // The event reports on this target's main connection.
    bool OwnsEvent(const CommEvent& event) const;
    // Same port and same server name, compared as text.
    bool IsServer(const ShortServerRecord& other) const;
    CString ServerName() const;

    CommDataManager& Manager() { return m_manager; }

    std::int32_t m_password = 0;
    ShortServerRecord m_server;
    std::optional<ServerRecord> m_fileRecord;

private:
    CommDataManager m_manager;
    WORD m_mainKind;
};
