/*
 * Points a channel's connection at another server by dropping the present handle, changing the
 * server record and then connecting again. The record is what the next attempt uses, so it must be
 * filled before that attempt starts. Channel switches connect after a wait through the channel's
 * entry, while a handed-over address connects at once.
 */
#include "comm/ChannelServerSwitch.h"

#include "comm/CSiteSettingsBase.h"
#include "comm/FixedText.h"

namespace {

// An empty source leaves the field alone, so an address with only a host keeps the record's user
// and password.
void CopyIfGiven(char* field, std::size_t width, const char* given, std::size_t givenWidth) {
    const std::string_view text = FixedTextView(given, givenWidth);
    if (!text.empty()) CopyFixedText(field, width, text);
}

}  // namespace

void ApplyChannelServer(CommDataManager& manager, WORD channel, BOOL ignoreParent, LPARAM,
                        const ServerAddress* address, WORD extraFlags) {
    CommThreadData* entry = nullptr;
    CommConnection* connection = manager.FindChannelConnection(channel, &entry);
    if (connection == nullptr) return;
    // Checked before the disconnect, so a channel waiting for its parent keeps its state.
    if (!ignoreParent && entry->WaitsForParent()) return;
    if (connection->HasHandle()) connection->Disconnect();
    ServerRecord& record = connection->Record();
    if (address != nullptr) {
        // Without an address the channel number serves as the kind of server to load. If none
        // loads, the channel stays disconnected and no attempt is scheduled.
        ApplyAddressToRecord(record, *address);
    } else if (!GetSiteSettings().LoadChannelServer(record, channel)) {
        return;
    }
    record.connectFlags |= extraFlags;
    entry->ConnectAfter(CommThreadData::kChosenServerWait);
}

void ApplyServerAddress(LPARAM, CommConnection* connection, const ServerAddress* address) {
    if (connection == nullptr || address == nullptr) return;
    if (connection->HasHandle()) connection->Disconnect();
    ServerRecord& record = connection->Record();
    CopyIfGiven(record.loginUser, sizeof record.loginUser, address->user, sizeof address->user);
    CopyIfGiven(record.loginPassword, sizeof record.loginPassword, address->password, sizeof address->password);
    CopyIfGiven(record.host, sizeof record.host, address->host, sizeof address->host);
    // Port 0 means not given and keeps the record's port.
    if (address->port != 0) record.port = address->port;
    GetSiteConfig().addressApplied = 1;
    // Set before Connect so that the mark is already in the record when the login completes.
    record.saveAfterLogin = ServerRecord::kSaveAfterLogin;
    connection->Connect();
}

void ReloadChannelServer(int channel, LPARAM, BOOL disconnectAllFirst) {
    CommDataManager& manager = GetCommDataManager();
    CommThreadData* entry = nullptr;
    CommConnection* connection = manager.FindChannelConnection(static_cast<WORD>(channel), &entry);
    // This test comes before the disconnect of all channels, so a channel that is unknown or
    // waiting for its parent leaves the others connected.
    if (connection == nullptr || entry->WaitsForParent()) return;
    if (disconnectAllFirst) manager.Reconnect(CommDataManager::kAllChannels, nullptr);
    if (connection->HasHandle()) connection->Disconnect();
    if (GetSiteSettings().LoadChannelServer(connection->Record(), channel)) {
        entry->ConnectAfter(CommThreadData::kChosenServerWait);
    }
}

void RunChannelMenuChoice(CommDataManager& manager, UINT command, LPCTSTR label) {
    if (command == CommDataManager::kDisconnectAllCommand) {
        manager.StartTimers(FALSE, CommDataManager::kEveryTimer, TRUE);
        manager.Reconnect(CommDataManager::kAllChannels, "");
        return;
    }
    // The low four bits pick the timer while Reconnect gets the low 16 bits: 0x8013 stops timer 3
    // and passes 0x8013 on.
    manager.StartTimers(FALSE, static_cast<int>(command & 0xF), FALSE);
    manager.Reconnect(static_cast<WORD>(command), label);
}
