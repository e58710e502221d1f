#pragma once
// "数据维护": the bars of the stock a K-line region shows, corrected one
// by one (the bar double-clicked in the chart), loaded from a file, saved
// to a file, deleted from the local files or sent to the main quote
// server. Modeless; edits reach the chart only through its shown bars.

#include <optional>

#include "disk/files/KLineRecord.h"
#include "widgets/CZelBaseDialog.h"

class CCutTechAnalysis;
class CDrawTechKLine;
struct KLineDataBlock;
struct StockCode;

class CDlgDataMaintain : public CZelBaseDialog {
    DECLARE_DYNCREATE(CDlgDataMaintain)
public:
    static constexpr UINT IDD = 196;
    static constexpr UINT kDateEdit = 10132;
    // Open, high, low, close, volume, amount.
    static constexpr UINT kFirstValueEdit = 1158;
    static constexpr UINT kLastValueEdit = 1163;
    static constexpr UINT kVolumeEdit = 1162;
    static constexpr UINT kAmountEdit = 1163;
    static constexpr UINT kInsertButton = 10064;
    static constexpr UINT kModifyButton = 10070;
    static constexpr UINT kDeleteButton = 1016;
    static constexpr UINT kDeleteFileButton = 10352;
    static constexpr UINT kSaveButton = 10065;
    static constexpr UINT kLoadButton = 10066;
    static constexpr UINT kUploadButton = 10067;
    static constexpr UINT kHintText = 10186;

    // Made by class name; the region comes with the first "Compile Data".
    CDlgDataMaintain();
    // Makes the window and shows it.
    BOOL CreateModeless() override;

    // The editing of the selected bar: the edits replace it, go in before
    // it, or it goes.
    void OnModify();
    void OnInsert();
    void OnDelete();
    void OnDeleteFile();
    void OnSaveToFile();
    void OnLoadFromFile();
    void OnUpload();
    void OnValueChanged(UINT id);
    // lParam: the region whose double-clicked bar is shown; 0 when the
    // region goes, which closes the editor.
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);

    CCutTechAnalysis* GetRegion() const { return m_pRegion; }
    int GetSelectedBar() const { return m_nSelected; }
    BOOL IsChanged() const { return m_bChanged; }

protected:
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    enum class BarEdit { Modify, Insert, Delete };
    struct PeriodFiles {
        int period;
        WORD dataKind;
        const char* subFolder;
    };

    // The region's first figure and its bars; null without.
    KLineDataBlock* EditedBlock() const;
    void ShowBar(int index);
    void ClearBar();
    void EditBar(BarEdit edit);
    // The typed bar; none when a value does not fit its field, the date is
    // 0 or the prices are not low <= open, close <= high.
    std::optional<KLineRecord> ReadBar() const;
    bool HasMainData() const;
    // The figure shows the bars and the page is drawn again.
    void ReloadBars(KLineArray bars);
    // The files of the region's period; null (after the message, when
    // given) for other periods.
    const PeriodFiles* FilesOfPeriod(const char* refusal) const;
    // The name of the stock's local bar file (a futures contract's goes
    // by its month code) in the period's folder of the edited data, which
    // is made when missing.
    static CString ProposedFile(const StockCode& code, const PeriodFiles& files);

    CCutTechAnalysis* m_pRegion = nullptr;
    CDrawTechKLine* m_pFigure = nullptr;
    BOOL m_bChanged = FALSE;
    // While the editor fills the edits, their changes are not the user's.
    BOOL m_bFilling = FALSE;
    int m_nSelected = -1;
};
