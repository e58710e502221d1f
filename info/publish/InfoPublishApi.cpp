/*
 * Builds the payloads for publishing an item and for voiding one, wraps service payloads in
 * packets and reads the index answers back into record references. Void requests go from their
 * payload builder through SendInfoServicePacket and BuildServicePacket to the active page frame,
 * while the publish payload and the request batch are returned to the caller as bytes. The
 * functions keep no state of their own: the lists and maps come in as arguments, and the clock is
 * read at each call. The last function writes the service map to an ini file.
 */
#include "info/publish/InfoPublishApi.h"

#include <cstring>
#include <ctime>

#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "comm/PacketTypes.h"
#include "comm/InfoPacketLayout.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "info/InfoBodyApi.h"
#include "info/service/ServiceActionText.h"
#include "platform/core/CTime.h"
#include "platform/sys/Clock.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

constexpr int kPublishServerKind = 1;
constexpr char kReturnReasonExtension[] = ".txt";
constexpr auto kDescriptorSize = static_cast<std::size_t>(kInfoDescriptorSize);
constexpr std::size_t kIndexRecordsSkip = 16;

// The entries a publish sends: of the first five, all but the
// returned-reason file, with their positions in the list.
std::vector<std::pair<int, const InfoAttachItem*>> SentEntries(const InfoAttachList& attachments) {
    // Each entry keeps its list position because the attachment stamps are derived from it. For a
    // list of a, the returned-reason file and b, the result is (0, a) and (2, b).
    std::vector<std::pair<int, const InfoAttachItem*>> sent;
    const int considered = std::min(static_cast<int>(attachments.size()), publishlayout::kMaxEntries);
    for (int i = 0; i < considered; ++i) {
        if (!IsReturnReasonFile(*attachments[i])) sent.emplace_back(i, attachments[i].get());
    }
    return sent;
}

InfoIndexRecord PublishRecord(const PublishItem& item, const PublishTime& when,
                              const std::vector<std::pair<int, const InfoAttachItem*>>& sent) {
    InfoIndexRecord record;
    record.SetDateTime(when.date, when.time);
    record.SetTitle(std::string_view(item.title.GetString(), static_cast<std::size_t>(item.title.GetLength())));
    record.Put<LONG>(publishlayout::kServiceOffset, 1);
    record.Put<DWORD>(publishlayout::kStarOffset, item.starLevel);
    for (std::size_t slot = 0; slot < sent.size(); ++slot) {
        // The slot is the compacted index but the seconds come from the list position, so an entry
        // sent as (2, b) in slot 1 is stamped two seconds ahead of the clock. This spacing keeps
        // the stamps of files built together apart.
        record.Put<DWORD>(InfoIndexRecord::kAttachStampsOffset + 4 * slot, PublishTimeAt(sent[slot].first).stamp);
    }
    record.Put<LONG>(publishlayout::kDepartmentOffset, 1);
    record.Put<DWORD>(publishlayout::kPublisherOffset, item.publisher);
    return record;
}

}  // namespace

std::string BuildServicePacket(WORD type, std::string_view payload) {
    // Rounds up to a multiple of kPayloadAlign. If the alignment were 4, a payload of 10 bytes
    // would take 12.
    const std::size_t padded =
        (payload.size() + publishlayout::kPayloadAlign - 1) / publishlayout::kPayloadAlign * publishlayout::kPayloadAlign;
    RequestHeader header;
    header.type = type;
    // The key carries the length before padding, since the zeros added at the end are not part of
    // the payload.
    header.key = static_cast<DWORD>(payload.size());
    PacketWriter packet(header);
    packet.Put(publishlayout::kMarkOffset, publishlayout::kMark);
    packet.Bytes(payload);
    packet.Zeros(padded - payload.size());
    return packet.Take();
}

// Does nothing, and reports nothing to the caller, when the payload is null, the length is not
// positive or no child frame is active.
void SendInfoServicePacket(WORD type, const void* payload, int length) {
    if (payload == nullptr || length <= 0) return;
    PageFrame* frame = GetActiveChildFrame();
    if (frame == nullptr) return;
    const std::string packet =
        BuildServicePacket(type, std::string_view(static_cast<const char*>(payload), static_cast<std::size_t>(length)));
    frame->SendCommRequest(packet.data(), static_cast<int>(packet.size()), 0, kPublishServerKind);
}

