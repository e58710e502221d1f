/*
 * Turns a binary request packet into an HTTP form request and hands it to the download library.
 * ZelInfoCommand builds the address, then the form fields from the packet's type, and
 * SendInfoRequest adds the folders and the window before passing the record on. The library
 * pointer and the registration flag belong together: whoever unloads the library through
 * ReleaseInfoDownloadLib also lowers the flag.
 */
#include "frame/InfoCommandApi.h"

#include <algorithm>
#include <string>

#include "comm/CSiteSettingsBase.h"
#include "comm/InfoPacketLayout.h"
#include "comm/PacketReader.h"
#include "comm/StockCode.h"
#include "foundation/AppPath.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/CWinApp.h"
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

// The site is registered once per load of the library.
bool g_infoSiteRegistered = false;

CString FieldText(const PacketReader& packet, std::size_t offset) {
    return CString(packet.TextAt(offset, infocommandlayout::kNameSize));
}

}  // namespace

CDownloadLib* GetInfoDownloadLib() {
    CDownloadLib* lib = GetDownloadLib();
    // Without its entry point the library cannot take any record, so callers get null and must
    // test for it.
    if (lib->m_operatorA == nullptr) return nullptr;
    if (!g_infoSiteRegistered) {
        // The flag goes up whatever the call below returns, so the registration is not repeated
        // until ReleaseInfoDownloadLib.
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
    // Left raised, the flag would make the next load skip the registration.
    g_infoSiteRegistered = false;
}

CString BuildInfoUrl(const CString& path, const CString& query) {
    // Called for its side effect of registering the site; the pointer is not needed here.
    GetInfoDownloadLib();
    if (AfxGetApp() == nullptr) return kLoopbackGetInfo;
    ServerListEntry entry;
    if (GetSiteSettings().ReadServerList(kInfoSiteName, entry, -1) < 0 || entry.address.IsEmpty()) return kLoopbackInfo;
    const CString usedPath = entry.httpVirtualPath.IsEmpty() ? path : entry.httpVirtualPath;
    CString url = "http://" + entry.address + "/";
    if (usedPath.IsEmpty()) return url;
    url += usedPath;
    // The path is expected to end in "?" already: "info/Info.dll?" with the query "ZelInfoCommand"
    // gives "info/Info.dll?ZelInfoCommand&".
    if (!query.IsEmpty()) url += query + "&";
    return url;
}

std::vector<FormFieldRecord> InfoCommandFields(const BYTE* packet, int length) {
    std::vector<FormFieldRecord> fields;
    if (packet == nullptr || length < 2) return fields;
    const auto size = static_cast<std::size_t>(length);
    // The value holds the whole packet as text, so when a list yields several fields each one
    // repeats it and only the field names differ.
    const CString value = CString(kInfoCommandQuery) + EncodeStructText(packet, size).c_str();
    const PacketReader command(packet, length);
    const WORD type = command.Type();
    // Bits 8 to 11 select the group and the lowest four bits the kind: type 0x0102 gives group
    // 0x0100 and kind 2, the stock-code list. Groups are tested before kind 9, so 0x0909 yields a
    // name field, while 0x0109 reaches the formula field. Other types yield no field.
    const WORD group = type & 0x0F00;
    const WORD kind = type & 0x000F;
    if (group == 0x0900 || group == 0x0A00) {
        fields.push_back({FieldText(command, infocommandlayout::kNameAt), value});
    } else if (group == 0x0B00) {
        fields.push_back({FieldText(command, infocommandlayout::kLongNameAt), value});
    } else if (kind == 2 && group == 0x0100) {
        const auto count = command.Get<std::uint16_t>(infocommandlayout::kCodeCountAt);
        for (const StockCode& code : command.Records<StockCode>(infocommandlayout::kCodesAt, count)) {
            fields.push_back({code.GetCode(), value});
        }
    } else if (kind == 2 && group == 0x0200) {
        if (command.Holds(infocommandlayout::kStockCodeAt, sizeof(StockCode))) {
            fields.push_back({command.CodeAt(infocommandlayout::kStockCodeAt).GetCode(), value});
        }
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

// Changes the caller's record in place but leaves its command and fields alone, so these must be
// set beforehand. A null frame gives a null window handle.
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
