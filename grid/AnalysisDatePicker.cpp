/*
 * Sets up a date picker and reads it back, turning dates between YYYYMMDD numbers and CTime.
 */
#include "grid/AnalysisDatePicker.h"

#include "foundation/DateTime.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/core/CTime.h"

namespace {

constexpr char kPickerFormat[] = "yyyy年MM月dd日";
// Noon, so no time-zone step moves the day.
constexpr int kPickedHour = 12;

// 20240315 splits into 2024, then 202403 % 100 = 3, then 15.
CTime NoonOf(int date) { return CTime(date / 10000, date / 100 % 100, date % 100, kPickedHour, 0, 0); }

}  // namespace

void SetupAnalysisPicker(CDateTimeCtrl& picker, int date) {
    const CTime first = NoonOf(19780101);
    const CTime last = NoonOf(20380101);
    picker.SetRange(&first, &last);
    picker.SetFormat(kPickerFormat);
    // For 0 the picker keeps the date it already shows.
    if (date > 0) picker.SetTime(NoonOf(date));
}

int PickedDate(const CDateTimeCtrl& picker) {
    CTime picked;
    return picker.GetTime(picked) == GDT_VALID ? GetDateOfTime(picked.GetTime()) : 0;
}
