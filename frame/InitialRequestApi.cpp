/*
 * Builds the packets a newly logged-in channel sends to its server and sends them under one
 * request index. RequestInitialTransfer checks the connection, has BuildInitialRequests fill the
 * lists and passes them to SendRequestList or to the background requester. Builders return
 * finished packets as strings, an empty one meaning no request, and Append stamps the server kind
 * as a packet joins a list. Requests that may wait go into a second list that can be the same
 * vector as the first, so code here must not rely on two separate lists.
 */
#include "frame/InitialRequestApi.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>

#include "comm/CMarketTable.h"
#include "comm/CStockInfo.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/CommThreadData.h"
#include "comm/FixedText.h"
#include "comm/InfoPacketLayout.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/ServerFilePacket.h"
#include "comm/ServerKinds.h"
#include "comm/ValueTextIndex.h"
#include "comm/ServerRecord.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoRequestApi.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "frame/CodeListRequestApi.h"
#include "frame/CompileDataState.h"
#include "frame/FrameServices.h"
#include "frame/RequestSenderApi.h"
#include "frame/ServerNoticeHandler.h"
#include "frame/StatusIndexRequestApi.h"
#include "frame/TransferProgress.h"
#include "platform/sys/FileSystem.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "shell/NewsTickerApi.h"
#include "shell/PageFrameApi.h"

