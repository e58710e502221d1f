/*
 * Stores the connection settings in INI files in two forms: whole structures kept as one entry,
 * and single values under prefixed keys. For a channel, OpenSiteConfig reads the site record,
 * GetChannelServerName takes the chosen server's section name from it, ReadServerRecord loads that
 * section, and MergeServerRecord copies the result to the caller. The structure methods take an
 * optional file and fall back to the path GetIniPath remembers, while the key-based methods use
 * that path throughout. Changing one field of the site record means reading, changing and writing
 * all of it.
 */
#include "comm/CSiteSettingsBase.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "comm/FixedText.h"
#include "comm/PasswordScrambling.h"
#include "comm/ServerKinds.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/ProfileFiles.h"
#include "platform/base/LetterPairCodec.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProfileApi.h"

namespace {

constexpr char kCommunicationIni[] = "Communication.ini";
constexpr char kCommunicationDefaultIni[] = "Communication_Default.ini";
// Written before the name of every key of the key-based entries.
constexpr char kSiteKeyPrefix[] = "Socket/Http/Https";
constexpr DWORD kSiteStringSize = 4096;
constexpr int kDefaultListPort = 8001;
constexpr int kDefaultProxyPort = 1080;

CString DefaultSiteFile(LPCTSTR file) {
    CString name(file);
    // "Communication.ini" at the end of a path becomes "Communication_Default.ini". A path without
    // that text stays as it is, so the site record then lives in the named file itself.
    name.Replace(kCommunicationIni, kCommunicationDefaultIni);
    return name;
}

int ReadSiteRecord(SiteConfig& config, LPCTSTR file) {
    return ReadIniStruct(kSiteConfigSection, kSiteConfigSection, &config, sizeof config, file);
}

// The text of the field's bytes up to a zero, at most width of them; the
// older third block text runs on into the fields after it.
void MoveText(char* to, std::size_t toWidth, const SiteConfig& config, std::size_t fromOffset, std::size_t width) {
    const auto* from = reinterpret_cast<const char*>(&config) + fromOffset;
    // The width is cut at the end of the record: 128 bytes asked for from 100 bytes before the end
    // become 100.
    CopyFixedText(to, toWidth, FixedTextView(from, std::min(width, sizeof config - fromOffset)));
}

void MoveOlderBlock(SiteConfig& config) {
    // The mark is saved with the record, so a later read does not copy the older fields over newer
    // values.
    config.blockMoved = 1;
    MoveText(config.blockText1, sizeof config.blockText1, config, offsetof(SiteConfig, oldBlockText1), 64);
    MoveText(config.blockText2, sizeof config.blockText2, config, offsetof(SiteConfig, oldBlockText2), 64);
    MoveText(config.blockText3, sizeof config.blockText3, config, offsetof(SiteConfig, oldBlockText3), 128);
    config.blockValue1 = config.oldBlockValue1;
    config.blockValue2 = config.oldBlockValue2;
}

bool BeginsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsServerSection(const CString& section) {
    // The site record's section is matched without regard to case, the proxy prefix exactly. What
    // remains counts as a server, and ListServersOfType relies on this to sort out the sections.
    return !section.IsEmpty() && section.CompareNoCase(kSiteConfigSection) != 0 &&
           !BeginsWith(section.str(), kProxySectionPrefix);
}

// The type of a server is not looked up in a field: its name has to begin with the word of the
// type. A type without a word matches no record.
bool IsOfSiteType(const ServerRecord& record, int siteType) {
    if (siteType == kAnySiteType) return true;
    const LPCTSTR word = GetSiteTypeWord(siteType);
    return word != nullptr && BeginsWith(FixedTextView(record.name, sizeof record.name), word);
}

}  // namespace

int CSiteSettingsBase::ReadInt(LPCTSTR section, LPCTSTR key, int defaultValue) {
    // The profile call returns an unsigned number; the cast brings a stored -1 back from
    // 4294967295.
    return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, GetIniPath()));
}

BOOL CSiteSettingsBase::WriteInt(LPCTSTR section, LPCTSTR key, int value) {
    CString text;
    text.Format("%d", value);
    return WritePrivateProfileString(section, key, text, GetIniPath());
}

CString CSiteSettingsBase::ReadString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue) {
    // The size includes the closing zero, so a text of more than 4095 bytes comes back cut.
    char text[kSiteStringSize] = {};
    const DWORD length =
        GetPrivateProfileString(section, key, defaultValue ? defaultValue : "", text, sizeof text, GetIniPath());
    return CString(text, static_cast<int>(length));
}

