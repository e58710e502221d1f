/*
 * Plays an information service's review desk in memory: clients publish items, void them, list
 * them by column and fetch bodies and attachments. Takes decides whether a request belongs to the
 * desk, and Answer sends it to the method for its type. The constructor and Publish both store
 * items through File, which names each file by its place in items_; ItemOfPath reads that number
 * from a path and uses it as the index again. Items are therefore only appended, and a voided one
 * keeps its place with a flag set.
 */
#include "server/PublishingDesk.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "comm/FixedText.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/PublishPacketLayout.h"
#include "disk/info/InfoFolders.h"
#include "comm/InfoPacketLayout.h"

namespace {

constexpr char kDeskProvider[] = "资讯类别";
// The publish request's parts, after the header.
constexpr std::size_t kDeskRecordAt = kPayloadAt + publishlayout::kRecordOffset;
constexpr std::size_t kDeskContentLengthAt = kPayloadAt + publishlayout::kContentLengthOffset;
constexpr std::size_t kDeskSizesAt = kPayloadAt + publishlayout::kSizesOffset;
constexpr std::size_t kDeskContentAt = kPayloadAt + publishlayout::kTextOffset;
constexpr std::size_t kDeskVoidRecordAt = kPayloadAt + publishlayout::kVoidRecordOffset;
constexpr std::size_t kDeskServiceAt = publishlayout::kServiceOffset;
constexpr std::size_t kDeskFlagsAt = publishlayout::kReviewFlagsOffset;
constexpr std::size_t kDeskDepartmentAt = publishlayout::kDepartmentOffset;
constexpr std::size_t kDeskPublisherAt = publishlayout::kPublisherOffset;
constexpr DWORD kDeskVoided = 0x4;
// Zero bytes that stand before the first record in an index answer.
constexpr std::size_t kDeskIndexSkip = 16;
constexpr char kDeskFilePrefix[] = "item";

struct DeskColumn {
    LONG service;
    const char* name;
};
// The columns of the consulting stand-in's service list.
constexpr DeskColumn kDeskColumns[] = {{101, "晨会纪要"}, {102, "行业周报"}, {103, "个股点评"}};

std::string_view PathEntryOf(const PacketReader& request) {
    return request.TextAt(infolayout::kRequestBlockOffset + infolayout::kBlockPathEntry, infolayout::kPathEntrySize);
}

std::string_view PathOf(const PacketReader& request) {
    return request.TextAt(infolayout::kRequestBlockOffset + infolayout::kBlockPath, infolayout::kPathSize);
}

// The column a title "[name] ..." names; the first one when none does.
LONG ServiceOfTitle(std::string_view title) {
    for (const DeskColumn& column : kDeskColumns) {
        // Searching backwards from position 0 can match only at the start, so a bracketed name
        // further into the title does not count.
        if (title.rfind(std::string("[") + column.name + "]", 0) == 0) return column.service;
    }
    return kDeskColumns[0].service;
}

// An answer: the request's first 16 bytes and its item block, the data's
// length and the data.
std::string Echo(const PacketReader& request, const std::string& data) {
    PacketWriter answer(request.EchoHeader());
    answer.Bytes(infolayout::kAnswerBlockOffset, request.Bytes(infolayout::kRequestBlockOffset, infolayout::kItemBlockSize));
    answer.Put(infolayout::kAnswerDataLength, static_cast<DWORD>(data.size()));
    answer.Bytes(data);
    return answer.Take();
}

std::string Descriptor(std::string_view name) {
    // A fixed 80-byte field: a shorter name is padded with zeros, a longer one is cut, and the
    // line end follows, so each descriptor adds 82 bytes to the body.
    std::string descriptor(80, '\0');
    std::memcpy(descriptor.data(), name.data(), std::min<std::size_t>(name.size(), 80));
    return descriptor + "\r\n";
}

}  // namespace