namespace {

// Profile section whose keys are the file and folder names of the requests and whose values are
// their update times.
constexpr char kLastUpdatedSection[] = "LastUpdated";
constexpr char kUnknownServer[] = "未知";
// Market tables that are never listed: block quotes, former names.
constexpr WORD kUnlistedMarkets[] = {0x1400, 0xF000};
// Sent in the market list request in modes 0 and 1; mode 2 sends 0 in its place.
constexpr WORD kMarketListMark = 0x2A09;
constexpr WORD kFileRequestCount = 33;
constexpr WORD kDataFileCount = 1;
// At once, with the code-list subscription, and to the offline provider
// too after a server took it.
constexpr UINT kInitialSendFlags = 0x1001;
// Begins with a colon because RequestInitialTransfer joins it directly to the server's name.
constexpr char kTransferLine[] = ":正在传输初始化数据...";
// The plug-in version requests (comm/ServerFilePacket.h): the value the
// transfer gives; the library's version record.
constexpr WORD kPluginRequestValue = 13;
// Serves only as a bound for the file size: of the whole record just the four bytes at offset 20
// are read.
constexpr std::size_t kLibraryVersionRecordSize = 285;  // not a packet: the library file's record
constexpr std::size_t kLibraryVersionOffset = 20;  // not a packet
// What the push-code holders are asked, and the last server kind.
constexpr WPARAM kCollectPushCodes = 7;
// Upper end of the kind loop in AppendPushCodeRequests; a stock of a higher kind would be left out
// of the push.
constexpr int kLastServerKind = 6;

// Ties a login type to the one class of markets that BuildMarketListRequest lists for it.
struct LoginMarketClass {
    DWORD loginType;
    WORD marketClass;
};
constexpr LoginMarketClass kLoginMarketClasses[] = {{kPacketLoginQuotes, kMarketClassStock},
                                                    {kPacketLoginHongKong, kMarketClassHongKong},
                                                    {kPacketLoginFutures, kMarketClassFutures},
                                                    {kPacketLoginForex, kMarketClassForex},
                                                    {kPacketLoginForeign, kMarketClassForeign}};

// The settings files the site's main channel asks for, in order.
constexpr const char* kPublishedFiles[] = {"dynnews.ini",   "Notice.cfg",    "clientversion.ini",
                                           "sjsxxn.ini",    "condition.ini", "SelectStockTree.ini"};

// The data files kept up to date, by profile name and local copy.
struct DataFile {
    WORD type;
    // Key of the update time in the profile, which need not be the name of the file on disk.
    const char* name;
    // File in the settings folder whose absence turns the time sent into 0. The ex-rights time is
    // kept under "exright.dat", while the file looked for is "default.PWR".
    const char* localName;
};
constexpr DataFile kDataFiles[] = {{kPacketSystemBlocks, "sysblock", "sysblock"},
                                   {kPacketExRightsUpdate, "exright.dat", "default.PWR"},
                                   {kPacketFinanceUpdate, "curfinance.fin", "curfinance.fin"}};

// The folders kept in step with the server, by path type, in order.
constexpr int kSyncedFolders[] = {kPathSelfBlock, kPathSetting,    kPathSelfDir,        kPathFace,
                                  kPathSplitDir,  kPathSplitRestoreDir, kPathSplitSetting, kPathExternDll};

WORD MarketClassOfLogin(DWORD loginType) {
    for (const LoginMarketClass& entry : kLoginMarketClasses) {
        if (entry.loginType == loginType) return entry.marketClass;
    }
    // Login types outside the table get class 0.
    return 0;
}

// The name's last update, 0 in mode 2 or when its local copy is gone.
std::int32_t LastUpdate(const CString& name, const CString& localPath, int mode) {
    // The file check is needed because the profile keeps its time after the local copy is deleted;
    // sending that time would tell the server that the data is still here.
    if (mode == kTransferEverything || !plat::PathExists(localPath.str())) return 0;
    return IniReadInt(kLastUpdatedSection, name, 0, GetApplicationIniName());
}

CString SettingsFile(const char* name) { return GetAppPath(kPathSetting) + name; }

// A folder's name: the last component of its path.
CString FolderName(CString path) {
    // The application paths end in a backslash, which has to go before the last component can be
    // taken: "...\Setting\" gives "Setting".
    path.TrimRight('\\');
    return InfoPathLastComponent(path);
}

// The payload is just the update time, padded to the fixed stamp size. The file is identified by
// the packet type alone, so no name is sent.
std::string BuildDataFileRequest(const DataFile& file, BYTE sequence, int mode) {
    RequestHeader header;
    header.type = file.type;
    header.requestIndex = sequence;
    header.count = kDataFileCount;
    PacketWriter out(header);
    out.Put(LastUpdate(file.name, SettingsFile(file.localName), mode));
    out.PadTo(serverfilelayout::kStampRequestSize);
    return out.Take();
}

// Takes no sequence, so the request index keeps the header's default value, and the payload stays
// without a time.
std::string BuildAccountNoticeRequest() {
    RequestHeader header;
    header.type = kPacketAccountNotice;
    PacketWriter out(header);
    out.PadTo(serverfilelayout::kStampRequestSize);
    return out.Take();
}

std::string BuildSettingsFileRequest(const CString& name, BYTE sequence) {
    int length = 0;
    // The length written back is not needed, since the returned string knows its own size.
    return BuildInfoFileRequest(GetAppPath(kPathSetting) + name, sequence, &length, TRUE, 0);
}

// Appends the request with the login type's server kind; an empty one is
// left out.
void Append(std::vector<std::string>& packets, std::string packet, DWORD loginType) {
    // Builders signal "nothing to ask" with an empty string, and stopping here also keeps
    // SetRequestServerKind from working on a packet without a header.
    if (packet.empty()) return;
    // The kind is written into the packet's own bytes, so this must come before the packet is
    // moved into the list.
    SetRequestServerKind(packet.data(), static_cast<int>(packet.size()), loginType);
    packets.push_back(std::move(packet));
}

// The settings files the site publishes, the plug-in versions, the files
// "NegativeIndex.ini" names (into the later list) and the codes to push.
void AppendSiteRequests(BYTE sequence, std::vector<std::string>& packets, std::vector<std::string>& later,
                        DWORD loginType) {
    for (const char* file : kPublishedFiles) Append(packets, BuildSettingsFileRequest(file, sequence), loginType);
    // These requests pass through Append inside the callee, so they carry the login type's kind
    // like the files above. No window is named as their key.
    AppendPluginRequests(packets, loginType, kPluginRequestValue, HWND());
    for (const ValueTextIndex::Market& market : ValueTextIndex::Markets()) {
        Append(later, BuildSettingsFileRequest(market.file, sequence), loginType);
    }
    // Without a news ticker no push codes are asked for here, not even those of the alarm list.
    // These packets bypass Append, because each is built for the server kind of its own stocks.
    if (ProgramNewsTicker() != nullptr) AppendPushCodeRequests(packets);
}

bool IsLibraryName(const CString& name) {
    // The length test refuses a file called just ".dll", which has no name before the extension.
    return name.GetLength() > 4 && name.Right(4).CompareNoCase(".dll") == 0;
}

// The external libraries: the ".dll" files of the external-library
// folder, by name.
std::vector<CString> ExternalLibraryEntries() {
    std::vector<CString> entries;
    std::error_code error;
    // With the error code a missing or unreadable folder yields an empty list instead of an
    // exception.
    for (const auto& file : std::filesystem::directory_iterator(plat::HostPath(GetAppPath(kPathExternDll).str()), error)) {
        const CString name(file.path().filename().string().c_str());
        if (file.is_regular_file(error) && IsLibraryName(name)) entries.push_back(name);
    }
    // Directory iteration has no fixed order, so the sort makes the order of the requests
    // repeatable. It compares the raw characters, which puts "B.dll" before "a.dll".
    std::sort(entries.begin(), entries.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    return entries;
}

// The codes a window wants pushed, asked with "Compile Data" 7.
void CollectPushCodes(HWND window, std::vector<const StockCode*>& codes) {
    // The window fills the vector through a raw pointer. That works because SendMessage returns
    // only after the message is handled; a posted message would find the vector gone.
    if (::IsWindow(window)) ::SendMessage(window, g_msgCompileData, kCollectPushCodes, reinterpret_cast<LPARAM>(&codes));
}

}  // namespace

std::string BuildReportInfoRequest(HWND frame, BYTE sequence) {
    int length = 0;
    // The frame's window value travels as the request's key.
    std::string packet = BuildInfoRequest(nullptr, sequence, &length, kPacketInfoIndex, "%s报表资讯路径",
                                          static_cast<DWORD>(frame.value), nullptr, "", "", "infopath.ini");
    // The item block's first words (a file request's stamp) go out zero.
    if (packet.size() < infolayout::kRequestSize) return packet;
    PacketWriter request;
    request.Bytes(packet);
    // Overwrites the block from its start up to pathEntry and leaves the path entry and all that
    // follows as built. The size check above makes sure the block exists, and a shorter packet, an
    // empty one included, is returned unchanged.
    request.Bytes(infolayout::kRequestBlockOffset, std::string(offsetof(InfoItemBlock, pathEntry), '\0'));
    return request.Take();
}

CString GetLoginServerName(DWORD loginType) {
    const CommConnection* connection = GetCommDataManager().FindConnectionByLoginType(loginType);
    if (connection == nullptr) return kUnknownServer;
    // The name is a fixed-width field, so its width is passed as the limit for reading it.
    return CString(FixedTextView(connection->Record().name, ServerRecord::kNameWidth));
}

std::vector<LocalMarketType> CollectMarketTypes() {
    std::vector<LocalMarketType> types;
    WalkMarketTables([&](const CMarketTable& table) {
        // A trade date of 0 marks a table without data; listing it would claim a market that is
        // not held here.
        const std::int32_t date = table.marketImage.header.tradeDate;
        if (date != 0 && std::find(std::begin(kUnlistedMarkets), std::end(kUnlistedMarkets), table.marketType) ==
                             std::end(kUnlistedMarkets))
            types.push_back({table.marketType, date});
        return false;
    });
    return types;
}

std::string BuildMarketListRequest(HWND frame, BYTE sequence, int mode, DWORD loginType) {
    const std::vector<LocalMarketType> local = CollectMarketTypes();
    std::vector<LocalMarketType> listed;
    if (mode != kTransferEverything) {
        const WORD marketClass = MarketClassOfLogin(loginType);
        // A channel is told only of the markets of its own class, while the full local list is
        // kept for the length below.
        std::copy_if(local.begin(), local.end(), std::back_inserter(listed),
                     [&](const LocalMarketType& market) { return MarketClassOf(market.type) == marketClass; });
    }
    RequestHeader header;
    header.type = kPacketMarketInit;
    header.requestIndex = sequence;
    header.key = static_cast<DWORD>(frame.value);
    // The length counts every local market, listed or not, and two records
    // more.
    header.count = static_cast<std::int16_t>(local.size() + 2);
    PacketWriter out(header);
    out.Put(marketlistlayout::kListedCountAt, static_cast<WORD>(listed.size()));
    out.Put(marketlistlayout::kMarkAt, mode == kTransferEverything ? WORD{0} : kMarketListMark);
    for (const LocalMarketType& market : listed) out.Put(ListedMarketRecord{market.type, 0, market.date});
    // Fills the packet up to the length that the count promises. With three local markets of which
    // one is listed, the count is 5 and the packet has 36 + 3 * 8 = 60 bytes. In mode 2 nothing is
    // listed, yet the size is the same 60 bytes.
    out.Zeros(kPayloadAt + sizeof(ListedMarketRecord) * static_cast<std::size_t>(header.count) - out.Size());
    return out.Take();
}

std::string BuildFileRequest(WORD type, BYTE sequence, const CString& name, const CString& localPath, int mode,
                             DWORD option) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = sequence;
    header.count = kFileRequestCount;
    PacketWriter out(header);
    // The order of the fields is fixed: time (4 bytes), name (256), option (4). With the 20 bytes
    // before them this makes 284.
    out.Put(LastUpdate(name, localPath, mode));
    // Cut at 256 bytes; a name that fills the field is not terminated.
    out.Text(std::string_view(name.GetString(), static_cast<std::size_t>(name.GetLength())), serverfilelayout::kNameSize);
    out.Put(option);
    return out.Take();
}

