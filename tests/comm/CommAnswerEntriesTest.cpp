/*
 * Sends hand-built comm reports to real windows and checks which of them the message map entries
 * pass on to a handler. Answer makes the packet bytes, a CommEvent describes them, and Send
 * delivers the event's address to the window. The handler logs what it got, and its return value
 * comes back as the result of the send, while a report that an entry turns down gives 0. The tests
 * therefore check both the result of a send and the log kept in the window.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/CommAnswerEntries.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "platform/afx/CWnd.h"
#include "platform/win/WinStyles.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/ui/UiTest.h"

namespace commtest {
namespace {

// The result has exactly length bytes. A packet below that length is padded first, and with a
// length such as 12 the final resize leaves too few bytes for a whole header.
std::string Answer(WORD type, BYTE requestIndex, std::size_t length = 24) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = requestIndex;
    PacketWriter packet(header);
    packet.PadTo(length);
    std::string bytes = packet.Take();
    // A shorter answer is the header cut.
    bytes.resize(length);
    return bytes;
}

// Logs what reaches OnAnswer; answers with the packet's type.
class AnswerWnd : public CWnd {
public:
    std::vector<WORD> answers;

protected:
    // Returning the type lets the caller of SendMessage see which packet the handler took, without
    // looking into the log.
    int OnAnswer(const PacketReader& answer) {
        answers.push_back(answer.Type());
        return answer.Type();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AnswerWnd, CWnd)
    ON_COMM_ANSWER(&AnswerWnd::OnAnswer)
END_MESSAGE_MAP()

// The same, taking only answers of the latest request.
class CurrentAnswerWnd : public AnswerWnd {
protected:
    DECLARE_MESSAGE_MAP()
};

// This map is searched before that of AnswerWnd, whose entry would take an answer of any request.
// An answer with another request index still has to give 0 here, so the entry must end the search
// itself and not let the base map have the report.
BEGIN_MESSAGE_MAP(CurrentAnswerWnd, AnswerWnd)
    ON_COMM_CURRENT_ANSWER(&CurrentAnswerWnd::OnAnswer)
END_MESSAGE_MAP()

// Logs the event code of every report.
class ReportWnd : public CWnd {
public:
    std::vector<DWORD> reports;

protected:
    LRESULT OnCommReport(const CommEvent& report) {
        reports.push_back(report.eventCode);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReportWnd, CWnd)
    ON_COMM_REPORT(&ReportWnd::OnCommReport)
END_MESSAGE_MAP()

class CommAnswerEntriesTest : public testsupport::UiTest {
protected:
    // A failed ASSERT_TRUE leaves this helper alone; the calling test runs on with a window that
    // was not created.
    static void Create(CWnd& wnd) {
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "receiver", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    }
    // The report travels as a bare address. SendMessage returns after the handler has run, so an
    // event on the caller's stack lives long enough.
    static LRESULT Send(CWnd& wnd, const CommEvent* report) {
        return wnd.SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(report));
    }
};

TEST_F(CommAnswerEntriesTest, AWindowGetsOnlyWholeAnswersAtItsOnAnswerOfAnyOrOfTheLatestRequest) {
    AnswerWnd anyRequest;
    CurrentAnswerWnd latestRequest;
    Create(anyRequest);
    Create(latestRequest);
    const BYTE current = GetCurrentRequestIndex();
    const std::string whole = Answer(kPacketQuotes, current);
    // The index just has to differ from the current one. The cast wraps it, so 255 is followed by
    // 0.
    const std::string earlier = Answer(kPacketBars, static_cast<BYTE>(current + 1));
    const std::string cutShort = Answer(kPacketQuotes, current, 12);
    CommEvent arriving = testsupport::CompleteAnswerEvent(whole);
    // The event starts as a complete answer and is then set back to 10 of its 24 bytes, so its
    // state and received length are what must stop it.
    arriving.state = CommEvent::kArriving;
    arriving.receivedLength = 10;
    CommEvent lost;
    lost.eventCode = CommEvent::kLost;
    struct Case {
        const char* what;
        CommEvent report;
        LRESULT anyResult;
        LRESULT latestResult;
    };
    const Case cases[] = {
        {"whole answer", testsupport::CompleteAnswerEvent(whole), kPacketQuotes, kPacketQuotes},
        {"answer of an earlier request", testsupport::CompleteAnswerEvent(earlier), kPacketBars, 0},
        {"still arriving", arriving, 0, 0},
        {"shorter than its header", testsupport::CompleteAnswerEvent(cutShort), 0, 0},
        {"connection lost", lost, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(anyRequest, &c.report), c.anyResult) << c.what;
        EXPECT_EQ(Send(latestRequest, &c.report), c.latestResult) << c.what;
    }
    // OnAnswer takes a reference, so a null report has to be turned down before the handler is
    // called.
    EXPECT_EQ(Send(anyRequest, nullptr), 0);
    EXPECT_EQ(anyRequest.answers, (std::vector<WORD>{kPacketQuotes, kPacketBars}));
    EXPECT_EQ(latestRequest.answers, std::vector<WORD>{kPacketQuotes});
}

TEST_F(CommAnswerEntriesTest, AWindowFollowingItsConnectionsGetsEveryReport) {
    ReportWnd wnd;
    Create(wnd);
    const std::string whole = Answer(kPacketQuotes, GetCurrentRequestIndex());
    // No packet is set, which is enough because OnCommReport reads nothing but the event code.
    CommEvent login;
    login.eventCode = CommEvent::kLoginAnswer;
    const CommEvent answer = testsupport::CompleteAnswerEvent(whole);
    EXPECT_EQ(Send(wnd, &login), 1);
    EXPECT_EQ(Send(wnd, &answer), 1);
    EXPECT_EQ(Send(wnd, nullptr), 0);
    EXPECT_EQ(wnd.reports, (std::vector<DWORD>{CommEvent::kLoginAnswer, CommEvent::kAnswerData}));
}

}  // namespace
}  // namespace commtest
