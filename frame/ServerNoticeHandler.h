#pragma once
// The server notices on a child frame's answer road: a text notice
// (0x0104: its length at 16, the text from 20) shown in the please-wait
// prompt, and the account notice (0x0103: the user name at 48, the days
// left at 68), which on the site's main channel reminds the user of an
// account running out within 30 days, at most once a day (the time of
// the last reminder is the profile integer "账户到期提醒" of "LastUpdated"),
// and in every case asks the frame to re-request its page
// ("ZEL_GET_ZELMAIN" sub-command 104); the channel text notice (0x010E)
// goes on to the frame as sub-command 105 (ChannelTextNotice.h). Every
// field is read only where the received bytes hold it.

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class ChannelEventHost;
class CWnd;

// The shared prompt dialog of the information windows: made with the text
// when there is none yet (one that exists keeps its text), centred and
// shown; an entry of FrameServices.
using PromptDialogOpener = BOOL (*)(CWnd* parent, const CString& text);

// The pushed-information prompt: a fresh window for each push, made under
// the parent (null: none) by the maker of FrameServices; 0 without a
// window.
using InfoPromptMaker = HWND (*)(CWnd* parent);
HWND MakeInfoPrompt(CWnd* parent);

// Whether the channel (channelId not -1) is the site's main channel, or
// (channelId -1) loginType is the login type of the main channel; true
// when the site record cannot be read.
bool IsMainChannel(int loginType, int channelId);

class ServerNoticeHandler {
public:
    static constexpr int kAfterLoadCommand = 104;
    static constexpr int kReminderDays = 30;
    static constexpr int kReminderInterval = 86400;

    explicit ServerNoticeHandler(ChannelEventHost& host) : host_(host) {}
    ServerNoticeHandler(const ServerNoticeHandler&) = delete;
    ServerNoticeHandler& operator=(const ServerNoticeHandler&) = delete;

    // A notice the road checked: the answer type for a type it does not
    // handle, else 0.
    WORD HandleServerNotice(const PacketReader& notice);

private:
    void ShowTextNotice(const PacketReader& notice);
    void RemindAccountExpiry(const PacketReader& notice);
    // The channel text notice's record posted to the frame; false when it
    // could not be posted (the record is freed then).
    bool PostChannelText(const PacketReader& notice);
    bool ReminderDue();

    ChannelEventHost& host_;
};
