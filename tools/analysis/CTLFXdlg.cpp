/*
 * Builds a spread formula from two instruments and opens the page that displays it. Picking,
 * dropping and the initial stock all fill one of two slots, with m_pCurrentEdit and
 * m_ppCurrentSlot naming the slot in use and its edit field. OnOK reads the controls, has
 * BuildFormulaText write the formula and pass it on for compiling into the public formula, and
 * only then calls OpenArbitragePage. The order matters, because the page is opened for a formula
 * that has to be built already.
 */
#include "tools/analysis/CTLFXdlg.h"

#include <vector>

#include "comm/CStockInfo.h"
#include "comm/StockCode.h"
#include "formula/CExpression.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "formula/FavoriteEntryApi.h"
#include "formula/PublicFormulaObjects.h"
#include "formula/ViewParamBlock.h"
#include "frame/DialogKindApi.h"
#include "frame/PageOpenApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "shell/CCompManLib.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "tools/blocks/CDlgSelectStock.h"
#include "views/CViewCutPage.h"
#include "views/PageParts.h"

IMPLEMENT_DYNCREATE(CTLFXdlg, CZelBaseDialog)
REGISTER_DIALOG_KIND(CTLFXdlg, {.id = 30058});

BEGIN_MESSAGE_MAP(CTLFXdlg, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, CTLFXdlg::kFirstPicker, &CTLFXdlg::OnPickFirst)
    ON_CONTROL(BN_CLICKED, CTLFXdlg::kSecondPicker, &CTLFXdlg::OnPickSecond)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CTLFXdlg::OnCompileDragData)
END_MESSAGE_MAP()

namespace {

constexpr char kArbitrageName[] = "套利分析";
constexpr char kArbitrageFormula[] = "TLFX";
constexpr int kArbitrageFormulaKind = 1;
// The spread's line style, written after the instruments' lines (method
// 0) or after the result's (method 1).
constexpr int kArbitrageLineStyle = 0x40010000;
// Filled with a series name, code, field and style: N1, 600001 and close give N1:"600001$close";
// and with a style the number follows the closing quote after a comma.
constexpr char kArbitrageLineFormat[] = "%s:\"%s$%s\"%s;\r\n";
constexpr const char* kArbitrageFields[] = {"open", "close", "HIGH", "low"};
constexpr int kArbitrageDefaultOperator = 1;

// The stock's name as the formula names its series: without spaces.
CString ArbitrageSeriesName(const CStockInfo* stock) {
    // A null stock gives an empty name, which BuildFormulaText uses as its test for a missing
    // instrument.
    CString name = stock != nullptr ? stock->GetName() : CString();
    name.Remove(' ');
    return name;
}

CString ArbitrageInstrumentText(const CStockInfo& stock) {
    return stock.code.GetCode() + " - " + stock.GetName();
}

CString ArbitrageInstrumentLine(const CString& name, const CStockInfo& stock, const char* field, const CString& style) {
    CString line;
    line.Format(kArbitrageLineFormat, name.GetString(), stock.code.GetCode().GetString(), field,
                style.GetString());
    return line;
}

// Refuses a data text without its variable name, with the message.
bool HasArbitrageVariable(const CString& text, const char* variable) {
    // Find returns -1 when the text is absent, and 0 is a valid match at the start.
    if (text.Find(variable) >= 0) return true;
    CString message;
    message.Format("请使用默认的变量名\" %s \"！", variable);
    AfxMessageBox(message);
    return false;
}

PageFrame* ActiveArbitrageFrame() { return GetActiveChildFrame(); }

}  // namespace

CTLFXdlg::CTLFXdlg() : CTLFXdlg(nullptr) {}

CTLFXdlg::CTLFXdlg(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

void CTLFXdlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kFirstEdit, m_firstEdit);
    DDX_Control(pDX, kSecondEdit, m_secondEdit);
    DDX_Control(pDX, kOperators, m_operators);
    // The member receives the index of the chosen button within its group, or -1 when none is
    // chosen.
    DDX_Radio(pDX, kFirstDataItem, m_nDataItem);
    DDX_Radio(pDX, kFirstMethod, m_nMethod);
}

