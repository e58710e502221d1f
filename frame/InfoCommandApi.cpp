#include "frame/InfoCommandApi.h"

#include <algorithm>
#include <string>

#include "comm/CSiteSettingsBase.h"
#include "comm/RequestHeader.h"
#include "comm/StockCode.h"
#include "foundation/AppPath.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/ByteReader.h"
#include "platform/base/LetterPairCodec.h"
#include "platform/net/DownloadApi.h"
#include "shell/CDownloadLib.h"

namespace {

constexpr char kInfoSiteName[] = "资讯站点";
constexpr char kInfoScriptPath[] = "info/Info.dll?";
constexpr char kInfoCommandQuery[] = "ZelInfoCommand";
constexpr char kLoopbackGetInfo[] = "http://127.0.0.1/info/Info.dll?GetInfo&";
constexpr char kLoopbackInfo[] = "http://127.0.0.1/info/Info.dll?Info&";
constexpr char kFormulaDownloadField[] = "下载公式";
constexpr std::size_t kFieldNameWidth = 16;
constexpr std::size_t kCodeCountOffset = kPayloadAt;
constexpr std::size_t kStockCodeOffset = 16;
constexpr std::size_t kNamedFieldOffset = 16;
constexpr std::size_t kLongNamedFieldOffset = 23;

// The site is registered once per load of the library.
bool g_infoSiteRegistered = false;

std::string FieldText(const BYTE* packet, std::size_t length, std::size_t offset) {
    plat::ByteReader reader(packet, length);
    if (!reader.Seek(offset)) return {};
    return reader.FixedString(std::min(kFieldNameWidth, reader.Remaining()));
}

CString CodeText(plat::ByteReader& reader) {
    StockCode code;
    if (!reader.Bytes(&code, sizeof code)) return CString();
    return code.GetCode();
}

}  // namespace

CDownloadLib* GetInfoDownloadLib() {
    CDownloadLib* lib = GetDownloadLib();
    if (lib->m_operatorA == nullptr) return nullptr;
    if (!g_infoSiteRegistered) {
        g_infoSiteRegistered = true;
        FourTextRecord site;
        site.command = plat::kDownloadRegisterSite;
        CWinApp* app = AfxGetApp();
        site.text0 = app != nullptr && app->m_pszAppName != nullptr ? app->m_pszAppName : "";
        site.text1 = kInfoSiteName;
        lib->OperatorA(&site);
    }
    return lib;
}

void ReleaseInfoDownloadLib() {
    ReleaseDownloadLib();
    g_infoSiteRegistered = false;
}

CString BuildInfoUrl(const CString& path, const CString& query) {
    GetInfoDownloadLib();
    if (AfxGetApp() == nullptr) return kLoopbackGetInfo;
    ServerListEntry entry;
    if (GetSiteSettings().ReadServerList(kInfoSiteName, entry, -1) < 0 || entry.address.IsEmpty()) return kLoopbackInfo;
    const CString usedPath = entry.httpVirtualPath.IsEmpty() ? path : entry.httpVirtualPath;
    CString url = "http://" + entry.address + "/";
    if (usedPath.IsEmpty()) return url;
    url += usedPath;
    if (!query.IsEmpty()) url += query + "&";
    return url;
}

std::vector<FormFieldRecord> InfoCommandFields(const BYTE* packet, int length) {
    std::vector<FormFieldRecord> fields;
    if (packet == nullptr || length < 2) return fields;
    const auto size = static_cast<std::size_t>(length);
    const CString value = CString(kInfoCommandQuery) + EncodeStructText(packet, size).c_str();
    plat::ByteReader reader(packet, size);
    const std::uint16_t type = reader.U16();
    const std::uint16_t group = type & 0x0F00;
    const std::uint16_t kind = type & 0x000F;
    if (group == 0x0900 || group == 0x0A00) {
        fields.push_back({FieldText(packet, size, kNamedFieldOffset).c_str(), value});
    } else if (group == 0x0B00) {
        fields.push_back({FieldText(packet, size, kLongNamedFieldOffset).c_str(), value});
    } else if (kind == 2 && group == 0x0100) {
        reader.Seek(kCodeCountOffset);
        const std::uint16_t count = reader.U16();
        for (std::uint16_t i = 0; i < count && reader.Has(sizeof(StockCode)); ++i) fields.push_back({CodeText(reader), value});
    } else if (kind == 2 && group == 0x0200) {
        reader.Seek(kStockCodeOffset);
        if (reader.Has(sizeof(StockCode))) fields.push_back({CodeText(reader), value});
    } else if (kind == 9) {
        fields.push_back({kFormulaDownloadField, value});
    }
    return fields;
}

void ZelInfoCommand(CWnd* frame, const BYTE* packet, int length) {
    if (packet == nullptr || length < 1) return;
    FourTextListRecord request;
    request.command = plat::kDownloadFormRequest;
    const CString url = BuildInfoUrl(kInfoScriptPath, kInfoCommandQuery);
    request.fields = InfoCommandFields(packet, length);
    SendInfoRequest(frame, request, url);
}

BOOL SendInfoRequest(CWnd* frame, FourTextListRecord& request, const CString& url) {
    CDownloadLib* lib = GetInfoDownloadLib();
    if (lib == nullptr) return FALSE;
    const CString downloads = GetAppPath(kPathDownloadTemp);
    request.mode = 1;
    request.text0 = url;
    request.text1 = downloads;
    request.window = frame != nullptr ? frame->m_hWnd : HWND();
    request.mode2 = 1;
    request.text2 = GetAppFolder();
    request.text3 = downloads;
    return lib->OperatorA(&request) != 0 ? TRUE : FALSE;
}