std::string BuildVoidPayload(const InfoIndexRecord& record, LONG position, DWORD value) {
    PacketWriter payload;
    payload.Put(publishlayout::kVoidValueOffset, value);
    payload.Put(publishlayout::kVoidPositionOffset, position);
    payload.Bytes(publishlayout::kVoidRecordOffset, std::string_view(reinterpret_cast<const char*>(record.bytes), InfoIndexRecord::kSize));
    // Fills the rest of the fixed-size payload with zeros. The difference is unsigned, so the
    // fields and the record must fit within kVoidPayloadSize.
    payload.Zeros(publishlayout::kVoidPayloadSize - payload.Size());
    return payload.Take();
}

void SendVoidRequest(const InfoIndexRecord& record, LONG position, DWORD value) {
    const std::string payload = BuildVoidPayload(record, position, value);
    SendInfoServicePacket(kPacketPublishReview, payload.data(), static_cast<int>(payload.size()));
}

PublishTime PublishTimeAt(int seconds) {
    // The UTC fields are taken as local time, as the server expects them.
    const std::time_t utc = static_cast<std::time_t>(plat::Clock::UnixTime() + seconds);
    std::tm fields{};
    gmtime_r(&utc, &fields);
    const CTime local(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                      fields.tm_sec);
    PublishTime when;
    // Because UTC fields are read as local time, the stamp differs from Unix time by the zone
    // offset: at UTC+8 it is eight hours less.
    when.stamp = static_cast<DWORD>(local.GetTime());
    // Packs the parts as decimal digits: 5 March 2024, 06:07:08 gives date 20240305 and time
    // 60708.
    when.date = local.GetYear() * 10000 + local.GetMonth() * 100 + local.GetDay();
    when.time = local.GetHour() * 10000 + local.GetMinute() * 100 + local.GetSecond();
    return when;
}

bool IsReturnReasonFile(const InfoAttachItem& item) {
    return item.Name().CompareNoCase(CString(kReturnReasonName) + kReturnReasonExtension) == 0;
}

bool HoldsAttachmentData(const InfoAttachItem& item) { return !item.IsOnServer() && item.Size() > 0; }

// Lays the payload out as record, content length, a fixed row of sizes, text, names, file data and
// a closing zero. The sizes, the names and the data all follow the order of the sent entries, so
// the three loops must keep walking the same list.
std::string BuildPublishPayload(const PublishItem& item, const InfoAttachList& attachments) {
    const auto sent = SentEntries(attachments);
    // The item's own time is offset past the attachments': with three entries they use 0 to 2
    // seconds and the item uses 3.
    const PublishTime when = PublishTimeAt(std::min(static_cast<int>(attachments.size()), publishlayout::kMaxEntries));
    const InfoIndexRecord record = PublishRecord(item, when, sent);
    const std::size_t textLength = static_cast<std::size_t>(item.text.GetLength());
    std::size_t dataBytes = 0;
    for (const auto& entry : sent) dataBytes += entry.second->Size();
    // Counts the text, its line break and one descriptor per sent file, but not the file data or
    // the closing zero. A descriptor must equal the name field plus the line break written after
    // it below.
    const std::size_t contentLength = textLength + 2 + kDescriptorSize * sent.size();
    // Written front to back once: the attachments make most of it.
    PacketWriter payload;
    payload.Reserve(publishlayout::kTextOffset + contentLength + dataBytes + 1);
    payload.Bytes(publishlayout::kRecordOffset,
                  std::string_view(reinterpret_cast<const char*>(record.bytes), InfoIndexRecord::kSize));
    payload.Put(publishlayout::kContentLengthOffset, static_cast<DWORD>(contentLength));
    for (int slot = 0; slot < publishlayout::kMaxEntries; ++slot) {
        // Unused slots are written as zero, so the row has the same width however many files are
        // sent.
        payload.Put(static_cast<DWORD>(static_cast<std::size_t>(slot) < sent.size() ? sent[slot].second->Size() : 0));
    }
    // The text goes as a terminated string: what follows a zero in it
    // stays zero.
    const std::size_t copied = strnlen(item.text.GetString(), textLength);
    payload.Bytes(std::string_view(item.text.GetString(), copied));
    // The content length was computed from the full text length, so the cut part must still be
    // filled or the names would shift.
    payload.Zeros(textLength - copied);
    payload.Bytes("\r\n");
    for (const auto& entry : sent) {
        payload.Bytes(std::string_view(reinterpret_cast<const char*>(entry.second->Bytes() + InfoAttachItem::kNameOffset),
                                       InfoAttachItem::kNameSize));
        payload.Bytes("\r\n");
    }
    for (const auto& entry : sent) {
        payload.Bytes(std::string_view(reinterpret_cast<const char*>(entry.second->Data()), entry.second->Size()));
    }
    payload.Put('\0');
    return payload.Take();
}