BOOL CSiteSettingsBase::WriteString(LPCTSTR section, LPCTSTR key, LPCTSTR value) {
    return WritePrivateProfileString(section, key, value, GetIniPath());
}

BOOL CSiteSettingsBase::ReadBinary(LPCTSTR section, LPCTSTR key, std::vector<BYTE>& data) {
    const CString text = ReadString(section, key);
    // Cleared before the test, so FALSE leaves no bytes of an earlier read; a missing key and an
    // empty value give the same answer.
    data.clear();
    if (text.IsEmpty()) return FALSE;
    const std::string bytes = DecodeLetterPairText(text.str());
    data.assign(bytes.begin(), bytes.end());
    return TRUE;
}

BOOL CSiteSettingsBase::WriteBinary(LPCTSTR section, LPCTSTR key, const void* data, int length) {
    if (data == nullptr || length < 0) return FALSE;
    return WriteString(section, key, EncodePlainLetterPairText(data, static_cast<std::size_t>(length)).c_str());
}

CString CSiteSettingsBase::GetIniPath() {
    // Worked out once and then remembered; a later change of the application path has no effect on
    // this object.
    if (iniPath_.IsEmpty()) iniPath_ = GetAppPath(kPathSetting) + kCommunicationIni;
    return iniPath_;
}

CString CSiteSettingsBase::IniFile(LPCTSTR file) { return file != nullptr ? CString(file) : GetIniPath(); }

CString CSiteSettingsBase::KeyName(LPCTSTR name, int index) {
    CString key;
    // A negative index means a key without a number: "Name" gives "Socket/Http/Https_Name" with -1
    // and "Socket/Http/Https_Name0" with 0.
    if (index < 0) {
        key.Format("%s_%s", kSiteKeyPrefix, name);
    } else {
        key.Format("%s_%s%d", kSiteKeyPrefix, name, index);
    }
    return key;
}

int CSiteSettingsBase::OpenSiteConfig(SiteConfig& config, LPCTSTR file) {
    const CString path = IniFile(file);
    // A missing file counts as success and leaves config as the caller filled it, so its defaults
    // apply.
    if (!ProfileFileExists(path)) return 1;
    SiteConfig read;
    // The default file comes first because WriteSiteConfig writes there; the given file only
    // serves when the first holds no record. Both reads go into a local record, so a failure does
    // not touch config.
    int result = ReadSiteRecord(read, DefaultSiteFile(path));
    if (result == 0) result = ReadSiteRecord(read, path);
    if (result == 0) return 0;
    if (read.blockMoved == 0) MoveOlderBlock(read);
    BYTE mainKind = 0;
    for (const BYTE part : read.mainKindBytes) mainKind = static_cast<BYTE>(mainKind + part);
    // When no main kind is marked the first one is chosen, so callers find at least one set. A
    // single 1 in another byte is left alone.
    if (mainKind == 0) read.mainKindBytes[0] = 1;
    config = read;
    return result;
}

BOOL CSiteSettingsBase::WriteSiteConfig(const SiteConfig& config, LPCTSTR file) {
    // The record goes to the default file even when the caller names the ordinary one, matching
    // the order in which OpenSiteConfig reads. That method still needs the ordinary file to exist
    // before it looks at either.
    return WriteIniStruct(kSiteConfigSection, kSiteConfigSection, &config, sizeof config,
                          DefaultSiteFile(IniFile(file)));
}

BOOL CSiteSettingsBase::ReadServerRecord(LPCTSTR section, ServerRecord& record, int siteType, LPCTSTR file) {
    if (section == nullptr || !IsServerSection(section)) return FALSE;
    if (ReadIniStruct(section, section, &record, sizeof record, IniFile(file)) == 0) return FALSE;
    // Run-time values that were saved with the record mean nothing in this process and are
    // dropped. From here on FALSE can come back with record already overwritten, so callers must
    // not use it after a failure.
    record.ClearRunTimeSlots();
    if (siteType != kAnySiteType && (siteType < 1 || siteType > kServerKindCount)) return FALSE;
    return IsOfSiteType(record, siteType);
}

BOOL CSiteSettingsBase::WriteServerRecord(LPCTSTR section, const ServerRecord& record, LPCTSTR file) {
    // The stored form is a copy, so the caller's record keeps its run-time values.
    const ServerRecord stored = record.StoredForm();
    return WriteIniStruct(section, section, &stored, sizeof stored, IniFile(file));
}

