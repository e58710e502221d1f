/*
 * Edits the price bars behind a chart region, one at a time or as a whole series. A registered
 * message brings the region; ShowBar puts a bar into the edits and remembers its index and figure.
 * The three bar buttons go through EditBar, which changes a copy of the bars and passes it to
 * ReloadBars to store, recalculate and repaint. Loading and deleting a file also end in
 * ReloadBars, while saving and uploading read the working bars. The file and upload commands
 * accept one-minute, five-minute and day bars.
 */
#include "data/CDlgDataMaintain.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "chart/core/CKxView.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/KLineDataBlock.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketTypes.h"
#include "comm/ServerKinds.h"
#include "data/BarUploadPacket.h"
#include "data/common/TypedBar.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ValueText.h"
#include "formula/CZelMainLink.h"
#include "frame/ChildFrameApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WindowApi.h"
#include "widgets/CZelFileDialogBase.h"

IMPLEMENT_DYNCREATE(CDlgDataMaintain, CZelBaseDialog)
REGISTER_CLASS_ROLE(CDlgDataMaintain, ClassRole::kDataEditor);

BEGIN_MESSAGE_MAP(CDlgDataMaintain, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, CDlgDataMaintain::kModifyButton, &CDlgDataMaintain::OnModify)
    ON_CONTROL(BN_CLICKED, CDlgDataMaintain::kInsertButton, &CDlgDataMaintain::OnInsert)
    ON_CONTROL(BN_CLICKED, CDlgDataMaintain::kDeleteButton, &CDlgDataMaintain::OnDelete)
    ON_CONTROL(BN_CLICKED, CDlgDataMaintain::kDeleteFileButton, &CDlgDataMaintain::OnDeleteFile)
    ON_CONTROL(BN_CLICKED, CDlgDataMaintain::kSaveButton, &CDlgDataMaintain::OnSaveToFile)
    ON_CONTROL(BN_CLICKED, CDlgDataMaintain::kLoadButton, &CDlgDataMaintain::OnLoadFromFile)
    ON_CONTROL(BN_CLICKED, CDlgDataMaintain::kUploadButton, &CDlgDataMaintain::OnUpload)
    ON_CONTROL_RANGE(EN_CHANGE, CDlgDataMaintain::kFirstValueEdit, CDlgDataMaintain::kLastValueEdit,
                     &CDlgDataMaintain::OnValueChanged)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgDataMaintain::OnCompileData)
END_MESSAGE_MAP()

namespace {

constexpr int kAnimatedShow = 5;
constexpr WORD kUploadOption = 4;
constexpr char kBarFilter[] = "数据文件 (*.day;*.min;*.nmn)|*.day;*.min;*.nmn|所有文件 (*.*)|*.*||";
constexpr char kSaveRefusal[] = "只有一分钟、五分钟、日线才能够保存，其他周期只是参照产生！";
// Open, high, low and close, in the order of their edits.
constexpr std::array<std::int32_t KLineRecord::*, 4> kPrices{&KLineRecord::open, &KLineRecord::high,
                                                            &KLineRecord::low, &KLineRecord::close};
constexpr std::array<UINT, 3> kBarButtons{CDlgDataMaintain::kModifyButton, CDlgDataMaintain::kInsertButton,
                                          CDlgDataMaintain::kDeleteButton};

// Minute bars: ((year - 1990) * 10000 + MMDD) * 10000 + hhmm.
CString BarDateHint(int period, std::uint32_t key) {
    CString text;
    if (period == 6) {
        text.Format("%04u年%02u月%02u日", key / 10000, key / 100 % 100, key % 100);
    } else if (period == 1 || period == 2) {
        // For key 3403150935, day is 340315, which gives 1990 + 34 = 2024, month 03 and day 15;
        // the remaining 0935 gives 09:35.
        const std::uint32_t day = key / 10000;
        text.Format("%04u年%02u月%02u日-%02u:%02u", 1990 + day / 10000, day / 100 % 100, day % 100, key / 100 % 100,
                    key % 100);
    }
    return text;
}

CString FileNameOf(const CString& path) { return path.Mid(path.ReverseFind('\\') + 1); }

}  // namespace

CDlgDataMaintain::CDlgDataMaintain() : CZelBaseDialog(IDD, nullptr) {}

BOOL CDlgDataMaintain::CreateModeless() { return Create(IDD, m_pParentWnd) && AnimateShowWindow(kAnimatedShow); }

BOOL CDlgDataMaintain::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    ShowBar(-1);
    m_bChanged = FALSE;
    return TRUE;
}