PublishingDesk::PublishingDesk() {
    Item reviewed;
    reviewed.record.SetDateTime(20240314, 83000);
    reviewed.record.Put<DWORD>(kDeskFlagsAt, 0x1);
    reviewed.record.Put<DWORD>(kDeskPublisherAt, kPublisher);
    reviewed.body = "<p>两市昨日小幅收涨，成交温和放大。</p>\r\n";
    // Filed first, so it becomes item0_.htm; the returned item below becomes item1_.htm.
    File(std::move(reviewed), 101, "[晨会纪要] 周四早评");

    Item returned;
    returned.record.SetDateTime(20240313, 160000);
    returned.record.Put<DWORD>(kDeskFlagsAt, 0x8);
    returned.record.Put<DWORD>(kDeskPublisherAt, kPublisher);
    // The stamps in the record are the keys of the attachments map below. A client reads a stamp
    // here and asks for the attachment by it, so both places must hold the same numbers.
    returned.record.Put<DWORD>(InfoIndexRecord::kAttachStampsOffset, 1710316800);
    returned.record.Put<DWORD>(InfoIndexRecord::kAttachStampsOffset + 4, 1710316801);
    returned.body = "<p>钢铁行业本周价格回落。</p>\r\n" + Descriptor("周报数据.txt") + Descriptor("资讯退回信息.txt");
    returned.attachments[1710316800] = "品种,价格\r\n螺纹钢,3650\r\n";
    returned.attachments[1710316801] = "数据来源未注明，请补充后重新递交。";
    File(std::move(returned), 102, "[行业周报] 钢铁行业周报");
}

void PublishingDesk::File(Item item, LONG service, const std::string& title) {
    InfoIndexRecord& record = item.record;
    record.bytes[0] = InfoIndexRecord::kWithAttachments;
    record.bytes[InfoIndexRecord::kAttachFlagOffset] = 0;
    // The number is the item's index once it is pushed below. Removing or reordering items would
    // make ItemOfPath return the wrong one.
    record.SetFileName(kDeskFilePrefix + std::to_string(items_.size()) + "_.htm");
    // An empty title keeps the one already in the record, which is how Publish files a client's
    // item.
    if (!title.empty()) record.SetTitle(title);
    record.Put<LONG>(kDeskServiceAt, service);
    record.Put<DWORD>(kDeskDepartmentAt, kDepartment);
    items_.push_back(std::move(item));
}

bool PublishingDesk::Takes(const PacketReader& request) {
    switch (request.Type()) {
    case kPacketPublish:
    case kPacketPublishReview: return true;
    case kPacketInfoIndex:
    case kPacketInfoContent:
    case kPacketInfoBrowserContent:
        // Information requests share their types with other providers, so the provider named in
        // the path entry decides; the two publish types belong to the desk without that test.
        return SplitInfoPath(CString(std::string(PathEntryOf(request)))).provider == kDeskProvider;
    default: return false;
    }
}

std::string PublishingDesk::Answer(const PacketReader& request) {
    if (!Takes(request)) return {};
    switch (request.Type()) {
    case kPacketPublish: return Publish(request);
    case kPacketPublishReview: Void(request); return {};
    case kPacketInfoIndex:
        // The key of the path definition is the column's number, for example 102. Text that is no
        // number reads as 0, which no column has, and gives a list without records.
        return Index(request, std::atoi(SplitInfoPath(CString(std::string(PathEntryOf(request)))).pathKey));
    case kPacketInfoContent: return Content(request);
    default: return Attachment(request);
    }
}