BOOL CTLFXdlg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_operators.SetCurSel(kArbitrageDefaultOperator);
    // The first slot is current from the start, so an instrument dropped before any picker was
    // used goes there.
    m_pCurrentEdit = &m_firstEdit;
    m_ppCurrentSlot = &m_pFirst;
    PageFrame* frame = ActiveArbitrageFrame();
    PageParts* page = ActivePage(frame);
    if (CStockInfo* shown = page != nullptr ? page->ActiveStock() : nullptr) {
        m_pFirst = FindStockOrCurrent(&shown->code, FALSE);
        if (m_pFirst != nullptr) ShowCurrent();
    }
    // These are the plain expressions; the user may extend them, for example to d1*2, as long as
    // the variable name stays in the text.
    SetDlgItemText(kFirstData, "d1");
    SetDlgItemText(kSecondData, "d2");
    return TRUE;
}

void CTLFXdlg::ShowCurrent() {
    // An empty slot leaves the edit field's text as it is.
    if (m_pCurrentEdit != nullptr && m_ppCurrentSlot != nullptr && *m_ppCurrentSlot != nullptr) {
        m_pCurrentEdit->SetWindowText(ArbitrageInstrumentText(**m_ppCurrentSlot));
    }
}

bool CTLFXdlg::TakeInstrument(const StockCode& code) {
    // The slot pointer is used without a test below, so callers have to make sure it is set:
    // PickInstrument assigns it and OnCompileDragData checks it.
    if (ActiveArbitrageFrame() == nullptr) return false;
    *m_ppCurrentSlot = FindStockOrCurrent(&code, FALSE);
    ShowCurrent();
    return true;
}

void CTLFXdlg::PickInstrument(CZelEdit* edit, CStockInfo** slot) {
    // The slot becomes current before the picker opens and stays so after a cancel, so later drops
    // go to the slot whose button was pressed last.
    m_pCurrentEdit = edit;
    m_ppCurrentSlot = slot;
    ViewParamBlock picked;
    picked.Clear();
    CDlgSelectStock picker(this);
    picker.m_wOptions = CDlgSelectStock::kPickIntoRecord;
    picker.m_pCallerRecord = &picked;
    if (picker.DoModal() == IDOK) TakeInstrument(picked.stockCode);
}

void CTLFXdlg::OnPickFirst() { PickInstrument(&m_firstEdit, &m_pFirst); }

void CTLFXdlg::OnPickSecond() { PickInstrument(&m_secondEdit, &m_pSecond); }

// A dropped formula comes as no record and is not an instrument.
LRESULT CTLFXdlg::OnCompileDragData(WPARAM wParam, LPARAM lParam) {
    if (!CarriesDragRecord(wParam)) return 0;
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (m_pCurrentEdit == nullptr || m_ppCurrentSlot == nullptr || record == nullptr) return 0;
    // A taken instrument answers 0; 1 means that a record arrived while no page frame was active.
    return TakeInstrument(record->stockCode) ? 0 : 1;
}