LRESULT CDlgDataMaintain::OnCompileData(WPARAM, LPARAM lParam) {
    // A zero lParam closes the window. The region pointer is dropped first so that nothing running
    // during the destruction reaches it.
    if (lParam == 0) {
        m_pRegion = nullptr;
        DestroyWindow();
        return 0;
    }
    m_bChanged = FALSE;
    m_pRegion = reinterpret_cast<CCutTechAnalysis*>(lParam);
    ShowBar(-1);
    return 0;
}

void CDlgDataMaintain::OnValueChanged(UINT) {
    // SetDlgItemText makes an edit send EN_CHANGE just as typing does. m_bFilling is set while the
    // code itself writes, so m_bChanged records the user's changes.
    if (!m_bFilling) m_bChanged = TRUE;
}

// Null when the region, its main figure or the figure's block is absent.
KLineDataBlock* CDlgDataMaintain::EditedBlock() const {
    CDrawTechKLine* figure = m_pRegion != nullptr ? m_pRegion->GetMainFigure() : nullptr;
    return figure != nullptr ? figure->GetDataBlock() : nullptr;
}

bool CDlgDataMaintain::HasMainData() const {
    CKxView* view = m_pRegion != nullptr ? m_pRegion->GetView() : nullptr;
    return GetZelMain(view != nullptr ? view->GetMainData() : nullptr) != nullptr;
}

// A negative index asks for the bar at the region's cursor. If that is negative too, or past the
// last bar, the edits are cleared and the bar buttons disabled.
void CDlgDataMaintain::ShowBar(int index) {
    KLineDataBlock* block = EditedBlock();
    if (index < 0 && m_pRegion != nullptr) index = m_pRegion->GetCursorBar();
    // Without a bar nothing of an earlier one stays to be edited.
    if (block == nullptr || index < 0 || index >= block->GetBarCount() || !HasMainData()) {
        ClearBar();
        return;
    }
    for (const UINT button : kBarButtons) GetDlgItem(static_cast<int>(button))->EnableWindow(TRUE);
    m_nSelected = index;
    // Kept beside the index so that EditBar can tell when the region has another main figure and
    // the index no longer belongs to it.
    m_pFigure = m_pRegion->GetMainFigure();
    const KLineRecord& bar = block->working[static_cast<std::size_t>(index)];
    // Prices are stored as whole numbers of 1 / unit: with a unit of 100, 12.34 is stored as 1234.
    // ReadBar multiplies by the same unit.
    const int unit = ::GetPriceUnit(&block->stock);
    const auto decimals = static_cast<short>(GetStockPriceDecimals(FindStockOrCurrent(&block->stock, FALSE)));
    m_bFilling = TRUE;
    CString text;
    text.Format("%u", static_cast<std::uint32_t>(bar.time));
    SetDlgItemText(kDateEdit, text);
    for (std::size_t i = 0; i < kPrices.size(); ++i) {
        const std::int32_t price = bar.*kPrices[i];
        // The sign's place of the formatted value is not wanted in an edit.
        SetDlgItemText(static_cast<int>(kFirstValueEdit + i), FormatIntText(price, price, unit, decimals, 0).Trim());
    }
    text.Format("%.0f", static_cast<double>(bar.volume));
    SetDlgItemText(kVolumeEdit, text);
    // Amounts are kept in thousands, and ReadBar drops the remainder: a typed 1234567 is stored as
    // 1234 and shown again as 1234000.
    text.Format("%.0f", bar.amount * 1000.0);
    SetDlgItemText(kAmountEdit, text);
    SetDlgItemText(kHintText, BarDateHint(m_pRegion->GetPeriod(), static_cast<std::uint32_t>(bar.time)));
    m_bFilling = FALSE;
}

void CDlgDataMaintain::ClearBar() {
    m_nSelected = -1;
    m_bChanged = FALSE;
    m_bFilling = TRUE;
    SetDlgItemText(kDateEdit, "");
    for (UINT id = kFirstValueEdit; id <= kLastValueEdit; ++id) SetDlgItemText(static_cast<int>(id), "");
    SetDlgItemText(kHintText, "");
    m_bFilling = FALSE;
    for (const UINT button : kBarButtons) GetDlgItem(static_cast<int>(button))->EnableWindow(FALSE);
}

