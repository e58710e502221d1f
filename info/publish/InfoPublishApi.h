#pragma once
// What the publishing dialog exchanges with the server: the publish
// (kPacketPublish) and void (kPacketPublishReview) requests behind a
// request header of their own, the batch that carries one refresh's index
// requests, the publisher's own records taken from index answers, and the
// service path definitions the index and content requests are resolved
// through ("ServiceTree.ini", section "资讯类别").

#include <string>
#include <string_view>
#include <vector>

#include "comm/PublishPacketLayout.h"
#include "disk/info/InfoIndexRecord.h"
#include "info/InfoAttachItem.h"
#include "info/InfoEntryMap.h"
#include "info/publish/InfoRecordRef.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class PacketReader;

// The review state flags of a record as the server returns them.
inline constexpr DWORD kReviewReviewed = 0x1;
inline constexpr DWORD kReviewVoided = 0x4;
inline constexpr DWORD kReviewReturned = 0x8;
// An item with any of these can no longer be voided.
inline constexpr DWORD kReviewFinal = 0x7;

// What the service path definitions and the requests name the
// information service's columns by.
inline constexpr char kServiceProvider[] = "资讯类别";
inline constexpr char kServiceTreeFile[] = "ServiceTree.ini";
// The attachment that carries the reason an item was returned; it is
// shown, never sent back.
inline constexpr char kReturnReasonName[] = "资讯退回信息";

// The request header (the type, the payload's length, the mark at 16) and
// the payload, its space padded with zeros to a multiple of 8 bytes.
std::string BuildServicePacket(WORD type, std::string_view payload);
// Sends the packet through the active page frame (flags 0, server kind 1);
// nothing for a null payload or a length that is not positive.
void SendInfoServicePacket(WORD type, const void* payload, int length);

// The void request's payload: 0, the record's position in its answer and
// the record (whose voided bit the caller has set).
std::string BuildVoidPayload(const InfoIndexRecord& record, LONG position, DWORD value);
void SendVoidRequest(const InfoIndexRecord& record, LONG position, DWORD value);

// One clock gives the stamps, date and time of a publish: the system's
// UTC time plus the seconds, read as local time. The stamp is the low 32
// bits of the calendar time, date YYYYMMDD, time HHMMSS.
struct PublishTime {
    DWORD stamp = 0;
    LONG date = 0;
    LONG time = 0;
};
PublishTime PublishTimeAt(int seconds);

// The item to publish: its title as the record carries it ("[column]
// title"), its star level, the publisher and the body text (the editor's
// HTML and the person records).
struct PublishItem {
    CString title;
    DWORD starLevel = 0;
    DWORD publisher = 0;
    CString text;
};
// Whether the entry is the returned-reason file ("资讯退回信息.txt", any
// case), which a publish leaves out.
bool IsReturnReasonFile(const InfoAttachItem& item);
// Whether the entry holds its bytes.
bool HoldsAttachmentData(const InfoAttachItem& item);
// The publish payload: the record, the content length, the sizes, the
// text, CR LF, one descriptor per attachment sent, the attachments' bytes
// and a zero byte. Of the first five entries all are sent but the
// returned-reason file; the caller checks that they hold their bytes.
std::string BuildPublishPayload(const PublishItem& item, const InfoAttachList& attachments);

// The requests packed into one batch (kPacketBatch): their count at 16,
// their lengths from 18, then the requests; empty without requests.
std::string BuildRequestBatch(const std::vector<std::string>& requests);

// Appends a reference for each record of the index answer (kPacketInfoIndex
// or kPacketInfoPrivateIndex) that lists an item with attachments of this
// publisher and department, at its position in the answer. The number
// appended; -1 for an answer whose data is no whole number of records.
int TakeIndexAnswer(const PacketReader& answer, DWORD publisher, DWORD department, InfoRecordRefArray& refs);

// Writes the section "资讯类别" of "ServiceTree.ini" anew: for each
// service of the map in position order "<number>" = "<number>\<number>;
// <number>\%s". Nothing for an empty map.
void SaveServicePaths(const InfoEntryMap& services);
