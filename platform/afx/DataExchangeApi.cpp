/*
 * Moves values between dialog controls and members, in the direction m_bSaveAndValidate gives, and
 * checks them. Each transfer first has the CDataExchange prepare its control, which also makes
 * that control the one a later check refers to. Numbers pass through a parser and a type range
 * test before the member is written; lists and combo boxes share helpers driven by a table of
 * message numbers. Every rejected value ends in Refuse, which does not return, so the transfers
 * and checks need no error result.
 */
#include "platform/afx/DataExchangeApi.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/afx/CDataExchange.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/core/CNotSupportedException.h"
#include "platform/core/StringTable.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat {
namespace {

CString ControlText(HWND control) {
    CString text;
    CWnd::FromHandle(control)->GetWindowText(text);
    return text;
}

// The text without the blanks around it.
std::string Trimmed(const CString& text) {
    const std::string whole(static_cast<LPCTSTR>(text));
    const std::size_t begin = whole.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return whole.substr(begin, whole.find_last_not_of(" \t") - begin + 1);
}

// Accepts decimal text only when all of it is used: " 42 " gives 42, while "12a" and "1 2" stop
// early and fail. Empty text needs its own test, since strtoll would return 0 for it with stop at
// the end.
bool ParseWhole(const CString& text, long long& value) {
    const std::string digits = Trimmed(text);
    if (digits.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    char* stop = nullptr;
    value = std::strtoll(digits.c_str(), &stop, 10);
    return !errno && !*stop;
}

// The finite test covers overflow, as "1e999" becomes infinity, and also the words "inf" and
// "nan", which strtod reads as numbers.
bool ParseReal(const CString& text, double& value) {
    const std::string digits = Trimmed(text);
    if (digits.empty()) return false;
    char* stop = nullptr;
    value = std::strtod(digits.c_str(), &stop);
    return !*stop && std::isfinite(value);
}

// Tells the user why the field is refused ("%1" and "%2" of the prompt
// filled in) and ends the exchange.
[[noreturn]] void Refuse(CDataExchange* pDX, UINT prompt, UINT type, const CString& first = CString(),
                         const CString& second = CString()) {
    CString text;
    StringTable::Load(prompt, text);
    text.Replace("%1", first);
    text.Replace("%2", second);
    AfxMessageBox(text, type, prompt);
    pDX->Fail();
}

// Parses into a long long so that a value too large for the member is still seen before the cast:
// "3000000000" is accepted for a UINT but refused for a 32-bit int, and "-1" is refused for a
// UINT. A refused text leaves the member unchanged.
template <class Whole>
void ExchangeWhole(CDataExchange* pDX, int nIDC, Whole& value, UINT prompt) {
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        const bool fits = ParseWhole(ControlText(control), parsed) && parsed >= std::numeric_limits<Whole>::min() &&
                          parsed <= static_cast<long long>(std::numeric_limits<Whole>::max());
        if (!fits) Refuse(pDX, prompt, MB_OK);
        value = static_cast<Whole>(parsed);
    } else {
        ::SetWindowText(control, std::to_string(value).c_str());
    }
}

// The precision counts significant digits, not decimals: with 6 digits 0.5 gives "0.5" and 1234567
// gives "1.23457e+06", a form ParseReal accepts too.
CString RealText(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

template <class Real>
void ExchangeReal(CDataExchange* pDX, int nIDC, Real& value, int digits) {
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double parsed = 0;
        // A double can hold values beyond a float's range, so "1e39" parses but is refused for a
        // float member before the cast.
        if (!ParseReal(ControlText(control), parsed) || std::fabs(parsed) > std::numeric_limits<Real>::max()) {
            Refuse(pDX, AFX_IDP_PARSE_REAL, MB_OK);
        }
        value = static_cast<Real>(parsed);
    } else {
        ::SetWindowText(control, RealText(value, digits));
    }
}

// The limits belong to the range and nothing is checked while loading. The DDX_ call has already
// stored the value, so a member refused here keeps the number that is out of range.
template <class Whole>
void CheckWholeRange(CDataExchange* pDX, Whole value, Whole minVal, Whole maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    Refuse(pDX, AFX_IDP_PARSE_INT_RANGE, MB_ICONEXCLAMATION, std::to_string(minVal).c_str(),
           std::to_string(maxVal).c_str());
}

void CheckRealRange(CDataExchange* pDX, double value, double minVal, double maxVal, int digits) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    Refuse(pDX, AFX_IDP_PARSE_REAL_RANGE, MB_ICONEXCLAMATION, RealText(minVal, digits), RealText(maxVal, digits));
}

