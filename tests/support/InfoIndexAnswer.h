#pragma once
// An information index answer as the information server sends it: the
// header given (type, request index, key, stock), the request's path entry
// echoed in the answer's block, the records' length, then the records. And
// an answer of data to a request: the request's first kAnswerData bytes,
// the length it declares (the data's unless given), the data.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "comm/InfoPacketLayout.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "disk/info/InfoIndexRecord.h"

namespace testsupport {

inline std::string InfoIndexAnswer(const RequestHeader& header, std::string_view pathEntry,
                                   const std::vector<InfoIndexRecord>& records) {
    PacketWriter answer(header);
    answer.Bytes(infolayout::kAnswerPathEntry, pathEntry);
    answer.Put(infolayout::kAnswerDataLength, static_cast<DWORD>(records.size() * InfoIndexRecord::kSize));
    for (const InfoIndexRecord& record : records) answer.Records(std::span<const BYTE>(record.bytes));
    return answer.Take();
}

inline std::string InfoDataAnswer(std::string_view request, std::string_view data, DWORD declared) {
    PacketWriter answer;
    answer.Bytes(request.substr(0, infolayout::kAnswerData));
    answer.Put(infolayout::kAnswerDataLength, declared);
    answer.Bytes(infolayout::kAnswerData, data);
    return answer.Take();
}
inline std::string InfoDataAnswer(std::string_view request, std::string_view data) {
    return InfoDataAnswer(request, data, static_cast<DWORD>(data.size()));
}

// An index record of the date, time and title.
inline InfoIndexRecord InfoIndexItem(LONG date, LONG time, std::string_view title) {
    InfoIndexRecord record;
    record.SetDateTime(date, time);
    record.SetTitle(title);
    return record;
}

}  // namespace testsupport
