/*
 * Wraps one communication manager for a single forwarding server. The constructor makes the
 * channels for the owner window, Connect drops them and applies the address in m_server, and the
 * destructor closes them. The state queries go through MainConnection, which looks the connection
 * up by the kind remembered in m_mainKind. The address must therefore be filled in before Connect
 * is called.
 */
#include "data/download/RelayTarget.h"

#include "comm/ChannelServerSwitch.h"
#include "comm/FixedText.h"
#include "comm/ServerKinds.h"
#include "messages/RegisteredMessages.h"

namespace {

// The connection flags of a relay target.
constexpr WORD kRelayConnectOption = 0x3000;

WORD RelayMainKind() { return static_cast<WORD>(GetMainServerKind()); }

}  // namespace

RelayTarget::RelayTarget(HWND owner) : m_mainKind(RelayMainKind()) {
    m_manager.SetStartTimersAtOnce(FALSE);
    m_manager.CreateChannels(owner, g_msgCommData, TRUE, FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, nullptr);
}

RelayTarget::~RelayTarget() { m_manager.CloseAllChannels(); }

void RelayTarget::Disconnect() { m_manager.Reconnect(CommDataManager::kAllChannels, nullptr); }

void RelayTarget::Connect() {
    Disconnect();
    // Read again before connecting, so that MainConnection looks for the same kind that is
    // connected here. A setting changed later counts from the next Connect.
    m_mainKind = RelayMainKind();
    ApplyChannelServer(m_manager, m_mainKind, TRUE, 0, &m_server, kRelayConnectOption);
}

CommConnection* RelayTarget::MainConnection() const { return m_manager.FindChannelConnection(m_mainKind); }

bool RelayTarget::IsConnected() const {
    CommConnection* connection = MainConnection();
    return connection != nullptr && connection->HasHandle() && connection->IsConnected();
}

bool RelayTarget::OwnsEvent(const CommEvent& event) const {
    const CommConnection* connection = MainConnection();
    return connection != nullptr && connection->HasHandle() && connection->OwnsEvent(&event);
}

bool RelayTarget::IsServer(const ShortServerRecord& other) const {
    // The text is compared without resolving it, so a host name and its numeric address count as
    // two servers.
    return m_server.port == other.port && ServerName() == CString(FixedTextView(other.host, sizeof other.host));
}

CString RelayTarget::ServerName() const { return CString(FixedTextView(m_server.host, sizeof m_server.host)); }
