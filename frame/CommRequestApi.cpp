#include "frame/CommRequestApi.h"

#include "comm/CMarketTable.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/CommThreadData.h"
#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/OfflineRequestTarget.h"
#include "comm/ServerKinds.h"
#include "comm/ServerRecord.h"
#include "foundation/CPublicData.h"
#include "frame/ChildFrameApi.h"
#include "platform/base/CString.h"
#include "platform/sys/ThreadApi.h"
#include "shell/PageFrameApi.h"

namespace {

// The option whose text starting with "1" lets the offline provider
// answer every request type, not only information requests.
constexpr std::int32_t kOfflineWrapOptionKey = 26209;

int& MultiServerSwitchValue() {
    static int on = 1;
    return on;
}

// Keeps its last value between sends, as the offline provider reads it.
DWORD& OfflineWrapFlag() {
    static DWORD flag = 0;
    return flag;
}

// The connection the packet goes to, null when none may take it.
CommConnection* ChooseConnection(UINT flags, int kind) {
    if (GetMultiServerSwitch() == 0) kind = kServerKindQuotes;
    CommThreadData* chosen = nullptr;
    CommConnection* connection = GetCommDataManager().FindConnectedChannel(kind, &chosen);
    if ((flags & kSendExactChannel) != 0 && chosen != nullptr && chosen->Channel() != kind) return nullptr;
    return connection;
}

// What the server took: 0 when the send failed. In the manager's
// off-main-thread mode a relay window would send it; none is ever
// registered, so nothing goes to a server then. The status clock shows
// no transfer while the request is out.
LONG SendToServer(CommConnection& connection, const void* data, int length) {
    if (GetCommDataManager().IsOffMainThread()) return 0;
    UpdateTrayCommIcon(0);
    return connection.Send(data, length);
}

void HandToOfflineProvider(const void* data, int length, bool connected) {
    OfflineRequestTarget* target = GetOfflineRequestTarget();
    if (target == nullptr) return;
    if (const OptionItem* option = GetPublicData()->GetOptionByKey(kOfflineWrapOptionKey))
        OfflineWrapFlag() = option->FirstCharMatches("1") ? 1 : 0;
    if (!connected) OfflineWrapFlag() = 1;
    target->AnswerRequest(data, static_cast<DWORD>(length), OfflineWrapFlag());
}

using LoginField = char (ServerRecord::*)[ServerRecord::kLoginWidth];

// The field of the connection's server record, of channel 1's when no
// connection is given.
CString ReadLoginField(const CommConnection* connection, LoginField field) {
    if (connection == nullptr)
        connection = GetCommDataManager().FindChannelConnection(static_cast<WORD>(kServerKindQuotes));
    if (connection == nullptr) return CString();
    return CString(FixedTextView(connection->Record().*field, ServerRecord::kLoginWidth));
}

}  // namespace

int GetMultiServerSwitch() { return MultiServerSwitchValue(); }

void SetMultiServerSwitch(int on) { MultiServerSwitchValue() = on; }

void SendCommRequest(const void* data, int length, UINT flags, int kind) {
    if (!plat::IsMainThread() || !IsPageIdle()) return;
    CommConnection* connection = (flags & kSendOfflineOnly) != 0 ? nullptr : ChooseConnection(flags, kind);
    const bool connected = connection != nullptr && connection->HasHandle();
    const LONG sent = connected ? SendToServer(*connection, data, length) : 0;
    if (connected && sent != 0 && (flags & kSendAlsoOffline) == 0) return;
    HandToOfflineProvider(data, length, connected);
}

void SendRequest(const void* data, int length, UINT flags, int kind) {
    if (!IsPageIdle()) return;
    if (kind == 0) kind = GetRequestServerKind(data, length);
    if (kind == -1) return;
    SendCommRequest(data, length, flags, kind);
}

short GetCommStatus() { return static_cast<short>(GetCommDataManager().CountConnected()); }

void GetLoginUser(CString& out, const CommConnection* connection) {
    out = ReadLoginField(connection, &ServerRecord::loginUser);
}

void GetLoginPassword(CString& out, const CommConnection* connection) {
    out = ReadLoginField(connection, &ServerRecord::loginPassword);
}

std::int32_t GetCommonTradeDate() {
    const CMarketTable* shanghai = FindMarketTable(0x1100);
    const CMarketTable* shenzhen = FindMarketTable(0x1200);
    if (shanghai == nullptr || shenzhen == nullptr) return 0;
    const std::int32_t date = shanghai->marketImage.header.tradeDate;
    return date == shenzhen->marketImage.header.tradeDate ? date : 0;
}