void AppendFolderRequests(BYTE sequence, std::vector<std::string>& packets, int mode, DWORD loginType) {
    for (const int pathType : kSyncedFolders) {
        const CString folder = GetAppPath(pathType);
        // The folder's path serves twice: its last component is the name asked for, and the path
        // itself tells LastUpdate whether the folder still exists. The path type goes along as the
        // option.
        Append(packets, BuildFileRequest(kPacketNamedFile, sequence, FolderName(folder), folder, mode,
                                         static_cast<DWORD>(pathType)),
               loginType);
    }
}

int BuildInitialRequests(HWND frame, BYTE sequence, int mode, DWORD loginType, std::vector<std::string>& packets,
                         std::vector<std::string>* second) {
    // Without a second vector this refers to packets itself, so the requests that may wait then
    // stand between the others in the order of the calls below.
    std::vector<std::string>& later = second != nullptr ? *second : packets;
    // Must be taken before the first Append. If both lists are one, the result counts every
    // request appended; otherwise only those put into second.
    const std::size_t before = later.size();
    // An information login skips all of this and asks only for the status tickers.
    if (loginType != kPacketLoginInfo) {
        const bool mainChannel = IsMainChannel(static_cast<int>(loginType), -1);
        Append(packets, BuildMarketListRequest(frame, sequence, mode, loginType), loginType);
        if (loginType == GetLoginTypeOfKind(kServerKindQuotes))
            Append(packets, BuildReportInfoRequest(frame, sequence), loginType);
        if (mainChannel) AppendSiteRequests(sequence, packets, later, loginType);
        Append(later, BuildAccountNoticeRequest(), loginType);
        if (mainChannel) {
            for (const DataFile& file : kDataFiles) Append(packets, BuildDataFileRequest(file, sequence, mode), loginType);
            AppendFolderRequests(sequence, packets, mode, loginType);
        }
    }
    // Outside the condition, so every login type asks for the status tickers. They are added
    // without Append and its login type.
    MakeStatusIndexRequests(later);
    return static_cast<int>(later.size() - before);
}

