#pragma once
// The date pickers of the analysis dialogs: 1978-01-01 to 2038-01-01,
// shown as "yyyy年MM月dd日", read as YYYYMMDD.

class CDateTimeCtrl;

// Shows the date (YYYYMMDD) unless it is 0.
void SetupAnalysisPicker(CDateTimeCtrl& picker, int date);
// 0 when the picker holds no date.
int PickedDate(const CDateTimeCtrl& picker);
