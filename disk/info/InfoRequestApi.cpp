/*
 * Turns a request type and an item's path fields into a ready packet, or into an empty string when
 * nothing can be asked for. A header and a zeroed item block are filled side by side: the type
 * picks how the path is found, and both parts are then joined and padded to the fixed size.
 * Configuration files take a shorter way, with no path lookup but with the stamp of the local
 * copy. Nothing is kept between calls, yet a lookup can leave traces on disk, a created folder or
 * an empty key added to the path file.
 */
#include "disk/info/InfoRequestApi.h"

#include <string_view>

#include "comm/FixedText.h"
#include "comm/InfoPacketLayout.h"
#include "comm/PacketWriter.h"
#include "comm/PacketTypes.h"
#include "comm/ServerKinds.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoPathApi.h"
#include "foundation/DownloadStamps.h"

namespace inforequests {

constexpr SHORT kInfoRequestCount = 50;
constexpr SHORT kFileRequestCount = 51;
// The provider of real-time commentary, whose records name their server.
constexpr char kCommentaryProvider[] = "实时解盘";

void PutText(char* field, std::size_t width, const CString& text) {
    CopyFixedText(field, width, std::string_view(text.GetString(), text.GetLength()));
}

// Sets only what both kinds of request share. The key, route and stock code stay at the header's
// defaults until the caller fills them.
RequestHeader StartHeader(WORD type, BYTE sequence, SHORT count) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = sequence;
    header.count = count;
    return header;
}

// Both kinds of request use the same header and block and differ only in the total length, 420 or
// 436 bytes, which the padding makes up.
std::string Packet(const RequestHeader& header, const InfoItemBlock& block, std::size_t size) {
    PacketWriter packet(header);
    packet.Put(block);
    packet.PadTo(size);
    return packet.Take();
}

// Compares the whole string without regard to case, so it expects a bare file name. An empty name
// does not match and leads to the quote server.
bool IsInfoServerFile(const CString& pathFile) {
    return pathFile.CompareNoCase("secrettree.ini") == 0 || pathFile.CompareNoCase("baseinfotree.ini") == 0;
}

// The entry carries the fields as the caller gave them, before any lookup, while block.path holds
// the resolved result. Without a stock the header's code is left alone.
void PutPathEntry(RequestHeader& header, InfoItemBlock& block, const StockCode* code, const InfoPathFields& item) {
    if (code != nullptr) header.code = *code;
    PutText(block.pathEntry, sizeof block.pathEntry, JoinInfoPath(item));
}

// The path of an index list; the item's folder, where its answer is kept,
// is made too, though an item whose names cannot make one is still asked
// for.
bool ResolveIndexPath(const StockCode* code, const InfoPathFields& item, CString& path) {
    // Path and folder are asked for in separate calls so that only the path decides whether the
    // request can be built.
    if (!GetInfoIndexPath(code, item.keyFormat, &path, nullptr, item.provider, item.pathKey, item.pathFile, nullptr)) {
        return false;
    }
    CString folder;
    GetInfoIndexPath(code, item.keyFormat, nullptr, &folder, item.provider, item.pathKey, item.pathFile, nullptr);
    return true;
}

// The content path, range and title of the record; real-time commentary
// goes to the server its record came from (its login type).
bool PutContent(RequestHeader& header, InfoItemBlock& block, const StockCode* code, const InfoIndexRecord& record,
                const InfoPathFields& item, CString& path) {
    // The lookup comes first, so a failure leaves header and block untouched.
    if (!GetInfoContentPath(code, &record, item.keyFormat, &path, nullptr, item.provider, item.pathKey, item.pathFile,
                            nullptr)) {
        return false;
    }
    // An item with a path file of its own keeps the route the caller has set, even for this
    // provider.
    if (item.provider == kCommentaryProvider && item.pathFile.IsEmpty()) {
        header.route = RouteOfLoginType(header.route, static_cast<WORD>(record.LoginType()));
    }
    block.contentStart = record.ContentStart();
    // The block wants an end position, not a length: start 100 and length 50 give 100 and 150.
    block.contentEnd = record.ContentStart() + record.ContentLength();
    PutText(block.title, sizeof block.title, record.Title());
    return true;
}

}  // namespace inforequests

