/*
 * Merges the configuration text of a login answer into the terminal's settings files and profile,
 * on a worker thread. StartWorkerThread holds its caller until the worker has its own copy of the
 * packet; MergeServerConfig then parses the copy, and ConfigMerge handles it section by section,
 * choosing the target by the section's name. File writes gather in a batch that is committed at
 * the end, while home page, lists and class value go out through the caller's pointers. When the
 * worker is done it sends the job back to the window, whether or not there was text to merge.
 */
#include "disk/road/ServerConfigMerge.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "comm/InfoUserRecord.h"
#include "comm/CSiteSettingsBase.h"
#include "comm/FixedText.h"
#include "comm/PacketTypes.h"
#include "comm/RequestHeader.h"
#include "comm/ServerKinds.h"
#include "comm/StockVisibility.h"
#include "disk/info/InfoFolders.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "foundation/RunLog.h"
#include "foundation/TextSplit.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/ProfileBatch.h"
#include "platform/sys/ProfileText.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"

namespace {

// The text's 32-bit length stands in the four bytes just before this offset.
constexpr std::size_t kTextOffset = kPayloadAt + sizeof(std::int32_t);
constexpr char kHomePageSection[] = "首页超文本";
constexpr char kLinkSection[] = "外部超连接设置";
constexpr char kTitleButtonSection[] = "标题按钮";
constexpr char kServerSection[] = "行情服务器地址";
constexpr char kCommentarySection[] = "实时解盘";
constexpr char kUserGroupSection[] = "用户分组";
constexpr char kRightsSection[] = "用户权限";
constexpr char kRightsKey[] = "限制查看";
constexpr char kInfoPathPrefix[] = "资讯路径-";
constexpr char kSyncAllServersKey[] = "行情-客户端所有地址和服务器同步";
// A server's name is its kind's two-character word and "-".
constexpr int kServerKeyHyphen = 4;

// The target files of one merge, all in the settings folder.
struct MergeFiles {
    CString infoTree;
    CString infoPath;
    CString commentary;
};

MergeFiles FilesFor(WORD loginType) {
    const CString folder = GetAppPath(kPathSetting);
    // Only the quotes login writes the main pair of files; other login types share the second
    // pair. The commentary file is common to them, which is why MergeCommentary puts the login
    // type into its section name.
    const bool stock = loginType == kPacketLoginQuotes;
    return {folder + (stock ? "InfoTree.ini" : "baseinfotree.ini"), folder + (stock ? "infopath.ini" : "secrettree.ini"),
            folder + "serversetting.ini"};
}

// The channel kind a server key names, 0 when it is no server key.
int ServerKindOfKey(const CString& key) {
    // Two double-byte characters fill bytes 0 to 3, so the hyphen must be at 4: "行情-1" is looked
    // up by its first four bytes, while "行情1" is no server key.
    if (key.GetLength() <= kServerKeyHyphen || key[kServerKeyHyphen] != '-') return 0;
    for (int kind = kServerKindQuotes; kind <= kServerKindForeign; ++kind) {
        if (std::strncmp(key, GetSiteTypeWord(kind), kServerKeyHyphen) == 0) return kind;
    }
    return 0;
}

// One merge: the text and what it is merged into, whose writes the
// batch holds until the whole text is merged.
class ConfigMerge {
public:
    ConfigMerge(const plat::ProfileText& text, const MergeFiles& files, plat::ProfileBatch& batch, WORD loginType,
                CString* homePage, std::vector<CString>* expressList, std::vector<CString>* groupList,
                int* classValue)
        : text_(text), files_(files), batch_(batch), loginType_(loginType), homePage_(homePage),
          expressList_(expressList), groupList_(groupList), classValue_(classValue) {}

    void Run() {
        for (const std::string& name : text_.SectionNames()) {
            std::vector<CString> keys;
            for (const std::string& key : text_.KeyNames(name)) keys.emplace_back(key);
            // The trimmed name only decides what the section is. Values are looked up under the
            // name as the text has it, because a trimmed one might not be found.
            CString section(name);
            MergeSection(section.TrimLeft(), name.c_str(), keys);
        }
    }

private:
    CString Value(LPCTSTR section, LPCTSTR key) const { return CString(text_.Value(section, key)); }