void RequestInitialTransfer(HWND frame, int mode, DWORD loginType) {
    // Comes before the connection check, so the page is set idle even when nothing can be sent.
    SetPageIdle(TRUE);
    CommThreadData* channel = nullptr;
    CommConnection* connection = GetCommDataManager().FindConnectedChannel(GetKindOfLoginType(loginType), &channel);
    if (connection == nullptr || !connection->IsConnected()) return;
    const bool showsProgress = channel != nullptr && channel->ShowsProgress();
    // A quiet transfer opens no window, but if one is already open, perhaps for another channel,
    // the block below still adds this channel's line to it.
    if (mode != kTransferQuiet && showsProgress) TransferProgress::Open();
    if (TransferProgress* progress = TransferProgress::Current(); progress != nullptr && showsProgress) {
        progress->MarkTransferring();
        progress->AddLine(GetLoginServerName(loginType) + kTransferLine);
    }
    // One index serves the whole transfer: each builder that takes a sequence gets its low byte,
    // and SendRequestList gets the full number.
    const int index = NextRequestIndex(0);
    // The stock channel's later requests go on the background requester's
    // own connection while it runs.
    const bool background = loginType == GetLoginTypeOfKind(kServerKindQuotes) &&
                            ::IsWindow(GetFrameServices().backgroundRequesterWindow());
    std::vector<std::string> packets;
    std::vector<std::string> later;
    // The count covers only the requests that may wait, which without the background requester
    // means the whole list. With it, the account notice is among them, so the count stays above
    // zero and the main list is still sent.
    if (BuildInitialRequests(frame, static_cast<BYTE>(index), mode, loginType, packets, background ? &later : nullptr) <= 0)
        return;
    if (background && !GetFrameServices().sendBackgroundRequests(later)) {
        // It ended meanwhile: everything takes the channel.
        std::move(later.begin(), later.end(), std::back_inserter(packets));
    }
    // When the requester took the later list, only the remaining packets go out here.
    SendRequestList(index, packets, kInitialSendFlags);
}

