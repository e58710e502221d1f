/*
 * Text packets and action texts are wrapped by their own functions and meet in one helper, which
 * sends through the active child frame and then sleeps on the calling thread; the index query
 * builds its packet first and takes the same way.
 */
#include "info/service/InfoServiceSendApi.h"

#include <string>

#include "comm/TextPacket.h"
#include "disk/info/InfoIndexRecord.h"
#include "info/service/ServiceFunctions.h"
#include "info/service/ServiceRequestApi.h"
#include "platform/sys/Clock.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

constexpr UINT kServiceSendFlags = 1;
constexpr int kServiceServerKind = 1;
constexpr DWORD kServiceRequestPauseMs = 40;

void SendServiceRequestPacket(const std::string& request) {
    // With no active frame or an empty request nothing is sent and the caller is not told, yet the
    // pause still follows.
    if (PageFrame* frame = GetActiveChildFrame(); frame != nullptr && !request.empty()) {
        frame->SendCommRequest(request.data(), static_cast<int>(request.size()), kServiceSendFlags, kServiceServerKind);
    }
    PauseAfterServiceRequest();
}

}  // namespace

void SendInfoServiceText(std::string_view packet, DWORD key) {
    // An empty packet stays unwrapped, so the helper's empty check drops it.
    SendServiceRequestPacket(packet.empty() ? std::string() : WrapInfoServiceRequest(packet, key));
}

void SendActionText(std::string_view text, DWORD key) { SendServiceRequestPacket(WrapActionRequest(text, key)); }

void SendInfoIndexQuery(const InfoIndexRecord& record, HWND requester) {
    CString date;
    date.Format("%d", static_cast<int>(record.Date()));
    const CString text = BuildIndexQuery(record.Get<LONG>(InfoIndexRecord::kIdOffset), date, record.Get<LONG>(InfoIndexRecord::kServiceOffset),
                                         record.Title());
    // The requester's handle value goes in twice, into the packet and as the wrapping key.
    SendInfoServiceText(BuildTaggedTextPacket(text.str(), kIndexSubmitFunction.number, requester.value),
                        requester.value);
}

void PauseAfterServiceRequest() { plat::Clock::Sleep(kServiceRequestPauseMs); }