    // Writes every key with a value into the section of the file.
    void CopyKeys(LPCTSTR section, const std::vector<CString>& keys, LPCTSTR target, LPCTSTR file) const {
        for (const CString& key : keys) {
            const CString value = Value(section, key);
            // An empty value is skipped, so it does not erase what the target already has. The
            // tree and path files were emptied before the merge, so nothing old remains there.
            if (!value.IsEmpty()) IniWriteString(target, key, value, file);
        }
    }

    void MergeSection(const CString& trimmed, LPCTSTR section, const std::vector<CString>& keys) {
        // These sections are not merged; the user section is taken by the login handler straight
        // from the answer.
        if (trimmed == kTitleButtonSection || trimmed == kUserGroupSection || trimmed == kInfoUserSection) return;
        if (trimmed == kServerSection) return MergeServers(section, keys);
        if (trimmed == kCommentarySection) return MergeCommentary(section, keys);
        if (trimmed == kRightsSection) return MergeRights(section);
        if (trimmed == kLinkSection) return MergeLinks(section, keys);
        // The rest of the name becomes the target section: "资讯路径-ABC" fills section "ABC" of the
        // path file.
        if (trimmed.Left(sizeof kInfoPathPrefix - 1) == kInfoPathPrefix) {
            return CopyKeys(section, keys, trimmed.Mid(sizeof kInfoPathPrefix - 1), files_.infoPath);
        }
        // No return here: the home page is noted and its section is then copied into the tree file
        // like one without a rule of its own.
        if (trimmed == kHomePageSection) TakeHomePage(section);
        CopyKeys(section, keys, section, files_.infoTree);
    }

    void TakeHomePage(LPCTSTR section) {
        // The key has the same name as its section. An empty value leaves both the profile and the
        // caller's string as they were.
        const CString page = Value(section, kHomePageSection);
        if (page.IsEmpty()) return;
        if (const plat::AppProfile* profile = GetApplicationProfile()) {
            profile->WriteProfileString(kHomePageSection, kHomePageSection, page);
        }
        if (homePage_ != nullptr) *homePage_ = page;
    }

    void MergeLinks(LPCTSTR section, const std::vector<CString>& keys) const {
        const plat::AppProfile* profile = GetApplicationProfile();
        if (profile == nullptr) return;
        // A null key deletes the whole section, so links the server no longer sends disappear
        // before the new ones are written.
        profile->WriteProfileString(kLinkSection, nullptr, nullptr);
        for (const CString& key : keys) {
            const CString value = Value(section, key);
            if (!value.IsEmpty()) profile->WriteProfileString(kLinkSection, key, value);
        }
    }

    void MergeCommentary(LPCTSTR section, const std::vector<CString>& keys) const {
        CString target;
        // Login type 0x0102 gives "实时解盘-258". Only this section is cleared below, so the sections
        // of other login types in the same file survive.
        target.Format("%s-%d", kCommentarySection, static_cast<int>(loginType_));
        IniWriteString(target, nullptr, nullptr, files_.commentary);
        CopyKeys(section, keys, target, files_.commentary);
    }

    void MergeServers(LPCTSTR section, const std::vector<CString>& keys) {
        CSiteSettingsBase settings;
        for (const CString& key : keys) {
            // The synchronising key starts with a kind's word and hyphen itself, so it passes the
            // server key test too. With a non-empty value it asks for the client's server list to
            // be replaced, not added to.
            if (ServerKindOfKey(key) == 0 || key.CompareNoCase(kSyncAllServersKey) != 0) continue;
            if (Value(section, key).IsEmpty()) continue;
            SiteConfig site{};
            // The site configuration lives in the file about to be emptied, so it is read before
            // and written back after. Swapping these steps would lose it along with the old
            // servers.
            settings.OpenSiteConfig(site);
            batch_.Empty(settings.GetIniPath().str());
            settings.WriteSiteConfig(site);
            break;
        }
        for (const CString& key : keys) {
            const int kind = ServerKindOfKey(key);
            // The synchronising key comes through here as well; a plain value such as "1" has no
            // address with a port, so MergeServer writes nothing for it.
            if (kind != 0) MergeServer(settings, key, kind, Value(section, key));
        }
    }

