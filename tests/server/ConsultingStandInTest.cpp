/*
 * Builds text requests, hands their bytes to ConsultingStandIn and reads what comes back. Requests
 * for a numbered function are answered with a table that goes through CheckTextAnswer, while
 * action requests are answered with plain text that is compared whole. Either answer repeats the
 * request's key at byte 4 and starts its text at byte 20.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "comm/PacketReader.h"
#include "comm/TextPacket.h"
#include "server/ConsultingStandIn.h"

namespace {

std::string StandInAnswer(const std::string& request) {
    return ConsultingStandIn::Answer(PacketReader(request.data(), static_cast<int>(request.size())));
}

// The answer's table, checked as the terminal checks it: its code.
int Check(const std::string& answer, DWORD key, TextAnswerMap& map, CString& error) {
    EXPECT_GE(answer.size(), 20u);
    DWORD answeredKey = 0;
    std::memcpy(&answeredKey, answer.data() + 4, sizeof answeredKey);
    EXPECT_EQ(answeredKey, key);
    EXPECT_EQ(answer.substr(20, 4), "2003");
    return CheckTextAnswer(map, reinterpret_cast<const BYTE*>(answer.data() + 20), answer.size() - 20, error);
}

TEST(ConsultingStandInTest, TextRequestsAreAnsweredByFunctionAndOthersNotAtAll) {
    const DWORD key = 0x10203;
    TextAnswerMap map;
    CString error;
    ASSERT_EQ(
        Check(StandInAnswer(WrapInfoServiceRequest(BuildTaggedTextPacket("x", 20105, key), key)), key, map, error), 0);
    EXPECT_EQ(map["vc_reservation_name"].size(), 2u);

    map.clear();
    // Only the function number differs from the request above: 20003 still gets a well-formed
    // answer, with code 1 and an error text, where an unanswered action below gets an empty
    // string.
    EXPECT_EQ(
        Check(StandInAnswer(WrapInfoServiceRequest(BuildTaggedTextPacket("x", 20003, key), key)), key, map, error), 1);
    EXPECT_EQ(error, "该功能暂未开通");

    EXPECT_TRUE(StandInAnswer(WrapActionRequest("Action=doagreement\r\n", key)).empty());
    // The publishing dialog's actions: the action, an error number above 0
    // and the data line fourth.
    const std::string departments = StandInAnswer(WrapActionRequest("Action=getdepartment\r\n", key));
    ASSERT_GT(departments.size(), 20u);
    DWORD answeredKey = 0;
    std::memcpy(&answeredKey, departments.data() + 4, sizeof answeredKey);
    EXPECT_EQ(answeredKey, key);
    // The literal is split after \x02 because a hex escape takes in every hex digit after it, so
    // the 8 or 9 would become part of the escape.
    EXPECT_EQ(departments.substr(20), std::string("Action=getdepartment\r\nerrorno=1\r\nerrorinfo=成功\r\n"
                                                  "department=1|总部\x02" "8|杭州营业部\x02" "9|宁波营业部\r\n"));
    std::string cut = WrapInfoServiceRequest(BuildTaggedTextPacket("x", 20105, key), key);
    cut.pop_back();
    EXPECT_TRUE(StandInAnswer(cut).empty());
}

}  // namespace
