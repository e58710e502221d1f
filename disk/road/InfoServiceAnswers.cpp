/*
 * Handles the two answers of the information service and passes their text to other windows. A
 * notice makes the frame send a service-list request carrying its own window handle as key; the
 * text answer with that key then rebuilds the pages through CheckTextAnswer and
 * BuildInfoServicePages. The stamp in the request is the one the page builder saved under
 * "LastUpdated", which ties the two steps together.
 */
#include "disk/road/InfoServiceAnswers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/FixedText.h"
#include "comm/RequestHeader.h"
#include "comm/TextPacket.h"
#include "disk/road/InfoServicePages.h"
#include "disk/road/ServerFileAnswers.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "messages/RegisteredMessages.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"

namespace infoserviceanswers {

constexpr std::size_t kTextLengthOffset = kWideCountAt;
constexpr std::size_t kTextOffset = kPayloadAt;
constexpr std::uint32_t kForwardTag = 35;
constexpr char kDownloadingText[] = "正在下载,请稍候......";

// The answer's text; nullopt (logged) when its length does not fit.
std::optional<std::string_view> TextOf(const PacketReader& answer) {
    const auto length = answer.Get<std::uint32_t>(kTextLengthOffset);
    // The length comes from the packet itself, so it is checked against the bytes received before
    // any text is taken.
    if (!answer.Holds(kTextOffset, length)) {
        LogMalformedAnswer(answer.Type(), answer.Length());
        return std::nullopt;
    }
    return answer.Bytes(kTextOffset, length);
}

void TellGradeDialog(const ChannelEventHost& host, const PacketReader& answer) {
    const HWND dialog = host.GradeDialog();
    if (dialog == HWND()) return;
    // The dialog gets the address of a local copy; that works because SendMessage returns only
    // after the dialog has handled it.
    CommEvent report = *answer.Report();
    SendMessage(dialog, g_msgCommData, 0, reinterpret_cast<LPARAM>(&report));
}

}  // namespace infoserviceanswers

void HandleInfoServiceText(ChannelEventHost& host, const PacketReader& answer) {
    namespace isa = infoserviceanswers;
    isa::TellGradeDialog(host, answer);
    const HWND frame = host.FrameWindow();
    // The dialog has heard every answer by now; only one keyed with this frame's handle goes
    // further.
    if (answer.Key() != frame.value) return;
    if (const auto text = isa::TextOf(answer)) {
        TextAnswerMap columns;
        CString error;
        if (CheckTextAnswer(columns, reinterpret_cast<const BYTE*>(text->data()), text->size(), error) == 0 &&
            BuildInfoServicePages(columns)) {
            host.ReloadInfoTrees();
        }
    }
    // Posted even when the text was malformed or built no page.
    PostMessage(frame, g_msgGetZelMain, SubCommand(g_msgGetZelMain, kInfoServiceAnsweredCommand), 0);
}

void HandleInfoServiceNotice(ChannelEventHost& host, const PacketReader& answer) {
    namespace isa = infoserviceanswers;
    ForwardInfoServiceAnswer(host.ConsultingContainer(), answer);
    isa::TellGradeDialog(host, answer);
    CommConnection* connection = GetCommDataManager().FindChannelByHandle(answer.Report()->connection);
    if (connection == nullptr) return;
    const CString user(FixedTextView(connection->Record().loginUser, sizeof connection->Record().loginUser));
    const CString page = LeftInfoPageName();
    const plat::AppProfile* profile = GetApplicationProfile();
    // "0" stands for a list never received, or for a missing profile.
    const CString stamp = profile != nullptr ? profile->GetProfileString("LastUpdated", page, "0") : CString("0");
    const CString path = GetAppPath(kPathSetting) + page;
    // The waiting text is written just where no page exists yet, so an earlier page stays readable
    // until the new list arrives.
    if (!page.IsEmpty() && !plat::PathExists(path.str())) plat::ReplaceFileContents(path.str(), isa::kDownloadingText);
    host.ReloadInfoTrees();
    const std::string request =
        SendTextRequest({user, stamp}, kServiceListTemplate, host.FrameWindow().value, kServiceListFunction);
    if (!request.empty()) connection->Send(request.data(), static_cast<LONG>(request.size()));
}

void ForwardInfoServiceAnswer(HWND container, const PacketReader& answer) {
    namespace isa = infoserviceanswers;
    if (container == HWND()) return;
    if (answer.Type() != kPacketInfoService && answer.Type() != kPacketInfoServiceNotice) return;
    const auto text = isa::TextOf(answer);
    if (!text) return;
    const auto length = static_cast<std::uint32_t>(text->size());
    std::string record;
    record.append(reinterpret_cast<const char*>(&isa::kForwardTag), sizeof isa::kForwardTag);
    // The size counts the two leading 4-byte fields and the text, not the closing zero: a 10-byte
    // text gives 18, while the buffer holds 19 bytes.
    const std::uint32_t size = length + 8;
    record.append(reinterpret_cast<const char*>(&size), sizeof size);
    record.append(*text);
    record += '\0';
    SendMessage(container, g_msgVormtek, size, reinterpret_cast<LPARAM>(record.data()));
}