    static void MergeServer(CSiteSettingsBase& settings, const CString& name, int kind, const CString& value) {
        std::vector<CString> items;
        // The value reads "host:port,selected,user,password", with the parts after the address
        // optional. "h:8001,1,u" stores host h, port 8001 and user u, and makes it the channel's
        // server since the second part is not 0; "h:8001" only stores the record.
        SplitString(value, ",", items);
        std::vector<CString> address;
        SplitString(items.front(), ":", address);
        if (address.size() < 2) return;
        ServerRecord record;
        CopyFixedText(record.name, ServerRecord::kNameWidth, name.str());
        CopyFixedText(record.host, ServerRecord::kHostWidth, address[0].str());
        record.port = static_cast<WORD>(std::atoi(address[1]));
        if (items.size() > 2) CopyFixedText(record.loginUser, ServerRecord::kLoginWidth, items[2].str());
        if (items.size() > 3) CopyFixedText(record.loginPassword, ServerRecord::kLoginWidth, items[3].str());
        // Stored under the full key, with the kind's word still in front.
        settings.WriteServerRecord(name, record);
        if (items.size() > 1 && std::atoi(items[1]) != 0) settings.SaveChannelServer(name, kind);
    }

    void MergeRights(LPCTSTR section) {
        std::vector<int> markets;
        std::vector<CString> items;
        const CString rights = Value(section, kRightsKey);
        // Items are parted by "|", name and entries by "=", entries by ";". "market=1;2|class=3"
        // restricts markets 1 and 2 and sets the class to 3.
        if (!rights.IsEmpty()) SplitString(rights, "|", items);
        for (const CString& item : items) {
            std::vector<CString> parts;
            SplitString(item, "=", parts);
            // An item without "=" or with nothing after it is skipped, so TakeRights does not run
            // for it.
            if (parts.size() < 2 || parts[1].IsEmpty()) continue;
            std::vector<CString> entries;
            SplitString(parts[1], ";", entries);
            for (CString& entry : entries) entry.Trim();
            TakeRights(parts[0], entries, markets);
        }
        // Called even when no market was found, so a rights section without markets lifts the
        // earlier restrictions. An answer without the section leaves them in place.
        ReplaceRestrictedMarkets(markets);
    }

    void TakeRights(const CString& name, const std::vector<CString>& entries, std::vector<int>& markets) {
        // The lists are appended to, so a repeated name adds its entries, while a repeated class
        // replaces the value. A name whose target pointer is null matches no branch and is
        // ignored, as is an unknown one.
        if (name.CompareNoCase("market") == 0) {
            for (const CString& entry : entries) markets.push_back(std::atoi(entry));
        } else if (name.CompareNoCase("express") == 0 && expressList_ != nullptr) {
            expressList_->insert(expressList_->end(), entries.begin(), entries.end());
        } else if (name.CompareNoCase("group") == 0 && groupList_ != nullptr) {
            groupList_->insert(groupList_->end(), entries.begin(), entries.end());
        } else if (name.CompareNoCase("class") == 0 && classValue_ != nullptr) {
            *classValue_ = std::atoi(entries.front());
        }
    }

