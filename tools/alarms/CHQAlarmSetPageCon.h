#pragma once
// "预警条件" (page 10072 of "预警设置"): which alarm tests run and their
// thresholds. Nothing reaches the alarm data until every threshold whose
// test is on reads as a number (Validate); SaveToData then stores the mask
// and the thresholds and writes the alarm file.

#include <array>
#include <cstdint>

#include "platform/base/CString.h"
#include "tools/alarms/CHqAlarmData.h"
#include "widgets/CZelPropertyPage.h"

class CHQAlarmSetPageCon : public CZelPropertyPage {
public:
    static constexpr UINT IDD = 10072;
    static constexpr int kKinds = 11;

    explicit CHQAlarmSetPageCon(CHqAlarmData* data);

    // The boxes from the mask, the edits from the thresholds ("%.2f").
    void LoadFromData();
    // True when every threshold whose box is ticked reads as a number;
    // else the first that does not is shown with its message and focused.
    bool Validate();
    // The mask and the thresholds stored, the file written: 1; 0 after a
    // message.
    int SaveToData();

    std::array<BOOL, kKinds> m_checks{};
    std::array<CString, CHqAlarmData::kThresholdCount> m_edits;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDefaults();

    DECLARE_MESSAGE_MAP()

private:
    // The page's controls read, when it has them.
    void ReadControls();
    // The kinds whose boxes are ticked.
    std::uint32_t CheckedMask() const;

    CHqAlarmData* m_data;
};
