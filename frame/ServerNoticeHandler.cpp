/*
 * Acts on three kinds of server notice, showing text through the host or posting messages to its
 * frame window. HandleServerNotice picks the handler by type; the account notice also goes through
 * IsMainChannel and ReminderDue before a reminder opens. The time of the last reminder lives in
 * the application profile, so the daily limit outlasts a restart.
 */
#include "frame/ServerNoticeHandler.h"

#include <cstdint>
#include <string_view>

#include "comm/CSiteSettingsBase.h"
#include "comm/CommDataManager.h"
#include "comm/FixedText.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/ServerKinds.h"
#include "comm/SiteConfig.h"
#include "disk/road/ChannelEventHost.h"
#include "frame/ChannelTextNotice.h"
#include "frame/FrameServices.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/core/CTime.h"
#include "platform/win/MessageApi.h"

namespace {

constexpr std::size_t kNoticeLengthOffset = kWideCountAt;
constexpr std::size_t kNoticeTextOffset = kPayloadAt;
constexpr char kReminderSection[] = "LastUpdated";
constexpr char kReminderEntry[] = "账户到期提醒";

}  // namespace

HWND MakeInfoPrompt(CWnd* parent) { return GetFrameServices().makeInfoPrompt(parent); }

bool IsMainChannel(int loginType, int channelId) {
    SiteConfig config;
    if (!GetSiteSettings().OpenSiteConfig(config)) return true;
    BYTE mainKind = 0;
    // The sum is kept to one byte, so parts of 200 and 100 give 44.
    for (const BYTE part : config.mainKindBytes) mainKind = static_cast<BYTE>(mainKind + part);
    if (channelId != -1) return channelId == mainKind;
    const DWORD mainLoginType = GetLoginTypeOfKind(mainKind);
    // A login type of 0 for the main kind matches nothing, not even a loginType of 0.
    return mainLoginType != 0 && static_cast<DWORD>(loginType) == mainLoginType;
}

// A posted channel text returns 1 and a failed post 0; the other two handled types return 0.
WORD ServerNoticeHandler::HandleServerNotice(const PacketReader& notice) {
    switch (notice.Type()) {
        case kPacketTextNotice: ShowTextNotice(notice); return 0;
        case kPacketAccountNotice: RemindAccountExpiry(notice); return 0;
        case kPacketChannelTextNotice: return PostChannelText(notice) ? 1 : 0;
        default: return notice.Type();
    }
}

void ServerNoticeHandler::ShowTextNotice(const PacketReader& notice) {
    const std::int32_t length = notice.Get<std::int32_t>(kNoticeLengthOffset);
    // A length below 1 must stop here, since the cast below would make a negative one huge.
    if (length < 1 || !notice.Holds(kNoticeTextOffset, 1)) return;
    const std::string_view text = notice.TextAt(kNoticeTextOffset);
    host_.ShowWaitPrompt(CString(CutFixedText(text, static_cast<std::size_t>(length))));
}

void ServerNoticeHandler::RemindAccountExpiry(const PacketReader& notice) {
    WORD channel = 0;
    const bool known = GetCommDataManager().FindChannelByHandle(notice.Report()->connection, &channel) != nullptr;
    const std::int32_t days = notice.Get<std::int32_t>(accountnoticelayout::kDaysLeftAt);
    const bool holdsDays = notice.Holds(accountnoticelayout::kDaysLeftAt, sizeof days);
    // The value of days counts only with holdsDays. AfxGetApp is tested ahead of ReminderDue,
    // which uses the application without a check of its own.
    if (known && holdsDays && IsMainChannel(-1, channel) && days >= 1 && days <= kReminderDays && AfxGetApp() &&
        ReminderDue()) {
        CString text;
        const CString user(notice.TextAt(accountnoticelayout::kUserAt, sizeof(AccountNoticeRecord::user)));
        text.Format("%s您好,您的帐户还有 %i 天将要到期，请关注，谢谢！", user.GetString(), static_cast<int>(days));
        // Written before the dialog opens, so another notice handled meanwhile finds the reminder
        // no longer due.
        AfxGetApp()->WriteProfileInt(kReminderSection, kReminderEntry, static_cast<int>(CTime::GetCurrentTime().GetTime()));
        GetFrameServices().openPromptDialog(CWnd::FromHandle(host_.FrameWindow()), text);
    }
    // Outside the condition: the page is requested again whether or not a reminder was shown.
    PostMessage(host_.FrameWindow(), g_msgGetZelMain, SubCommand(g_msgGetZelMain, kAfterLoadCommand), 0);
}

bool ServerNoticeHandler::PostChannelText(const PacketReader& notice) {
    // A short answer leaves the rest of the record empty.
    auto* record = new ChannelTextNotice{};
    notice.Copy(0, record, sizeof *record);
    // Set after the copy, which spans the whole record and could overwrite it.
    record->connection = notice.Report()->connection;
    const WPARAM command = SubCommand(g_msgGetZelMain, kChannelTextCommand);
    // Once posted, the record belongs to the receiver of the message; it is freed here only when
    // posting fails.
    if (PostMessage(host_.FrameWindow(), g_msgGetZelMain, command, reinterpret_cast<LPARAM>(record))) return true;
    delete record;
    return false;
}

bool ServerNoticeHandler::ReminderDue() {
    const time_t last = AfxGetApp()->GetProfileInt(kReminderSection, kReminderEntry, 0);
    const time_t now = CTime::GetCurrentTime().GetTime();
    // Zero means no reminder yet. With the last one at 1000 the next is due from 87400; a clock
    // set back before the last reminder gives none.
    return last == 0 || (now >= last && now - last >= kReminderInterval);
}
