#include "disk/info/InfoRequestApi.h"

#include <cstring>
#include <string_view>

#include "comm/FixedText.h"
#include "comm/PacketTypes.h"
#include "comm/ServerKinds.h"
#include "disk/info/InfoFolders.h"
#include "comm/InfoPacketLayout.h"
#include "disk/info/InfoPathApi.h"
#include "foundation/DownloadStamps.h"

namespace inforequests {

constexpr SHORT kInfoRequestCount = 50;
constexpr SHORT kFileRequestCount = 51;
// The provider of real-time commentary, whose records name their server.
constexpr char kCommentaryProvider[] = "实时解盘";

template <class T>
void PutAt(std::string& packet, std::size_t offset, T value) {
    std::memcpy(packet.data() + offset, &value, sizeof value);
}

void PutText(std::string& packet, std::size_t offset, std::size_t width, const CString& text) {
    CopyFixedText(packet.data() + offset, width, std::string_view(text.GetString(), text.GetLength()));
}

void PutBlockText(std::string& packet, std::size_t blockOffset, std::size_t width, const CString& text) {
    PutText(packet, infolayout::kRequestBlockOffset + blockOffset, width, text);
}

std::string StartRequest(std::size_t size, WORD type, BYTE sequence, SHORT count) {
    std::string packet(size, '\0');
    PutAt(packet, 0, type);
    PutAt(packet, infolayout::kSequenceOffset, sequence);
    PutAt(packet, infolayout::kCountOffset, count);
    return packet;
}

bool IsInfoServerFile(const CString& pathFile) {
    return pathFile.CompareNoCase("secrettree.ini") == 0 || pathFile.CompareNoCase("baseinfotree.ini") == 0;
}

void PutPathEntry(std::string& packet, const StockCode* code, const InfoPathFields& item) {
    if (code != nullptr) PutAt(packet, infolayout::kCodeOffset, *code);
    PutBlockText(packet, infolayout::kBlockPathEntry, infolayout::kPathEntrySize, JoinInfoPath(item));
}

// The path of an index list; the item's folder, where its answer is kept,
// is made too, though an item whose names cannot make one is still asked
// for.
bool ResolveIndexPath(const StockCode* code, const InfoPathFields& item, CString& path) {
    if (!GetInfoIndexPath(code, item.keyFormat, &path, nullptr, item.provider, item.pathKey, item.pathFile, nullptr)) {
        return false;
    }
    CString folder;
    GetInfoIndexPath(code, item.keyFormat, nullptr, &folder, item.provider, item.pathKey, item.pathFile, nullptr);
    return true;
}

// The content path, range and title of the record; real-time commentary
// goes to the server its record came from.
bool PutContent(std::string& packet, const StockCode* code, const InfoIndexRecord& record,
                const InfoPathFields& item, CString& path) {
    using namespace infolayout;
    if (!GetInfoContentPath(code, &record, item.keyFormat, &path, nullptr, item.provider, item.pathKey, item.pathFile,
                            nullptr)) {
        return false;
    }
    if (item.provider == kCommentaryProvider && item.pathFile.IsEmpty()) {
        SetRequestServerKind(packet.data(), static_cast<int>(packet.size()), static_cast<WORD>(record.LoginType()));
    }
    PutAt(packet, kRequestBlockOffset + kBlockContentStart, record.ContentStart());
    PutAt(packet, kRequestBlockOffset + kBlockContentEnd, record.ContentStart() + record.ContentLength());
    PutBlockText(packet, kBlockTitle, kTitleSize, record.Title());
    return true;
}

}  // namespace inforequests

std::string BuildInfoRequest(const StockCode* code, BYTE sequence, int* length, WORD type, const CString& keyFormat,
                             DWORD key, const InfoIndexRecord* record, const CString& provider,
                             const CString& pathKey, const CString& pathFile) {
    using namespace infolayout;
    if (length != nullptr) *length = 0;
    if (RequestClassOf(type) != kPacketClassInfo) return std::string();
    if (length != nullptr) *length = static_cast<int>(kRequestSize);
    std::string packet = inforequests::StartRequest(kRequestSize, type, sequence, inforequests::kInfoRequestCount);
    inforequests::PutAt(packet, kKeyOffset, key);
    const int kind = inforequests::IsInfoServerFile(pathFile) ? kServerKindInfo : kServerKindQuotes;
    inforequests::PutAt(packet, kRouteOffset, static_cast<BYTE>(kind << 2));
    const InfoPathFields item{keyFormat, provider, pathKey, pathFile};
    CString path;
    switch (type) {
        case kPacketInfoPrivateIndex:
        case kPacketInfoIndex:
            if (!inforequests::ResolveIndexPath(code, item, path)) return std::string();
            break;
        case kPacketInfoContent:
        case kPacketInfoBrowserContent:
            // A content request names a record's content; without one there
            // is nothing to ask for.
            if (record == nullptr || !inforequests::PutContent(packet, code, *record, item, path)) return std::string();
            break;
        case kPacketInfoUserDefined:
            if (record == nullptr) return std::string();
            inforequests::PutBlockText(packet, kBlockTitle, kTitleSize, record->Title());
            inforequests::PutBlockText(packet, kBlockPath, kPathSize, keyFormat);
            return packet;
        default: return std::string();
    }
    inforequests::PutBlockText(packet, kBlockPath, kPathSize, path);
    inforequests::PutPathEntry(packet, code, item);
    return packet;
}

std::string BuildInfoFileRequest(const CString& path, BYTE sequence, int* length, BOOL noStamp, DWORD firstWord) {
    using namespace infolayout;
    if (path.IsEmpty()) return std::string();
    if (length != nullptr) *length = static_cast<int>(kFileRequestSize);
    std::string packet = inforequests::StartRequest(kFileRequestSize, kPacketFileTransfer, sequence,
                                                    inforequests::kFileRequestCount);
    // Found by characters: a double-byte character may end in a backslash's byte.
    const CString name = InfoPathLastComponent(path);
    const CString folder = path.Left(path.GetLength() - name.GetLength());
    inforequests::PutBlockText(packet, kBlockPath, kPathSize, name);
    if (!noStamp) {
        ReadDownloadStamp(packet.data() + kRequestBlockOffset, folder, name, "DownLoadCfg.cfg");
        inforequests::PutAt(packet, kRequestBlockOffset + kDownloadStampSize - 4, DWORD{1});
    }
    if (firstWord != 0) inforequests::PutAt(packet, kRequestBlockOffset, firstWord);
    return packet;
}

CString MakeInfoItemName(const BYTE* itemBlock) {
    if (itemBlock == nullptr) return CString();
    const char* block = reinterpret_cast<const char*>(itemBlock);
    const std::string_view title = FixedTextView(block + infolayout::kBlockTitle, infolayout::kTitleSize);
    const std::string_view path = FixedTextView(block + infolayout::kBlockPath, infolayout::kPathSize);
    return CString(title) + "-" + InfoPathLastComponent(CString(path));
}