// Builds a bar from the edits, or returns nothing if a value does not pass. The caller must have
// made sure that EditedBlock is not null, since the price unit comes from it. Unreadable text in a
// number field becomes 0 through atof and is not reported as an error. The range checks stand
// before the casts because converting a double outside the integer's range is undefined in C++.
std::optional<KLineRecord> CDlgDataMaintain::ReadBar() const {
    const auto number = [this](UINT id) {
        CString text;
        GetDlgItemText(static_cast<int>(id), text);
        return std::atof(text);
    };
    CString date;
    GetDlgItemText(kDateEdit, date);
    // Minute keys pass 2^31.
    const unsigned long long key = std::strtoull(date, nullptr, 10);
    const double volume = number(kVolumeEdit);
    const double amount = number(kAmountEdit) * 0.001;
    if (key == 0 || key > std::numeric_limits<std::uint32_t>::max() ||
        !FitsBarField(volume, std::numeric_limits<std::uint32_t>::max()) ||
        !FitsBarField(amount, std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    // Fields without an edit stay zero, eventId among them, and a modification replaces the whole
    // record.
    KLineRecord bar{};
    // A minute key from 2012 on exceeds 2147483647 and turns negative in the signed field; ShowBar
    // casts it back to unsigned before showing it.
    bar.time = static_cast<std::int32_t>(static_cast<std::uint32_t>(key));
    const int unit = ::GetPriceUnit(&EditedBlock()->stock);
    for (std::size_t i = 0; i < kPrices.size(); ++i) {
        // Rounded, so that a typed 10.01 is not stored as 10.009.
        const double price = std::round(number(kFirstValueEdit + static_cast<UINT>(i)) * unit);
        if (!FitsBarField(price, std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        bar.*kPrices[i] = static_cast<std::int32_t>(price);
    }
    bar.amount = static_cast<std::int32_t>(amount);
    bar.volume = static_cast<std::uint32_t>(volume);
    if (!IsOrderedBar(bar)) return std::nullopt;
    return bar;
}

void CDlgDataMaintain::EditBar(BarEdit edit) {
    KLineDataBlock* block = EditedBlock();
    const int s = m_nSelected;
    // The order of the tests matters: a non-null block implies a non-null region, which the figure
    // comparison then uses. Deleting needs no typed change; the other two edits do.
    if (s < 0 || (!m_bChanged && edit != BarEdit::Delete) || block == nullptr ||
        m_pFigure != m_pRegion->GetMainFigure() || s >= block->GetBarCount()) {
        return;
    }
    if (!HasMainData()) return;
    std::optional<KLineRecord> typed;
    if (edit != BarEdit::Delete) {
        typed = ReadBar();
        if (!typed) {
            AfxMessageBox(kBadBarText);
            return;
        }
    }
    KLineArray bars = block->working;
    const auto at = bars.begin() + s;
    switch (edit) {
    case BarEdit::Modify: *at = *typed; break;
    // Goes in before the selected bar: with bar 3 selected, the new bar becomes 3 and the old one
    // 4. The typed date does not affect the position.
    case BarEdit::Insert: bars.insert(at, *typed); break;
    case BarEdit::Delete: bars.erase(at); break;
    }
    ReloadBars(std::move(bars));
    // After an insertion or deletion the selected index means another bar, so a bar has to be
    // shown again before the next edit.
    ClearBar();
}

void CDlgDataMaintain::OnModify() { EditBar(BarEdit::Modify); }
void CDlgDataMaintain::OnInsert() { EditBar(BarEdit::Insert); }
void CDlgDataMaintain::OnDelete() { EditBar(BarEdit::Delete); }

// Needs a non-null EditedBlock. It fetches the block itself, so it does not depend on a pointer
// taken before OnLoadFromFile calls SetStock. The new bars must be in place before the
// recalculation, and the repaint follows it.
void CDlgDataMaintain::ReloadBars(KLineArray bars) {
    KLineDataBlock* block = EditedBlock();
    block->working = std::move(bars);
    CKxView* view = m_pRegion->GetView();
    m_pRegion->RecalculateEditedBlocks(block, view, TRUE, nullptr);
    CWnd* window = view != nullptr ? view->GetWnd() : nullptr;
    if (window != nullptr && ::IsWindow(window->m_hWnd)) window->Invalidate(TRUE);
}

// Without a region the period is 0, which matches no row. A null refusal makes the failure silent,
// as in OnUpload.
const CDlgDataMaintain::PeriodFiles* CDlgDataMaintain::FilesOfPeriod(const char* refusal) const {
    static constexpr std::array<PeriodFiles, 3> kFiles{{
        {1, kBarKindMinute, "一分钟\\"},
        {2, kBarKindFiveMinutes, "五分钟\\"},
        {6, kBarKindDay, "日线\\"},
    }};
    const int period = m_pRegion != nullptr ? m_pRegion->GetPeriod() : 0;
    for (const PeriodFiles& files : kFiles) {
        if (files.period == period) return &files;
    }
    if (refusal != nullptr) AfxMessageBox(refusal);
    return nullptr;
}

// Takes just the file name from the local data path and puts it under the modified-data folder.
// CreateDirectory makes one level, and its failure when the folder already exists does not matter
// here.
CString CDlgDataMaintain::ProposedFile(const StockCode& code, const PeriodFiles& files) {
    const CString folder = GetAppPath(kPathModifiedData) + files.subFolder;
    ::CreateDirectory(folder, nullptr);
    return folder + FileNameOf(GetLocalDataFilePath(&code, files.dataKind, kPathModeCodeText, nullptr, 1));
}

void CDlgDataMaintain::OnLoadFromFile() {
    const PeriodFiles* files = FilesOfPeriod("只有一分钟、五分钟、日线才能够装入！");
    KLineDataBlock* block = EditedBlock();
    if (files == nullptr || block == nullptr) return;
    const CString proposed = ProposedFile(block->stock, *files);
    const CString folder = proposed.Left(proposed.ReverseFind('\\') + 1);
    CZelFileDialogBase dialog(TRUE, nullptr, FileNameOf(proposed), OFN_HIDEREADONLY, kBarFilter, this);
    // This stores a raw pointer to the text, so folder must live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK) return;
    const std::optional<std::string> bytes = plat::ReadFileContents(dialog.GetPathName().str());
    if (!bytes) {
        AfxMessageBox("文件不存在！");
        return;
    }
    if (bytes->empty()) return;
    // The file is a plain row of KLineRecord structs without a header, the form OnSaveToFile
    // writes, so a change to the struct's layout breaks existing files.
    if (bytes->size() % sizeof(KLineRecord) != 0) {
        AfxMessageBox("无效的文件格式！");
        return;
    }
    const CStockInfo* stock = FindStockOrCurrent(&block->stock, FALSE);
    if (!HasMainData() || stock == nullptr) {
        AfxMessageBox("无此代码！");
        return;
    }
    m_pRegion->SetStock(stock);
    KLineArray bars(bytes->size() / sizeof(KLineRecord));
    std::memcpy(bars.data(), bytes->data(), bytes->size());
    // Event ids live in memory only.
    for (KLineRecord& bar : bars) bar.eventId = 0;
    ReloadBars(std::move(bars));
}

void CDlgDataMaintain::OnSaveToFile() {
    const PeriodFiles* files = FilesOfPeriod(kSaveRefusal);
    const KLineDataBlock* block = EditedBlock();
    if (files == nullptr || block == nullptr) return;
    const CString proposed = ProposedFile(block->stock, *files);
    CZelFileDialogBase dialog(FALSE, nullptr, FileNameOf(proposed), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kBarFilter,
                              this);
    const CString folder = proposed.Left(proposed.ReverseFind('\\') + 1);
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK) return;
    // A copy, so that zeroing the event ids for the file leaves those of the displayed bars alone.
    KLineArray bars = block->working;
    for (KLineRecord& bar : bars) bar.eventId = 0;
    if (!plat::ReplaceFileContents(dialog.GetPathName().str(),
                                   std::string_view(reinterpret_cast<const char*>(bars.data()),
                                                    bars.size() * sizeof(KLineRecord)))) {
        AfxMessageBox("保存失败");
    }
}

// Removes the stock's local data file itself, not a file in the modified-data folder, and gives
// the chart an empty series.
void CDlgDataMaintain::OnDeleteFile() {
    const PeriodFiles* files = FilesOfPeriod(kSaveRefusal);
    KLineDataBlock* block = EditedBlock();
    if (files == nullptr || block == nullptr) return;
    ::DeleteFile(GetLocalDataFilePath(&block->stock, files->dataKind, kPathModeCodeText, nullptr, 1));
    // The region would write its received bars back when it goes.
    block->received.clear();
    ReloadBars(KLineArray());
}

// Sends the working bars as they stand, including edits not saved to a file. The question names
// the server, so the connection is looked up first, and No is the default answer.
void CDlgDataMaintain::OnUpload() {
    const PeriodFiles* files = FilesOfPeriod(nullptr);
    const KLineDataBlock* block = EditedBlock();
    if (files == nullptr || block == nullptr) return;
    const CommConnection* connection =
        GetCommDataManager().FindChannelConnection(static_cast<WORD>(GetMainServerKind()));
    if (connection == nullptr) {
        AfxMessageBox("没有连接网络！");
        return;
    }
    CString question;
    question.Format("向服务器 %s:%i 更新数据。\r\n\r\n确定吗？", connection->Record().name,
                    static_cast<int>(connection->Record().port));
    if (::MessageBox(m_hWnd, question, "提示", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) return;
    SendUploadPacket(kPacketUploadBars, MakeBarUploadPayload(block->stock, files->dataKind, block->working),
                     kUploadOption);
}