int CSiteSettingsBase::ListServersOfType(std::vector<CString>& names, int siteType, LPCTSTR file) {
    const CString path = IniFile(file);
    std::vector<CString> sections;
    // Without a section the call lists the section names, which are then filtered by trying to
    // read each as a server of the type.
    IniReadSectionKeys(nullptr, sections, path);
    names.clear();
    ServerRecord record;
    for (const CString& section : sections) {
        if (ReadServerRecord(section, record, siteType, path)) names.push_back(section);
    }
    return static_cast<int>(names.size());
}

BOOL CSiteSettingsBase::LoadChannelServer(ServerRecord& record, int kind, SiteConfig* config, LPCTSTR file) {
    const CString path = IniFile(file);
    // Without a file the record the caller brought is good enough if it names a host and a port.
    if (!ProfileFileExists(path)) return record.host[0] != '\0' && record.port > 0;
    SiteConfig local;
    SiteConfig& site = config ? *config : local;
    if (!OpenSiteConfig(site, path)) return FALSE;
    // The server is read into a local record, so a failure leaves the caller's record alone; a
    // config passed in has been filled by then and stays so.
    ServerRecord server;
    if (!ReadServerRecord(GetChannelServerName(site, kind), server, kind, path)) return FALSE;
    return MergeServerRecord(record, &server, &site);
}

BOOL CSiteSettingsBase::SaveChannelServer(LPCTSTR name, int kind, LPCTSTR file) {
    const CString path = IniFile(file);
    SiteConfig site;
    if (!OpenSiteConfig(site, path)) return FALSE;
    // Kinds count from 1 and the array from 0. Another kind changes no name, but the record is
    // written all the same.
    if (kind >= 1 && kind <= SiteConfig::kKinds) {
        CopyFixedText(site.currentServer[kind - 1], SiteConfig::kNameWidth, name ? name : "");
    }
    return WriteSiteConfig(site, path);
}

BOOL CSiteSettingsBase::StopConnectingTo(int kind, LPCTSTR name, LPCTSTR file) {
    const CString path = IniFile(file);
    SiteConfig site;
    OpenSiteConfig(site, path);
    site.connectAutomatically = 0;
    // The name is cleared only while it is still the current one, so stopping one server does not
    // wipe out the choice of another. The comparison is exact, including case.
    if (kind >= 1 && kind <= SiteConfig::kKinds && GetChannelServerName(site, kind) == CString(name ? name : "")) {
        CopyFixedText(site.currentServer[kind - 1], SiteConfig::kNameWidth, "");
    }
    return WriteSiteConfig(site, path);
}

BOOL CSiteSettingsBase::PickNextServer(LPCTSTR current, ServerRecord& record, int kind, LPCTSTR file) {
    const CString path = IniFile(file);
    std::vector<CString> names;
    ListServersOfType(names, kind, path);
    const auto match = std::find_if(names.begin(), names.end(), [current](const CString& name) {
        return name.CompareNoCase(current ? current : "") == 0;
    });
    if (match == names.end()) return FALSE;
    // After the last server comes the first: with A, B and C, C leads to A. A lone server follows
    // itself, and a current name not in the list gives FALSE.
    const auto next = std::next(match) == names.end() ? names.begin() : std::next(match);
    return ReadServerRecord(*next, record, kind, path);
}

BOOL CSiteSettingsBase::PickRandomServer(ServerRecord& record, int kind, LPCTSTR file) {
    const CString path = IniFile(file);
    std::vector<CString> names;
    // The empty list has to be turned away here, since the remainder below would divide by zero.
    if (ListServersOfType(names, kind, path) == 0) return FALSE;
    // Seeded with the time in seconds, so two calls within the same second pick the same server
    // from the same list.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(plat::Clock::UnixTime()));
    return ReadServerRecord(names[generator() % names.size()], record, kind, path);
}

CString CSiteSettingsBase::ListSection(LPCTSTR section, int& index) {
    // Index -1 stands for the current server: the section named by Cur_Server is used and index
    // becomes 0 for the caller too. Callers must therefore call this before they build a key from
    // index; an index of 2 stays in the given section.
    if (index != -1) return CString(section);
    index = 0;
    return ReadString(section, KeyName("Cur_Server"));
}