    // These are references to the caller's objects, which must outlive the merge. The output
    // pointers below may be null when the caller does not want that result.
    const plat::ProfileText& text_;
    const MergeFiles& files_;
    // Used directly only to empty the server file.
    plat::ProfileBatch& batch_;
    WORD loginType_;
    CString* homePage_;
    std::vector<CString>* expressList_;
    std::vector<CString>* groupList_;
    int* classValue_;
};

// The text of a login answer, up to its first zero; empty when the
// packet does not hold as much as it declares.
std::string_view AnswerText(const BYTE* packet, int length) {
    if (packet == nullptr || length < static_cast<int>(kTextOffset)) return {};
    plat::ByteReader in(packet, static_cast<std::size_t>(length));
    in.Seek(kTextOffset - 4);
    const std::int32_t textLength = in.I32();
    // After the length is read the position is at the text, so Has counts the bytes from there: a
    // 30-byte packet with text from 24 can declare 6 bytes, but 7 gives an empty text.
    if (textLength <= 0 || !in.Has(static_cast<std::size_t>(textLength))) return {};
    const char* text = reinterpret_cast<const char*>(packet + kTextOffset);
    return std::string_view(text, strnlen(text, static_cast<std::size_t>(textLength)));
}

// The answer's header and text for the worker to keep.
std::string CopyAnswer(const BYTE* packet, int length) {
    const std::string_view text = AnswerText(packet, length);
    if (text.empty()) return {};
    // The header is copied unchanged, but the length is written anew because the text may have
    // ended at an earlier zero. A declared 100 bytes with a zero at 40 gives 20 + 4 + 40 = 64
    // bytes and a length of 40.
    std::string copy(reinterpret_cast<const char*>(packet), kTextOffset - 4);
    const auto textLength = static_cast<std::int32_t>(text.size());
    copy.append(reinterpret_cast<const char*>(&textLength), sizeof textLength);
    copy.append(text);
    return copy;
}

DWORD ServerConfigWorker(LPVOID parameter) {
    ServerConfigJob& job = *static_cast<ServerConfigJob*>(parameter);
    // Must come before started is set to 2, since the caller may release the packet as soon as it
    // sees the change.
    const std::string copy = CopyAnswer(job.packet, job.packetLength);
    const HWND window = job.window;
    const UINT message = job.message;
    job.started = 2;
    job.started.notify_all();
    // An answer without text is told back like any other, so that its
    // login still completes.
    if (!copy.empty()) {
        MergeServerConfig(reinterpret_cast<const BYTE*>(copy.data()), static_cast<int>(copy.size()), job.homePage,
                          job.expressList, job.groupList, job.classValue);
    }
    // Sent, not posted, so the thread stays until the frame has dealt with the results. The
    // receiver may free the job, so nothing here may use it afterwards.
    if (window) SendMessage(window, message, SubCommand(message, kServerConfigMergedCommand), reinterpret_cast<LPARAM>(&job));
    return 0;
}

}  // namespace

void StartWorkerThread(ServerConfigJob& job) {
    // Set before the thread exists, so that the worker's 2 cannot be overwritten. If creation
    // fails it stays 1, which is how StartMerge knows that the job is still its own.
    job.started = 1;
    HANDLE thread = CreateThread(nullptr, 0, ServerConfigWorker, &job, 0, nullptr);
    if (!thread) return;
    CloseHandle(thread);
    // Blocks only while the value is 1; a worker that has already copied the packet lets it return
    // at once.
    job.started.wait(1);
}

int MergeServerConfig(const BYTE* packet, int length, CString* homePage, std::vector<CString>* expressList,
                      std::vector<CString>* groupList, int* classValue) {
    // The 20-byte header is enough here, as the count is read at 16. A shorter packet or a
    // negative count returns 0; a packet without usable text returns 1 with nothing written.
    if (packet == nullptr || length < static_cast<int>(kTextOffset - 4)) return 0;
    plat::ByteReader in(packet, static_cast<std::size_t>(length));
    const WORD loginType = in.U16();
    in.Seek(16);
    if (in.I16() < 0) return 0;
    const std::string_view text = AnswerText(packet, length);
    if (text.empty()) return 1;

    if (loginType == kPacketLoginQuotes) ResetInfoProvider();
    const MergeFiles files = FilesFor(loginType);
    // A merge reaches the files whole or not at all: a process that dies
    // meanwhile leaves each file as it was or as merged.
    plat::ProfileBatch batch;
    // Both files start empty so that entries the server has dropped do not linger. The commentary
    // file is left out because it also holds the sections of other login types.
    batch.Empty(files.infoTree.str());
    batch.Empty(files.infoPath.str());
    const plat::ProfileText parsed{std::string(text)};
    ConfigMerge(parsed, files, batch, loginType, homePage, expressList, groupList, classValue).Run();
    std::string failed;
    // A failed commit is logged but does not change the result: the function still returns 1, and
    // values already given out through the pointers stay.
    if (!batch.Commit(&failed)) {
        WriteErrorLine(kLogModuleFoundation, ".\\ServerConfig", __LINE__,
                       CString(failed) + "严重错误,创建临时文件失败,无法完成初始化操作!");
    }
    // Setting the normal attribute clears others such as read-only or hidden from the file.
    SetFileAttributes(files.infoTree, FILE_ATTRIBUTE_NORMAL);
    SetFileAttributes(files.infoPath, FILE_ATTRIBUTE_NORMAL);
    return 1;
}
