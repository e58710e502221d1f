#pragma once
// What the history window asks of its date dialog ("选择日期", the class
// "CDlgHisBuySellSetDate", made by run-time class name): the dialog
// derives from this beside CDialog.

class HistoryDateChoice {
public:
    virtual ~HistoryDateChoice() = default;

    // The date shown first, and the one chosen (YYYYMMDD).
    virtual void SetChosenDate(int date) = 0;
    virtual int GetChosenDate() const = 0;
};