std::string BuildInfoRequest(const StockCode* code, BYTE sequence, int* length, WORD type, const CString& keyFormat,
                             DWORD key, const InfoIndexRecord* record, const CString& provider,
                             const CString& pathKey, const CString& pathFile) {
    using namespace infolayout;
    if (length != nullptr) *length = 0;
    if (RequestClassOf(type) != kPacketClassInfo) return std::string();
    // Set before the path is known, so a later failure returns an empty string with length 420.
    // Callers must test the string, not the length.
    if (length != nullptr) *length = static_cast<int>(kRequestSize);
    RequestHeader header = inforequests::StartHeader(type, sequence, inforequests::kInfoRequestCount);
    header.key = key;
    const int kind = inforequests::IsInfoServerFile(pathFile) ? kServerKindInfo : kServerKindQuotes;
    // The server kind sits above the two lowest bits, which start as 0. PutContent may still
    // change this route for commentary records.
    header.route = static_cast<BYTE>(kind << 2);
    // Zeroed so that fields a request type does not use go out as 0.
    InfoItemBlock block{};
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
            if (record == nullptr || !inforequests::PutContent(header, block, code, *record, item, path)) {
                return std::string();
            }
            break;
        // Leaves before the shared ending below: the key format itself is the path, nothing is
        // looked up, and neither stock code nor path entry is sent.
        case kPacketInfoUserDefined:
            if (record == nullptr) return std::string();
            inforequests::PutText(block.title, sizeof block.title, record->Title());
            inforequests::PutText(block.path, sizeof block.path, keyFormat);
            return inforequests::Packet(header, block, kRequestSize);
        default: return std::string();
    }
    inforequests::PutText(block.path, sizeof block.path, path);
    inforequests::PutPathEntry(header, block, code, item);
    return inforequests::Packet(header, block, kRequestSize);
}

std::string BuildInfoFileRequest(const CString& path, BYTE sequence, int* length, BOOL noStamp, DWORD firstWord) {
    using namespace infolayout;
    if (path.IsEmpty()) return std::string();
    if (length != nullptr) *length = static_cast<int>(kFileRequestSize);
    const RequestHeader header =
        inforequests::StartHeader(kPacketFileTransfer, sequence, inforequests::kFileRequestCount);
    // Found by characters: a double-byte character may end in a backslash's byte.
    const CString name = InfoPathLastComponent(path);
    // The folder is what remains in front of the name and keeps its separator: "cfg\a.ini" gives
    // "a.ini" and "cfg\".
    const CString folder = path.Left(path.GetLength() - name.GetLength());
    InfoItemBlock block{};
    inforequests::PutText(block.path, sizeof block.path, name);
    if (!noStamp) {
        // The stamp over the block's first words, its last word 1.
        static_assert(kDownloadStampSize == offsetof(InfoItemBlock, pathEntry));
        // The stamp is written over the start of the block up to pathEntry, so pathType and
        // reserved must be set after it or they would be lost.
        ReadDownloadStamp(&block, folder, name, "DownLoadCfg.cfg");
        block.pathType = 1;
    }
    // Applies with or without a stamp; 0 means keep what is there.
    if (firstWord != 0) block.reserved = firstWord;
    return inforequests::Packet(header, block, kFileRequestSize);
}

// Reads the fields at fixed byte offsets, so the pointer must be to the block itself, not the
// packet, with both fields present. Title "News" and path "a\b.txt" give "News-b.txt".
CString MakeInfoItemName(const BYTE* itemBlock) {
    if (itemBlock == nullptr) return CString();
    const char* block = reinterpret_cast<const char*>(itemBlock);
    const std::string_view title = FixedTextView(block + infolayout::kBlockTitle, infolayout::kTitleSize);
    const std::string_view path = FixedTextView(block + infolayout::kBlockPath, infolayout::kPathSize);
    return CString(title) + "-" + InfoPathLastComponent(CString(path));
}