// Asks the control itself through its dialog code, so the answer does not depend on a window class
// name or on button style bits.
bool IsRadioButton(HWND control) { return (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0; }

}  // namespace
}  // namespace plat

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = plat::ControlText(control);
    } else {
        ::SetWindowText(control, value);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { plat::ExchangeWhole(pDX, nIDC, value, AFX_IDP_PARSE_INT); }

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { plat::ExchangeWhole(pDX, nIDC, value, AFX_IDP_PARSE_UINT); }

void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { plat::ExchangeWhole(pDX, nIDC, value, AFX_IDP_PARSE_INT); }

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { plat::ExchangeReal(pDX, nIDC, value, FLT_DIG); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { plat::ExchangeReal(pDX, nIDC, value, DBL_DIG); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

// Walks the siblings from the first button in window order, counting only radio buttons. With
// three of them and value 1, loading checks the second and clears the others; a value of -1
// matches no index and clears all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    const HWND first = pDX->PrepareCtrl(nIDC);
    // Stays -1 unless the loop meets a checked button.
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND button = first; button; button = ::GetNextWindow(button, GW_HWNDNEXT)) {
        // WS_GROUP marks the start of the next group. The first button is exempt because it
        // normally carries the style itself.
        if (button != first && (::GetWindowLong(button, GWL_STYLE) & WS_GROUP)) break;
        // Other controls standing between the buttons are passed over without using up an index.
        if (!plat::IsRadioButton(button)) continue;
        if (!pDX->m_bSaveAndValidate) {
            ::SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        } else if (::SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            value = index;
        }
        ++index;
    }
}

namespace {

// The messages a list box and a combo box share under their own numbers.
struct ListSelectionMessages {
    UINT getCurSel;
    UINT setCurSel;
    UINT getTextLen;
    UINT getText;
    UINT selectString;
};
// The initialisers follow the field order of ListSelectionMessages; a swapped pair would compile
// and send the wrong message.
constexpr ListSelectionMessages kListBoxSelection{LB_GETCURSEL, LB_SETCURSEL, LB_GETTEXTLEN, LB_GETTEXT, LB_SELECTSTRING};
constexpr ListSelectionMessages kComboBoxSelection{CB_GETCURSEL, CB_SETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_SELECTSTRING};

void ExchangeListIndex(CDataExchange* pDX, int nIDC, int& index, const ListSelectionMessages& messages) {
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        index = static_cast<int>(::SendMessage(control, messages.getCurSel, 0, 0));
    } else {
        ::SendMessage(control, messages.setCurSel, static_cast<WPARAM>(index), 0);
    }
}

// Asks for the index, then the length, then the text, as the buffer must be sized before the
// control fills it. Both error results are negative, so no selection gives an empty string.
CString ListSelectedText(HWND control, const ListSelectionMessages& messages) {
    const LRESULT index = ::SendMessage(control, messages.getCurSel, 0, 0);
    if (index < 0) return {};
    const LRESULT length = ::SendMessage(control, messages.getTextLen, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    CString text;
    ::SendMessage(control, messages.getText, static_cast<WPARAM>(index),
                  reinterpret_cast<LPARAM>(text.GetBuffer(static_cast<int>(length))));
    text.ReleaseBuffer();
    return text;
}

// Whether loading the string selected an item.
bool ListSelectString(HWND control, const CString& value, const ListSelectionMessages& messages) {
    // Start index -1 searches the whole list from its top; a failed search returns a negative
    // value.
    return ::SendMessage(control, messages.selectString, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))) >= 0;
}

// The low two bits hold the combo box kind as a number, not as separate flags: CBS_DROPDOWNLIST is
// 3 and includes the bit of CBS_DROPDOWN, so the whole field is compared.
bool ComboHasEdit(HWND combo) {
    return (::GetWindowLong(combo, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST;
}

}  // namespace

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    ExchangeListIndex(pDX, nIDC, index, kListBoxSelection);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    ExchangeListIndex(pDX, nIDC, index, kComboBoxSelection);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ListSelectedText(control, kListBoxSelection);
    } else {
        ListSelectString(control, value, kListBoxSelection);
    }
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    const HWND control = pDX->PrepareCtrl(nIDC);
    CWnd* combo = CWnd::FromHandle(control);
    if (pDX->m_bSaveAndValidate) {
        // The edit may hold typed text that matches no item, so its window text is the value
        // rather than the selection.
        if (ComboHasEdit(control)) {
            combo->GetWindowText(value);
        } else {
            value = ListSelectedText(control, kComboBoxSelection);
        }
    } else if (!ListSelectString(control, value, kComboBoxSelection) && ComboHasEdit(control)) {
        combo->SetWindowText(value);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // The exchange runs for loading and again for saving; an object that already has a window is
    // left as it is.
    if (rControl.m_hWnd) return;
    if (!rControl.SubclassWindow(pDX->PrepareCtrl(nIDC))) AfxThrowNotSupportedException();
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    plat::CheckWholeRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    plat::CheckWholeRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    plat::CheckWholeRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal) {
    plat::CheckRealRange(pDX, value, minVal, maxVal, FLT_DIG);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) {
    plat::CheckRealRange(pDX, value, minVal, maxVal, DBL_DIG);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (!pDX->m_bSaveAndValidate) {
        // The limit goes to the control prepared last, so this call has to come directly after the
        // DDX_Text call of its field.
        if (pDX->m_bEditLastControl) ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    // A text of exactly nChars passes: with 10, length 10 is accepted and 11 refused.
    if (value.GetLength() > nChars) {
        plat::Refuse(pDX, AFX_IDP_PARSE_STRING_SIZE, MB_ICONEXCLAMATION, std::to_string(nChars).c_str());
    }
}