std::int32_t ReadLibraryVersionRecord(const CString& fileName) {
    // Names without the ".dll" ending are refused before the disk is touched.
    if (!IsLibraryName(fileName)) return 0;
    CString path;
    path.Format("%s%s", GetAppPath(kPathExternDll).GetString(), fileName.GetString());
    const std::optional<std::string> bytes = plat::ReadFileContents(path.str());
    std::int32_t offset = 0;
    // A missing file and one too short to hold the offset both count as version 0.
    if (!bytes || bytes->size() < sizeof offset) return 0;
    // Copied byte by byte, since the data has no guaranteed alignment for a 32-bit read.
    std::memcpy(&offset, bytes->data(), sizeof offset);
    // The record must lie wholly inside the file.
    const std::size_t record = sizeof offset + static_cast<std::size_t>(offset);
    // Zero and negative offsets are refused first, because a negative one turns into a huge number
    // when made unsigned. If the file starts with 1000, the record begins at 1004, the version is
    // read at 1024 and the file must have at least 1289 bytes.
    if (offset <= 0 || static_cast<std::size_t>(offset) > bytes->size() ||
        record + kLibraryVersionRecordSize > bytes->size())
        return 0;
    std::int32_t version = 0;
    std::memcpy(&version, bytes->data() + record + kLibraryVersionOffset, sizeof version);
    return version;
}

std::string BuildPluginVersionRequest(const CString& fileName, WORD value, HWND window) {
    // The empty result makes Append leave the request out.
    if (fileName.IsEmpty()) return {};
    RequestHeader header;
    header.type = kPacketExternFile;
    header.key = static_cast<DWORD>(window.value);
    header.count = serverfilelayout::kPluginPayloadSize;
    PacketWriter out(header);
    out.Put(value);
    out.Put(WORD{0});
    // A library whose version cannot be read is still asked for, with version 0.
    out.Put(ReadLibraryVersionRecord(fileName));
    // The value, the zero word and the version end at byte 28, so eight zero bytes bring the name
    // to its place at 36.
    out.Zeros(serverfilelayout::kPluginNameAt - out.Size());
    out.Text(std::string_view(fileName.GetString(), static_cast<std::size_t>(fileName.GetLength())), serverfilelayout::kNameSize);
    return out.Take();
}

void AppendPluginRequests(std::vector<std::string>& packets, DWORD loginType, WORD value, HWND window) {
    for (const CString& entry : ExternalLibraryEntries()) {
        const int colon = entry.Find(':');
        // The window is the same for all libraries and becomes the key of each request.
        Append(packets, BuildPluginVersionRequest(colon >= 0 ? entry.Left(colon) : entry, value, window), loginType);
    }
}

void AppendPushCodeRequests(std::vector<std::string>& packets) {
    // Holds addresses, not copies: the codes must stay where they are until the loop below has
    // copied them. Duplicates are not removed here.
    std::vector<const StockCode*> wanted;
    CollectPushCodes(GetCompileDataState().alarmList, wanted);
    if (CWnd* ticker = ProgramNewsTicker()) CollectPushCodes(ticker->m_hWnd, wanted);
    // The order bar's stocks while it is shown.
    const StockRecordList ordered = GetFrameServices().orderBarStocks();
    // Only the address of each stock's code is kept, so the stock records have to outlive the loop
    // over the kinds.
    for (const CStockInfo* stock : ordered) {
        if (stock != nullptr) wanted.push_back(&stock->code);
    }
    const int index = NextRequestIndex(0);
    // A request goes to one server, so the codes are split by the kind that serves their market. A
    // kind without codes gets no packet, and a code whose kind is outside 1 to 6 is not asked for.
    for (int kind = 1; kind <= kLastServerKind; ++kind) {
        StockCodeList codes;
        for (const StockCode* code : wanted) {
            if (code != nullptr && GetServerKindOfMarket(code) == kind) codes.push_back(*code);
        }
        if (codes.empty()) continue;
        // The code list asked as the ticker's push and as quotes.
        const std::string codeList = BuildCodeListRequest(codes, index, kind);
        // Both packets are copies of one code list, with the same index and codes; only the type
        // in the header is overwritten. The push request goes first.
        for (const WORD type : {kPacketTickerPush, kPacketQuotes}) {
            PacketWriter request;
            request.Bytes(codeList);
            request.Put(offsetof(RequestHeader, type), type);
            packets.push_back(request.Take());
        }
    }
}
