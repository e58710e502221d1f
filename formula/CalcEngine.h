#pragma once
// One engine of the calculation jobs: it reads the local bar files into a
// formula data source of its own and holds the working context of the
// jobs it runs (condition groups, their formulas, history mode). The
// job thread has one engine, the condition monitor another, so no two
// threads share evaluator state: the formulas of a job are private
// copies, compiled on the main thread before the job starts.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "disk/files/KLineRecord.h"
#include "formula/AnalysisParams.h"
#include "formula/CKxDataSource.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"

class CExpValue;
class CExpression;
class CFormulaMap;
class CSelectCondition;
class CStockInfo;
class ConditionCalcState;
class ConditionGroupState;
class ResultColumnSet;

class CalcEngine {
public:
    // state and lineIds belong to the job context and outlive the engine.
    CalcEngine(std::atomic<int>& state, std::atomic<int>& lineIds);
    ~CalcEngine();
    CalcEngine(const CalcEngine&) = delete;
    CalcEngine& operator=(const CalcEngine&) = delete;

    CKxDataSource& Source() { return source_; }

    // Main thread, before a job: copies of the record and the stock range
    // (the window may fill its own again while the job runs), the window
    // the job reports to, and a compiled copy of the formula of every
    // condition of the record.
    void PrepareJob(HWND target, const CFormulaMap* library, const AnalysisParams& record,
                    std::vector<const CStockInfo*> range = {});
    const AnalysisParams& Record() const { return record_; }
    const std::vector<const CStockInfo*>& Range() const { return range_; }
    // The same for every condition of the record.
    void AcquireFormulas(const CFormulaMap* library, const AnalysisParams& record);
    // A compiled copy of the condition's library formula, kept until the
    // next reset; line conditions and unknown formulas are passed over.
    void AcquireFormula(const CFormulaMap* library, const CSelectCondition* condition);
    // The compiled copy of a formula (name upper-cased), or null.
    CExpression* AcquiredFormula(const CString& name, int kind) const;

    // Whether the job goes on: its state is running and its target
    // window, when it had one, still exists.
    bool Running() const;
    // Whether the job had a target window and it went.
    bool TargetGone() const;
    HWND Target() const { return target_; }
    // Sends "Compile Data" to the target window; 0 without one.
    LRESULT Send(WPARAM code, const void* record) const;
    // The job has ended: code 5 with the flags word.
    void SendEnd(std::uint16_t flags) const;
    // The next line id, counting on.
    int NextLineId() { return lineIds_.fetch_add(1); }
    int CurrentLineId() const { return lineIds_.load(); }
    void SetLineIds(int value) { lineIds_.store(value); }

    // The data source serves the stock: its record, its finance record
    // (asked for on first use) and the bars, in the stock's price unit.
    void ShowStock(const CStockInfo& stock, int period);
    // The bars are read in place: they stay alive and unchanged until the
    // next ShowBars.
    void ShowBars(const CStockInfo& stock, const KLineRecord* bars, int count, const ConditionCalcState& state);
    // A finance condition's field of the shown stock as "%.3f" text: a
    // quote field for ids 10000 to 10151, else a finance field. False
    // when the stock has no such value.
    bool FieldValueText(const CSelectCondition& condition, CString& text);

    // Numbers the definitions from the line-id counter into the set and
    // announces them; false without set or definitions.
    bool RegisterResultColumns(ResultColumnSet* set, const ReportColumnList& definitions);
    // The same with the ids the definitions carry.
    bool RegisterBlockColumns(ResultColumnSet* set, const ReportColumnList& definitions);

    bool HistoryMode() const { return historyMode_; }
    void SetHistoryMode(bool on) { historyMode_ = on; }
    // The record's groups: its single condition (with the flag, or the
    // intelligent selection's value mode), else its scheme's groups. A
    // request is prepared from each condition's period unless the period
    // is -1.
    void BuildGroups(const AnalysisParams& record, bool withPeriods);
    // Adds the record's groups to those held: its single condition when
    // single is set, else its scheme's groups; windowA is the record's
    // day window for groups without windows of their own. False without
    // that condition or scheme.
    bool AppendGroups(const AnalysisParams& record, bool single, bool withPeriods, std::int32_t windowA);
    std::vector<std::unique_ptr<ConditionGroupState>>& Groups() { return groups_; }
    // The groups only; the acquired formulas stay for the job.
    void ResetGroups();
    // Everything a job built: groups and formulas.
    void ResetCalcGroups();
    // "1.下列条件同时成立" and its conditions, group by group.
    CString DescribeSelection() const;

private:
    void AnnounceColumns(const ResultColumnSet* set, int firstId, int endId) const;

    std::atomic<int>& state_;
    std::atomic<int>& lineIds_;
    HWND target_{};
    AnalysisParams record_;
    std::vector<const CStockInfo*> range_;
    CKxDataSource source_;
    bool historyMode_ = false;
    std::map<std::string, std::unique_ptr<CExpValue>> acquired_;
    std::vector<std::unique_ptr<ConditionGroupState>> groups_;
};
