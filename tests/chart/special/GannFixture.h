#pragma once
// A view for the Gann tools' tests: it answers the tool dialogs with what
// the test says (filling the record as a user would) and keeps the tips
// it was asked to show.

#include <functional>
#include <vector>

#include "chart/core/ChartRequestRecords.h"
#include "tests/chart/core/ChartObjectFixture.h"

namespace ganntest {

class GannView : public charttest::RecordingView {
public:
    int OpenGannDialog(int code, void* record) override {
        codes.push_back(code);
        return answer ? answer(code, record) : 0;
    }
    int OnObjectRequest(int code, void* data) override {
        if (code != 30010 || data == nullptr) return 0;
        tips.push_back(*static_cast<ChartTipRequest*>(data));
        return 1;
    }

    CKxDrawObj* GetRMainManager() override { return panel; }

    std::function<int(int code, void* record)> answer;
    CKxDrawObj* panel = nullptr;
    std::vector<int> codes;
    std::vector<ChartTipRequest> tips;
};

}  // namespace ganntest