int CSiteSettingsBase::ReadServerList(LPCTSTR section, ServerListEntry& entry, int index) {
    const CString listSection = ListSection(section, index);
    entry.name = ReadString(listSection, KeyName("Name", index));
    entry.address = ReadString(listSection, KeyName("Address", index));
    entry.port = ReadInt(listSection, KeyName("Port", index), kDefaultListPort);
    entry.httpVirtualPath = ReadString(listSection, KeyName("HttpVirtualPath", index));
    // An entry without an address counts as absent, although the other fields have been filled.
    // For index -1 the answer on success is 0, as ListSection changed it.
    return entry.address.IsEmpty() ? -1 : index;
}

int CSiteSettingsBase::ReadProxySettings(LPCTSTR section, ProxySettings& proxy) {
    if (section == nullptr) return 0;
    // With the system's proxy settings in use, none of the keys below is read.
    if (UseIEProxySettings()) return ReadIEProxySettings(proxy, kProxyEither);
    proxy.user = ReadString(section, KeyName("ProxyUser"));
    proxy.address = ReadString(section, KeyName("ProxyAddr"));
    // The port keeps 16 bits: 70000 would become 4464.
    proxy.port = static_cast<WORD>(ReadInt(section, KeyName("ProxyPort"), kDefaultProxyPort));
    proxy.type = ReadInt(section, KeyName("ProxyType"), 0);
    // Emptied first, so a proxy without a user or a stored password does not keep the one from an
    // earlier read.
    proxy.password.Empty();
    if (!proxy.user.IsEmpty()) {
        const CString scrambled = ReadString(section, KeyName("ProxyPwd"));
        if (!scrambled.IsEmpty()) proxy.password = UnscramblePassword(scrambled);
    }
    // The fields are filled even when this is 0, so the caller has to test the result before using
    // the proxy.
    return ReadInt(section, KeyName("UseProxy"), 0);
}

BOOL CSiteSettingsBase::ReadLoginSettings(LPCTSTR section, LoginSettings& login, int index) {
    const CString loginSection = ListSection(section, index);
    login.user = ReadString(loginSection, KeyName("UserID", index));
    // A missing user is no failure; the caller tells it by the empty login.user, not by the
    // result.
    if (login.user.IsEmpty()) return TRUE;
    login.password.Empty();
    // A stored password is ignored unless its saving is switched on, and login.password then stays
    // empty.
    if (ReadInt(loginSection, KeyName("SavePwd", index), 0) == 0) return TRUE;
    const CString scrambled = ReadString(loginSection, KeyName("Pwd", index));
    if (!scrambled.IsEmpty()) login.password = UnscramblePassword(scrambled);
    return TRUE;
}

BOOL MergeServerRecord(ServerRecord& destination, const ServerRecord* source, const SiteConfig* config) {
    if (source == nullptr) return FALSE;
    // Single fields are copied instead of the whole record, so what else the destination holds
    // survives. The sizes are the destination's, so the source fields must be at least as wide.
    std::memcpy(destination.name, source->name, sizeof destination.name);
    std::memcpy(destination.host, source->host, sizeof destination.host);
    destination.port = source->port;
    // User, password and flag come together from one side, so a site user is not paired with a
    // server's password.
    if (config != nullptr && config->useSiteLogin != 0) {
        std::memcpy(destination.loginUser, config->siteLoginUser, sizeof destination.loginUser);
        std::memcpy(destination.loginPassword, config->siteLoginPassword, sizeof destination.loginPassword);
        destination.loginFlag = config->siteLoginFlag;
    } else {
        std::memcpy(destination.loginUser, source->loginUser, sizeof destination.loginUser);
        std::memcpy(destination.loginPassword, source->loginPassword, sizeof destination.loginPassword);
        destination.loginFlag = source->loginFlag;
    }
    return TRUE;
}

CString GetChannelServerName(const SiteConfig& config, int kind) {
    if (kind >= 1 && kind <= SiteConfig::kKinds) {
        // The view is limited to the field's width, so a name that fills it without a closing zero
        // is read correctly.
        return CString(FixedTextView(config.currentServer[kind - 1], SiteConfig::kNameWidth));
    }
    if (kind == kServerKindTrading) return CString(FixedTextView(config.currentServer7, SiteConfig::kNameWidth));
    // ReadServerRecord refuses an empty section name, so an unknown kind ends in FALSE there.
    return CString();
}

CSiteSettingsBase& GetSiteSettings() {
    // One object for the whole program, so the INI path is worked out once for all its users.
    static CSiteSettingsBase settings;
    return settings;
}

SiteConfig& GetSiteConfig() {
    // Starts with the defaults of SiteConfig and is filled by passing it to OpenSiteConfig. The
    // language guards only its creation; threads that share it need a lock of their own.
    static SiteConfig config;
    return config;
}