LRESULT CTLFXdlg::BuildFormulaText(CExpression* formula) {
    const CString firstName = ArbitrageSeriesName(m_pFirst);
    const CString secondName = ArbitrageSeriesName(m_pSecond);
    // Besides refusing unnamed instruments, this protects the dereferences of m_pFirst and
    // m_pSecond below, since a null pointer gives an empty name. A result of 0 makes OnOK report a
    // formula error.
    if (firstName.IsEmpty() || secondName.IsEmpty()) return 0;
    CString style;
    if (m_nMethod == kArbitrage) style.Format(",%i", kArbitrageLineStyle);
    // A data item outside 0 to 3, such as -1 for no choice, falls back to entry 1, close.
    const char* field = kArbitrageFields[m_nDataItem >= 0 && m_nDataItem < 4 ? m_nDataItem : 1];
    const CString firstLine = ArbitrageInstrumentLine(firstName, *m_pFirst, field, style);
    const CString secondLine = ArbitrageInstrumentLine(secondName, *m_pSecond, field, style);
    const int selected = m_operators.GetCurSel();
    if (selected < 0) return 0;
    CString op;
    m_operators.GetLBText(selected, op);
    CString firstData;
    CString secondData;
    GetDlgItemText(kFirstData, firstData);
    GetDlgItemText(kSecondData, secondData);
    // The result -1 tells OnOK that the user has already seen a message. The second text is
    // checked only if the first one passes, so at most one message appears.
    if (!HasArbitrageVariable(firstData, "d1") || !HasArbitrageVariable(secondData, "d2")) return -1;
    // Each occurrence is replaced: with the series name N1, d1*2+d1 becomes N1*2+N1.
    firstData.Replace("d1", firstName);
    secondData.Replace("d2", secondName);
    CString resultLine;
    // The number 1073807360 is kArbitrageLineStyle in decimal, so the style goes either on both
    // instrument lines or on the result line. With d1, d2 and a minus operator the first form
    // gives 计算结果:N1-N2;
    resultLine.Format(m_nMethod == kArbitrage ? "计算结果:%s%s%s;\r\n" : "计算结果:%s%s%s,1073807360;\r\n",
                      firstData.GetString(), op.GetString(), secondData.GetString());
    // The text is kept in a member, so the pointer passed below stays valid after this method
    // returns, until the text is next changed.
    m_formulaText.Format("%s%s%s", firstLine.GetString(), secondLine.GetString(), resultLine.GetString());
    return GetCompManLib()->OnMessage(g_msgCompileDragData, reinterpret_cast<WPARAM>(m_formulaText.GetString()),
                                      reinterpret_cast<LPARAM>(formula));
}

void CTLFXdlg::OnOK() {
    // Brings the radio buttons' state into m_nDataItem and m_nMethod, which BuildFormulaText
    // reads.
    if (!UpdateData(TRUE)) return;
    if (m_pFirst == nullptr || m_pSecond == nullptr) {
        AfxMessageBox("必须选择代码！");
        return;
    }
    CExpression* formula = GetPublicFormulaObjects().FindFormula(kArbitrageFormula, kArbitrageFormulaKind);
    if (formula == nullptr) {
        AfxMessageBox("套利分析公式没有定义！");
        return;
    }
    const LRESULT built = BuildFormulaText(formula);
    // The missing variable name was reported by HasArbitrageVariable, so the dialog stays open
    // without a second message.
    if (built == -1) return;
    if (built == 0) {
        AfxMessageBox("解析套利分析公式错误！");
        return;
    }
    // If the page cannot be opened, the dialog stays with its entries so the user can try again.
    if (OpenArbitragePage()) EndDialog(IDOK);
}

bool CTLFXdlg::OpenArbitragePage() {
    PageFrame* frame = OpenPageByName(kArbitrageName, FALSE);
    if (frame == nullptr) {
        AfxMessageBox("套利分析页面不存在！");
        return false;
    }
    CViewCutPage* page = ViewOfPage(ActivePage(frame));
    if (page == nullptr) {
        AfxMessageBox("打开套利分析页面错误！");
        return false;
    }
    // The stock first: showing it lays the page out again, which would
    // drop groups shown before. The groups go to the frame's focus view,
    // which the page opened behind this dialog is not yet.
    page->ShowStock(m_pFirst, 0);
    frame->SetFocusView(page);
    std::vector<FavoriteGroup> groups;
    // Having no groups is reported but is no failure: the page remains open with the stock, and
    // the method still returns true.
    if (ReadFavoriteGroups(kArbitrageName, groups) <= 0) {
        AfxMessageBox("套利分析组合图不存在，请手手工加入！");
    } else {
        page->ShowFavouriteGroups(groups);
    }
    // Runs with or without groups, after everything has been handed to the page.
    frame->OnAfterLoad();
    return true;
}
