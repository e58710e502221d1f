/*
 * Filters each server answer, hands it to the offline provider for storing and gives three file
 * names their own handling. StoreReceivedAnswer tests the type, then the open provider, then the
 * name, so an answer dropped by an early test touches neither the prompt file nor the run notice.
 * g_runNoticeShown ties the notice to the news file: until a long enough notice has been stored
 * and shown, a long news answer is dropped.
 */
#include "frame/ReceivedAnswerApi.h"

#include <algorithm>
#include <optional>
#include <string>

#include "comm/InfoPacketLayout.h"
#include "comm/OfflineRequestTarget.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "disk/offline/OfflineProviderTarget.h"
#include "disk/road/ServerFileAnswers.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "frame/CommRequestApi.h"
#include "frame/FrameServices.h"
#include "platform/base/CString.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ShellApi.h"

namespace {

constexpr std::int32_t kStoreEveryTypeOption = 26209;
// Shorter answers hold no file name.
constexpr LONG kNamedAnswerLength = 421;
constexpr LONG kNoticeLength = 451;
constexpr char kNoticeFile[] = "Notice.cfg";
constexpr char kPromptFile[] = "InfoPrompt.cfg";
constexpr char kNewsFile[] = "dynnews.ini";

bool g_runNoticeShown = false;

bool IsAlwaysStored(WORD type) {
    return (type >= kPacketInfoPrivateIndex && type <= kPacketFileTransfer) || type == kPacketCommentary;
}

bool StoresEveryType() {
    const OptionItem* option = GetPublicData()->GetOptionByKey(kStoreEveryTypeOption);
    return option == nullptr || option->FirstCharMatches("1");
}

std::string_view FileNameOf(const PacketReader& answer) {
    // An empty name matches none of the special files, so a short answer is stored like an
    // ordinary one.
    if (!answer.Holds(0, kNamedAnswerLength)) return {};
    return answer.TextAt(infolayout::kAnswerPath, infolayout::kPathSize);
}

// The text before the first ";" (all of it without one).
CString PromptId(const CString& text) {
    const int split = text.Find(';');
    return split < 0 ? text : text.Left(split);
}

bool IsWebLink(const CString& address) {
    return address.Left(7).CompareNoCase("http://") == 0 || address.Left(8).CompareNoCase("https://") == 0;
}

// The prompt's text, as far as the answer holds it; nothing when its
// length does not fit the answer.
std::optional<CString> PromptTextOf(const PacketReader& answer) {
    const auto size = answer.Get<std::int32_t>(infolayout::kAnswerDataLength);
    // The sign is tested before the cast, as a negative size would turn into a huge unsigned one.
    if (!answer.Holds(infolayout::kAnswerDataLength, sizeof size) || size < 0 ||
        !answer.Holds(infolayout::kAnswerData, static_cast<std::size_t>(size))) {
        LogMalformedAnswer(answer.Type(), answer.Length());
        return std::nullopt;
    }
    return CString(answer.TextAt(infolayout::kAnswerData, static_cast<std::size_t>(size)));
}

void TakeInfoPrompt(const PacketReader& answer) {
    const std::optional<CString> text = PromptTextOf(answer);
    if (!text || PromptId(*text).IsEmpty()) return;
    const CString path = GetAppPath(kPathSetting) + kPromptFile;
    // Read before the file is replaced, or the old and new ids would be equal and no link would
    // open. A file that cannot be read counts as empty, which makes the id new.
    const CString before(plat::ReadFileContents(path.str()).value_or(std::string()));
    if (!plat::ReplaceFileContents(path.str(), text->str())) return;
    // With the text "7;address" the id is "7", so Mid starts at 2, just past the semicolon.
    const CString address = text->Mid(PromptId(*text).GetLength() + 1);
    if (PromptId(*text) != PromptId(before) && IsWebLink(address)) ShellOpenLink(address);
}

// The offline provider's registration when its session is open.
OfflineProviderTarget* OpenProvider() {
    auto* provider = dynamic_cast<OfflineProviderTarget*>(GetOfflineRequestTarget());
    return provider != nullptr && provider->Session() != 0 ? provider : nullptr;
}

}  // namespace

void StoreReceivedAnswer(const BYTE* answer, LONG length, LONG value) {
    const PacketReader packet(answer, length);
    if (!packet.Holds(0, sizeof(WORD))) return;
    if (!IsAlwaysStored(packet.Type()) && !StoresEveryType()) return;
    OfflineProviderTarget* provider = OpenProvider();
    if (provider == nullptr) return;
    const std::string_view name = FileNameOf(packet);
    if (name == kPromptFile) return TakeInfoPrompt(packet);
    const bool firstNotice = !g_runNoticeShown && length >= kNoticeLength;
    if (name == kNewsFile && firstNotice) return;
    // Stored before the notice is shown, because the shower displays the stored copy.
    provider->StoreAnswer(answer, static_cast<DWORD>(length), GetCommonTradeDate(), static_cast<DWORD>(value));
    if (name != kNoticeFile || !firstNotice) return;
    // Set before the call, so a further notice handled while this one is being shown does not show
    // again.
    g_runNoticeShown = true;
    GetFrameServices().showRunNotice();
}

void RearmRunNotice() { g_runNoticeShown = false; }
