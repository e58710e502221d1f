#pragma once
// The settings of the quote sites in "Communication.ini" of the settings
// folder: server records (one section each), the site record, the server
// list, proxy and login keys, and the choice of a channel's server
// (configured, next in the list, random). Readers return 0 (or -1) and
// never show a message. Operations that take a file use the settings'
// Communication.ini when it is null.

#include <vector>

#include "comm/ServerRecord.h"
#include "comm/SiteConfig.h"
#include "foundation/ProxySettings.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// One entry of a key-based server list.
struct ServerListEntry {
    CString name;
    CString address;
    int port = 0;
    CString httpVirtualPath;
};

// A saved login of a key-based server list.
struct LoginSettings {
    CString user;
    CString password;
};

// Site types (server kinds) 1 to 7; any type for ReadServerRecord.
inline constexpr int kAnySiteType = 20;
// Sections that hold no server.
inline constexpr char kSiteConfigSection[] = "站点公共信息";
inline constexpr char kProxySectionPrefix[] = "代理";
// The section of the site's proxy and browser-proxy switch.
inline constexpr char kQuoteSiteSection[] = "行情站点信息";

class CSiteSettingsBase {
public:
    CSiteSettingsBase() = default;
    CSiteSettingsBase(const CSiteSettingsBase&) = delete;
    CSiteSettingsBase& operator=(const CSiteSettingsBase&) = delete;
    virtual ~CSiteSettingsBase() = default;

    virtual int ReadInt(LPCTSTR section, LPCTSTR key, int defaultValue);
    virtual BOOL WriteInt(LPCTSTR section, LPCTSTR key, int value);
    // At most 4095 characters.
    virtual CString ReadString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue = "");
    virtual BOOL WriteString(LPCTSTR section, LPCTSTR key, LPCTSTR value);
    // The bytes of a letter-pair value; FALSE for an empty value.
    virtual BOOL ReadBinary(LPCTSTR section, LPCTSTR key, std::vector<BYTE>& data);
    // Writes the plain letter-pair form ('A' + low half, 'A' + high half).
    virtual BOOL WriteBinary(LPCTSTR section, LPCTSTR key, const void* data, int length);
    // The settings folder's "Communication.ini".
    virtual CString GetIniPath();

    // The site record from "Communication_Default.ini" beside the file, or
    // from the file itself; 1 without touching the record when the file
    // does not exist, else the characters read, 0 (record unchanged) when
    // neither holds it. The older block is moved to its new place and a
    // main kind of 0 reads as 1.
    int OpenSiteConfig(SiteConfig& config, LPCTSTR file = nullptr);
    // Writes the record into "Communication_Default.ini" beside the file.
    BOOL WriteSiteConfig(const SiteConfig& config, LPCTSTR file = nullptr);

    // TRUE when the section is a server of the site type (kAnySiteType:
    // of any type); the record's object ids and proxy come back cleared.
    BOOL ReadServerRecord(LPCTSTR section, ServerRecord& record, int siteType, LPCTSTR file = nullptr);
    // Writes the record's stored form under the section's name.
    BOOL WriteServerRecord(LPCTSTR section, const ServerRecord& record, LPCTSTR file = nullptr);
    // The servers of the type in the order of their sections; their count.
    int ListServersOfType(std::vector<CString>& names, int siteType, LPCTSTR file = nullptr);

    // Merges the kind's current server into the record, opening the site
    // record into config when given. Without the file: TRUE when the
    // record already names a host and a port.
    BOOL LoadChannelServer(ServerRecord& record, int kind, SiteConfig* config = nullptr, LPCTSTR file = nullptr);
    // Makes the server the current one of kinds 1 to 6 in the site record.
    BOOL SaveChannelServer(LPCTSTR name, int kind, LPCTSTR file = nullptr);
    // The channels no longer connect at start, and the kind (1 to 6) has
    // no current server when it was the named one.
    BOOL StopConnectingTo(int kind, LPCTSTR name, LPCTSTR file = nullptr);
    // The server after the current one in the kind's list (the first after
    // the last); FALSE when the current one is not listed.
    BOOL PickNextServer(LPCTSTR current, ServerRecord& record, int kind, LPCTSTR file = nullptr);
    // A server of the kind chosen at random; FALSE when there is none.
    BOOL PickRandomServer(ServerRecord& record, int kind, LPCTSTR file = nullptr);

    // With index -1 the entry of the section named by the section's
    // "_Cur_Server" key. The index; -1 when the entry has no address.
    int ReadServerList(LPCTSTR section, ServerListEntry& entry, int index);
    // The "_UseProxy" value, the proxy filled (from the browser's settings
    // when the site asks for them); 0 without a section.
    int ReadProxySettings(LPCTSTR section, ProxySettings& proxy);
    // The saved user and, when it was saved, password; always TRUE.
    BOOL ReadLoginSettings(LPCTSTR section, LoginSettings& login, int index);

private:
    CString IniFile(LPCTSTR file);
    // The prefixed key name: "Socket/Http/Https" + "_" + name (+ index).
    static CString KeyName(LPCTSTR name, int index = -1);
    // The section of a server list entry: with index -1 the one that the
    // section's "_Cur_Server" names, index becoming 0.
    CString ListSection(LPCTSTR section, int& index);

    CString iniPath_;
};

// Copies name, host and port of the source, and the login of the site
// when config asks for it, else of the source; FALSE without a source.
BOOL MergeServerRecord(ServerRecord& destination, const ServerRecord* source, const SiteConfig* config);
// The current server name of kinds 1 to 7 in the record, else "".
CString GetChannelServerName(const SiteConfig& config, int kind);

// The program's settings object and site record (the one the channel
// timers read).
CSiteSettingsBase& GetSiteSettings();
SiteConfig& GetSiteConfig();