std::string PublishingDesk::Publish(const PacketReader& request) {
    const auto contentLength = request.Get<DWORD>(kDeskContentLengthAt);
    // Nothing is filed unless the whole record and the whole body lie within the packet.
    if (!request.Holds(kDeskRecordAt, InfoIndexRecord::kSize) || !request.Holds(kDeskContentAt, contentLength)) return {};
    Item item;
    request.Copy(kDeskRecordAt, item.record.bytes, InfoIndexRecord::kSize);
    item.body.assign(request.Bytes(kDeskContentAt, contentLength));
    // The attachments follow the body without gaps, in slot order. With a body of 100 bytes and
    // sizes 30 and 50, they start 100 and 130 bytes after the start of the content.
    std::size_t at = kDeskContentAt + contentLength;
    for (int slot = 0; slot < InfoIndexRecord::kAttachSlots; ++slot) {
        const auto size = request.Get<DWORD>(kDeskSizesAt + 4 * static_cast<std::size_t>(slot));
        // The first empty slot ends the list. A size that runs past the packet ends it too, since
        // the start of the next attachment depends on it; those already read are kept.
        if (size == 0 || !request.Holds(at, size)) break;
        const auto stamp = item.record.Get<DWORD>(InfoIndexRecord::kAttachStampsOffset + 4 * static_cast<std::size_t>(slot));
        item.attachments[stamp].assign(request.Bytes(at, size));
        at += size;
    }
    // Whatever flags the client sent are dropped, so a new item starts with none set.
    item.record.Put<DWORD>(kDeskFlagsAt, 0);
    // Copied out before the item is moved into File, because the column is chosen from this title.
    const std::string title(item.record.Title().GetString());
    File(std::move(item), ServiceOfTitle(title), {});
    RequestHeader confirmation;
    confirmation.type = kPacketPublish;
    return PacketWriter(confirmation).Take();
}

void PublishingDesk::Void(const PacketReader& request) {
    InfoIndexRecord voided;
    // The request carries a whole index record, but only its file name is used to find the item.
    if (!request.Copy(kDeskVoidRecordAt, voided.bytes, InfoIndexRecord::kSize)) return;
    for (Item& item : items_) {
        if (item.record.FileName() != voided.FileName()) continue;
        // The bit is added to the flags already there, and the item stays listed and readable.
        item.record.Put<DWORD>(kDeskFlagsAt, item.record.Get<DWORD>(kDeskFlagsAt) | kDeskVoided);
    }
}

std::string PublishingDesk::Index(const PacketReader& request, LONG service) const {
    // A column without items still gets an answer, made of these leading bytes alone.
    std::string data(kDeskIndexSkip, '\0');
    for (const Item& item : items_) {
        if (item.record.Get<LONG>(kDeskServiceAt) != service) continue;
        data.append(reinterpret_cast<const char*>(item.record.bytes), InfoIndexRecord::kSize);
    }
    return Echo(request, data);
}

const PublishingDesk::Item* PublishingDesk::ItemOfPath(const PacketReader& request, std::string* rest) const {
    const std::string_view path = PathOf(request);
    // Looks for the prefix only after the last separator, so a folder name containing it is not
    // taken for the file. For "a\item1_1710316800.txt" the number is 1 and the rest is
    // "1710316800.txt".
    const std::size_t name = path.find(kDeskFilePrefix, path.find_last_of("\\/") == std::string_view::npos
                                                             ? 0
                                                             : path.find_last_of("\\/") + 1);
    if (name == std::string_view::npos) return nullptr;
    const std::string_view numbered = path.substr(name + sizeof kDeskFilePrefix - 1);
    const std::size_t underscore = numbered.find('_');
    if (underscore == std::string_view::npos) return nullptr;
    const std::size_t number = static_cast<std::size_t>(std::atoi(std::string(numbered.substr(0, underscore)).c_str()));
    // A negative number has become a huge unsigned one by now and is turned away here as well.
    if (number >= items_.size()) return nullptr;
    if (rest != nullptr) *rest = std::string(numbered.substr(underscore + 1));
    return &items_[number];
}

std::string PublishingDesk::Content(const PacketReader& request) const {
    const Item* item = ItemOfPath(request, nullptr);
    return item != nullptr ? Echo(request, item->body) : std::string();
}

std::string PublishingDesk::Attachment(const PacketReader& request) const {
    std::string stamp;
    const Item* item = ItemOfPath(request, &stamp);
    if (item == nullptr) return {};
    // Reading stops at the first character that is no digit, so an extension after the stamp does
    // not matter.
    const auto found = item->attachments.find(static_cast<DWORD>(std::strtoul(stamp.c_str(), nullptr, 10)));
    return found != item->attachments.end() ? Echo(request, found->second) : std::string();
}