// Joins finished requests into one packet: a table of their lengths first, then their bytes in the
// same order. The count must fit 16 signed bits and each request 16 unsigned bits. No requests
// give an empty string.
std::string BuildRequestBatch(const std::vector<std::string>& requests) {
    if (requests.empty()) return {};
    RequestHeader header;
    header.type = kPacketBatch;
    header.count = static_cast<std::int16_t>(requests.size());
    PacketWriter batch(header);
    std::vector<WORD> lengths;
    for (const std::string& request : requests) lengths.push_back(static_cast<WORD>(request.size()));
    batch.Records<WORD>(kBatchLengthsAt, lengths);
    for (const std::string& request : requests) batch.Bytes(request);
    return batch.Take();
}

// Appends the matching records to refs without clearing it, and returns how many were added. A
// malformed answer gives -1 and leaves refs untouched, which differs from 0 for a valid answer
// with no match.
int TakeIndexAnswer(const PacketReader& answer, DWORD publisher, DWORD department, InfoRecordRefArray& refs) {
    const DWORD length = answer.Get<DWORD>(infolayout::kAnswerDataLength);
    // The data must be the 16 skipped bytes plus whole records. The lower bound is tested first
    // because the subtraction is unsigned and would wrap; a length of exactly 16 is valid and
    // holds no records.
    if (length < kIndexRecordsSkip || (length - kIndexRecordsSkip) % InfoIndexRecord::kSize != 0 ||
        !answer.Holds(infolayout::kAnswerData, length)) {
        return -1;
    }
    const std::size_t count = (length - kIndexRecordsSkip) / InfoIndexRecord::kSize;
    const std::size_t first = infolayout::kAnswerData + kIndexRecordsSkip;
    int taken = 0;
    for (std::size_t i = 0; i < count; ++i) {
        InfoIndexRecord record;
        answer.Copy(first + i * InfoIndexRecord::kSize, record.bytes, InfoIndexRecord::kSize);
        const BYTE flag = record.bytes[InfoIndexRecord::kAttachFlagOffset];
        if (record.bytes[0] != InfoIndexRecord::kWithAttachments || (flag != 0 && flag != 2)) continue;
        if (record.Get<DWORD>(publishlayout::kPublisherOffset) != publisher ||
            record.Get<DWORD>(publishlayout::kDepartmentOffset) != department) {
            continue;
        }
        // The position counts every record in the answer, including those passed over: if only the
        // first and third match, they get 0 and 2.
        refs.push_back(std::make_unique<InfoRecordRef>(record, static_cast<LONG>(i)));
        ++taken;
    }
    return taken;
}

void SaveServicePaths(const InfoEntryMap& services) {
    // An empty map leaves the existing file as it is.
    if (services.IsEmpty()) return;
    const CString file = GetAppPath(kPathSetting) + kServiceTreeFile;
    IniWriteString(kServiceProvider, nullptr, nullptr, file);
    std::vector<std::pair<CString, CString>> definitions;
    for (LONG position = 0; position < static_cast<LONG>(services.GetCount()); ++position) {
        LONG service = 0;
        // Positions for which no key is found are skipped, so the section may hold fewer lines
        // than the map has entries.
        if (!FindKeyByOrder(position, service, services)) continue;
        CString key;
        CString value;
        key.Format("%d", static_cast<int>(service));
        // The doubled percent sign leaves a literal %s in the value: service 7 is written under
        // key 7 as 7\7;7\%s.
        value.Format("%d\\%d;%d\\%%s", static_cast<int>(service), static_cast<int>(service), static_cast<int>(service));
        definitions.emplace_back(key, value);
    }
    IniWriteSectionValues(kServiceProvider, definitions, file);
}
