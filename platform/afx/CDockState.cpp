/*
 * Moves a list of bar records to and from the application's profile or an archive. Both ways go
 * through ForEachField, which fixes the set and order of the numbers and hands each to a callback
 * that writes or reads it; the id list follows with its own count. The profile finds values by
 * section and key, the archive purely by position. Loading clears the list first, and an overlong
 * count is cut short in the profile but throws in an archive.
 */
#include "platform/afx/CDockState.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "platform/afx/CWinApp.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/gdi/SystemMetricsApi.h"

IMPLEMENT_SERIAL(CDockState, CObject, 1)

namespace plat {
namespace {

// More bars than a frame has, or a longer row list: a damaged state.
constexpr LONG kMaxDockedBars = 1024;

// Calls field(key, value) for each number of a bar's record, in the
// order they are stored.
template <class Field>
void ForEachField(CControlBarInfo& info, Field&& field) {
    // Each field passes through a LONG and is assigned back, so one list serves both directions: a
    // reading callback takes the LONG by reference and changes it, a writing one takes it by value
    // and the field keeps its number.
    const auto number = [&](const char* key, auto& value) {
        LONG stored = static_cast<LONG>(value);
        field(key, stored);
        value = static_cast<std::remove_reference_t<decltype(value)>>(stored);
    };
    // The order from here on is the archive's layout: adding, removing or moving a line makes
    // stored archives unreadable. In the profile the key strings matter instead.
    number("BarID", info.m_nBarID);
    number("Visible", info.m_bVisible);
    number("Floating", info.m_bFloating);
    number("Horz", info.m_bHorz);
    number("DockBar", info.m_bDockBar);
    number("XPos", info.m_pointPos.x);
    number("YPos", info.m_pointPos.y);
    number("MRUDockID", info.m_uMRUDockID);
    number("MRUDockLeftPos", info.m_rectMRUDockPos.left);
    number("MRUDockTopPos", info.m_rectMRUDockPos.top);
    number("MRUDockRightPos", info.m_rectMRUDockPos.right);
    number("MRUDockBottomPos", info.m_rectMRUDockPos.bottom);
    number("MRUFloatStyle", info.m_dwMRUFloatStyle);
    number("MRUFloatXPos", info.m_ptMRUFloatPos.x);
    number("MRUFloatYPos", info.m_ptMRUFloatPos.y);
    number("DockedHorzCX", info.m_sizeDockedH.cx);
    number("DockedHorzCY", info.m_sizeDockedH.cy);
    number("DockedVertCX", info.m_sizeDockedV.cx);
    number("DockedVertCY", info.m_sizeDockedV.cy);
    number("FloatCX", info.m_sizeFloat.cx);
    number("FloatCY", info.m_sizeFloat.cy);
}

CString BarSection(LPCTSTR profile, std::size_t index) {
    CString section;
    // Numbered from 0 by place in the list, not by bar id: profile "Main" gives "Main-Bar0",
    // "Main-Bar1".
    section.Format("%s-Bar%d", profile, static_cast<int>(index));
    return section;
}

CString SummarySection(LPCTSTR profile) {
    CString section;
    section.Format("%s-Summary", profile);
    return section;
}

CString BarKey(std::size_t index) {
    CString key;
    key.Format("Bar#%d", static_cast<int>(index));
    return key;
}

LONG CheckedCount(LONG count) {
    // 0 and 1024 pass, -1 and 1025 throw. The check comes before the loop, so a damaged count
    // cannot make it read or allocate without end.
    if (count < 0 || count > kMaxDockedBars) AfxThrowArchiveException(CArchiveException::badIndex);
    return count;
}

}  // namespace
}  // namespace plat

void CDockState::SaveState(LPCTSTR lpszProfileName) const {
    CWinApp* app = AfxGetApp();
    if (!app || !lpszProfileName) return;
    for (std::size_t i = 0; i < m_arrBarInfo.size(); ++i) {
        const CString section = plat::BarSection(lpszProfileName, i);
        // A copy, because ForEachField needs a record it can assign to and this method is const.
        CControlBarInfo info = m_arrBarInfo[i];
        plat::ForEachField(info, [&](const char* key, LONG value) { app->WriteProfileInt(section, key, value); });
        app->WriteProfileInt(section, "Bars", static_cast<int>(info.m_arrBarID.size()));
        for (std::size_t bar = 0; bar < info.m_arrBarID.size(); ++bar) {
            app->WriteProfileInt(section, plat::BarKey(bar), static_cast<int>(info.m_arrBarID[bar]));
        }
    }
    const CString summary = plat::SummarySection(lpszProfileName);
    // The count decides what LoadState reads. After saving five bars and then three, the sections
    // Bar3 and Bar4 may remain, but loading stops after Bar2.
    app->WriteProfileInt(summary, "Bars", static_cast<int>(m_arrBarInfo.size()));
    app->WriteProfileInt(summary, "ScreenCX", ::GetSystemMetrics(SM_CXSCREEN));
    app->WriteProfileInt(summary, "ScreenCY", ::GetSystemMetrics(SM_CYSCREEN));
}

void CDockState::LoadState(LPCTSTR lpszProfileName) {
    Clear();
    CWinApp* app = AfxGetApp();
    if (!app || !lpszProfileName) return;
    const int count = static_cast<int>(app->GetProfileInt(plat::SummarySection(lpszProfileName), "Bars", 0));
    // A count above the limit is cut to it; zero or a negative one reads nothing.
    for (int i = 0; i < std::min<int>(count, plat::kMaxDockedBars); ++i) {
        const CString section = plat::BarSection(lpszProfileName, static_cast<std::size_t>(i));
        CControlBarInfo info;
        plat::ForEachField(info, [&](const char* key, LONG& value) {
            // The field's present value is the default, so a missing key keeps what
            // CControlBarInfo starts with: a bar without "Visible" is visible.
            value = static_cast<LONG>(app->GetProfileInt(section, key, value));
        });
        const int bars = static_cast<int>(app->GetProfileInt(section, "Bars", 0));
        for (int bar = 0; bar < std::min<int>(bars, plat::kMaxDockedBars); ++bar) {
            info.m_arrBarID.push_back(app->GetProfileInt(section, plat::BarKey(static_cast<std::size_t>(bar)), 0));
        }
        // A missing section leaves the id at 0, which names no bar, so such a record is dropped.
        if (info.m_nBarID != 0) m_arrBarInfo.push_back(std::move(info));
    }
}

void CDockState::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_arrBarInfo.size());
        // Copied for each pass, since ForEachField writes the fields back.
        for (CControlBarInfo info : m_arrBarInfo) {
            plat::ForEachField(info, [&](const char*, LONG value) { ar << value; });
            ar << static_cast<LONG>(info.m_arrBarID.size());
            for (const UINT id : info.m_arrBarID) ar << static_cast<DWORD>(id);
        }
        return;
    }
    Clear();
    LONG count = 0;
    ar >> count;
    // Counts down from the checked number, so the count is tested once, before the first record is
    // read.
    for (LONG i = plat::CheckedCount(count); i > 0; --i) {
        CControlBarInfo info;
        // By reference, so that what the archive yields reaches the field.
        plat::ForEachField(info, [&](const char*, LONG& value) { ar >> value; });
        LONG bars = 0;
        ar >> bars;
        for (LONG bar = plat::CheckedCount(bars); bar > 0; --bar) {
            DWORD id = 0;
            ar >> id;
            info.m_arrBarID.push_back(id);
        }
        // Added when its id list is complete: an exception midway leaves whole records in the list
        // and no partial one.
        m_arrBarInfo.push_back(std::move(info));
    }
}
