/*
 * Registers the default colours, fonts, options and cursors, looks them up by id, and reads and
 * writes the profile files behind the settings. The constructor restores just the font zoom;
 * InitDefaultItems must run before the lookups can find the default items. The lookup lists hold
 * raw pointers to items that this object's arrays and vectors own. The two-file profile operations
 * share one pattern: choose the files, handle the first, then call themselves with the second as
 * the only file. The page style methods read the window style file and keep the current style in
 * m_pageStyle.
 */
#include "foundation/CPublicData.h"

#include <cmath>
#include <cstdlib>

#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/DataTipHost.h"
#include "foundation/DefaultSettingItems.h"
#include "foundation/HelpText.h"
#include "foundation/IniFile.h"
#include "foundation/ProfileFiles.h"
#include "foundation/RunLog.h"
#include "foundation/SystemUtilities.h"
#include "platform/core/LibraryApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CStdioFile.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/ProfileApi.h"
#include "platform/sys/RegistryApi.h"

namespace {

constexpr char kFontZoomKey[] = "Software\\Brackwell Corp\\Client Software\\vtq股票分析软件\\Font Settings";
constexpr char kFontZoomValue[] = "Font Zoom";
constexpr double kFontZoomStep = 0.1;

// The stored factor; 1.0 without a key or value and for 0.0. A value that
// is not a 4-byte number is damaged: it gives 1.0 and an error line.
float ReadFontZoom() {
    HKEY key{};
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kFontZoomKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 1.0F;
    float zoom = 1.0F;
    DWORD size = sizeof zoom;
    const LONG read = RegQueryValueEx(key, kFontZoomValue, nullptr, nullptr, reinterpret_cast<LPBYTE>(&zoom), &size);
    RegCloseKey(key);
    if (read == ERROR_FILE_NOT_FOUND) return 1.0F;
    // A value longer than 4 bytes makes the query fail, as the buffer is too small; a shorter one
    // succeeds and shows only in size. The last test catches 4 bytes that form a NaN or an
    // infinity, which would spoil all later zoom arithmetic.
    if (read != ERROR_SUCCESS || size != sizeof zoom || !std::isfinite(zoom)) {
        WriteErrorLine(kLogModuleChart, "CPublicData", __LINE__, "Font Zoom damaged, 1.0 used");
        return 1.0F;
    }
    return zoom == 0.0F ? 1.0F : zoom;
}

// Only into an existing key: the key is never created here.
void StoreFontZoom(float zoom) {
    HKEY key{};
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kFontZoomKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    RegSetValueEx(key, kFontZoomValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&zoom), sizeof zoom);
    RegCloseKey(key);
}

// Cursor slots and the cursor resources they hold; slot 0 has the arrow.
struct CursorSlot {
    int slot;
    WORD resource;
};
// Slots not listed here, such as 1 to 6, stay null, and GetCursor returns null for them. Slots 12
// and 13 share one resource.
constexpr CursorSlot kResourceCursors[] = {{7, 28542}, {8, 28543},  {9, 28544}, {10, 28545},
                                           {CPublicData::kPanCursorSlot, 28546}, {13, 28546}, {16, 28562}};

template <class Item>
Item* FindListed(const std::vector<Item*>& items, int id) {
    // Ids are cut to 16 bits before the comparison, so 65675 (65536 + 139) finds item 139. With
    // duplicate ids the first in list order wins.
    const auto wanted = static_cast<std::int16_t>(id);
    for (Item* item : items) {
        if (item != nullptr && item->id == wanted) return item;
    }
    return nullptr;
}

constexpr DWORD kPublicIniValueBuffer = 128;

// An empty first file takes the second's place; with neither, the default
// profile file serves.
void ChooseProfileFiles(CString& file, CString& secondFile) {
    // Emptying the second name after the move keeps the callers from handling the same file twice.
    if (file.IsEmpty() && !secondFile.IsEmpty()) {
        file = secondFile;
        secondFile.Empty();
    }
    if (file.IsEmpty()) file = GetDefaultProfileFile();
}

// Appends the section's lines as they stand, up to the next section.
void ScanSectionLines(LPCTSTR section, std::vector<CString>& keys, const CString& file) {
    CStdioFile text;
    if (!text.Open(file, CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeText)) return;
    const CString header = "[" + CString(section) + "]";
    bool inSection = false;
    try {
        for (CString line; text.ReadString(line);) {
            if (!inSection) {
                // The whole line must equal the header, case aside; a header with trailing spaces
                // isn't recognised.
                inSection = line.CompareNoCase(header) == 0;
            } else if (line.Left(1) == "[") {
                break;
            } else {
                keys.push_back(line);
            }
        }
        text.Close();
    } catch (CFileException* error) {
        // The exception comes as a pointer that the catcher must delete. Abort closes the file
        // without throwing again, and the lines appended before the failure stay in keys.
        error->Delete();
        text.Abort();
    }
}

// Appends the names the profile lists, or the raw lines when it lists none.
void AppendNamesOrLines(LPCTSTR section, std::vector<CString>& keys, const CString& file, ULONGLONG size) {
    // The count is taken first because keys may already hold names from an earlier file; only
    // growth shows that this profile listed something.
    const std::size_t before = keys.size();
    AppendProfileNames(section, file, size, keys);
    if (size > 2 && keys.size() == before) ScanSectionLines(section, keys, file);
}

}  // namespace

int CPublicData::ReadSectionKeys(LPCTSTR section, std::vector<CString>& keys, CString file,
                                 CString secondFile) {
    ChooseProfileFiles(file, secondFile);
    if (!ProfileFileExists(file)) {
        // The second file is passed as the first with no second behind it, so the recursion goes
        // one level deep and the default profile file doesn't come in.
        return secondFile.IsEmpty() ? 0 : ReadSectionKeys(section, keys, secondFile);
    }
    const ULONGLONG size = ProfileFileSize(file);
    if (size > 0) AppendNamesOrLines(section, keys, file, size);
    if (!secondFile.IsEmpty()) ReadSectionKeys(section, keys, secondFile);
    return size > 0 ? 1 : 0;
}

int CPublicData::ReadIniString(LPCTSTR section, LPCTSTR key, CString& value, CString file,
                               CString secondFile) {
    ChooseProfileFiles(file, secondFile);
    char read[kPublicIniValueBuffer] = {};
    if (ProfileFileExists(file)) GetPrivateProfileString(section, key, "", read, sizeof read, file);
    // An empty string stands for a missing file, a missing key and an empty value alike, and each
    // of them passes the question to the second file.
    if (read[0] == '\0') return secondFile.IsEmpty() ? 0 : ReadIniString(section, key, value, secondFile);
    value = read;
    // The second file overrides: with 5 in the first and 8 in the second, value ends as 8. If the
    // second has nothing, the inner call leaves value at 5, and its 0 is ignored because a value
    // was found.
    if (!secondFile.IsEmpty()) ReadIniString(section, key, value, secondFile);
    return 1;
}

int CPublicData::WriteIniString(LPCTSTR section, LPCTSTR key, LPCTSTR value, CString file,
                                CString secondFile) {
    ChooseProfileFiles(file, secondFile);
    // The check comes before the write because WritePrivateProfileString would create a missing
    // file.
    if (!ProfileFileExists(file)) {
        return secondFile.IsEmpty() ? 0 : WriteIniString(section, key, value, secondFile);
    }
    WritePrivateProfileString(section, key, value, file);
    if (!secondFile.IsEmpty()) WriteIniString(section, key, value, secondFile);
    return 1;
}

int CPublicData::ReadIniIntList(LPCTSTR section, LPCTSTR key, std::vector<int>& list) {
    CString value;
    if (!ReadIniString(section, key, value, CString())) return 0;
    int start = 0;
    // Tokenize skips empty pieces and sets start to -1 when none is left, which ends the loop.
    // "3;;x7;12" appends 3, 0 and 12 to whatever the list already holds.
    for (CString piece = value.Tokenize(";", start); start >= 0; piece = value.Tokenize(";", start)) {
        list.push_back(std::atoi(piece));
    }
    return 1;
}

int CPublicData::ReadIniInt(LPCTSTR section, LPCTSTR key, int& value, LPCTSTR file) {
    const CString path = file != nullptr ? CString(file) : GetDefaultProfileFile();
    if (!ProfileFileExists(path)) return 0;
    // A missing key can't be told from a stored 0: both set value to 0 and return 1, so a default
    // that the caller put into value is lost whenever the file exists.
    value = static_cast<int>(GetPrivateProfileInt(section, key, 0, path));
    return 1;
}

int CPublicData::FillBlockList(int kind, std::vector<CString>* names, LPCTSTR stopName) {
    return m_blockLists.FillBlockList(kind, names, stopName);
}

int CPublicData::GetSystemBlockCount() { return m_blockLists.GetSystemBlockCount(); }

CString CPublicData::GetSystemBlockName(int index) { return m_blockLists.GetSystemBlockName(index); }

bool CPublicData::IsBlockNameUsed(LPCTSTR name) { return m_blockLists.IsBlockNameUsed(name); }

int CPublicData::WriteBlockDefinitions(LPCTSTR name, LPCTSTR category, LPCTSTR file, BlockDefinitionOp op,
                                       LPCTSTR newName, LPCTSTR secondFile) {
    return m_blockLists.WriteBlockDefinitions(name, category, file, op, newName, secondFile);
}

int CPublicData::RebuildBlockDef() { return m_blockLists.RebuildBlockDef(); }

CPublicData::CPublicData() : m_fontZoom(ReadFontZoom()) {}

// For the static instance this runs at program exit, so a changed zoom reaches the registry only
// then.
CPublicData::~CPublicData() { StoreFontZoom(m_fontZoom); }

// The order matters: the tip style and NotifyTipStyle look up items by id, so the colours and
// fonts must be registered first. A second run would append the indicator line colours and options
// again.
int CPublicData::InitDefaultItems() {
    RebuildBlockDef();
    RegisterColourItems();
    RegisterFontItems();
    RegisterOptionItems();
    LoadCursors();
    m_periodCountCap = 3;
    // The bits are added to the default pair, keeping any set there earlier, and the pair is then
    // copied whole. Later SetChartFlags and ClearChartFlags calls change only the copy.
    DefaultChartFlags()[0] |= kDefaultChartFlags;
    m_chartFlags = DefaultChartFlags();
    m_reportTipStyle = {GetColorItem(139), GetColorItem(140), GetFontItem(2018)};
    NotifyTipStyle();
    return 1;
}

void CPublicData::RegisterColourItems() {
    for (const DefaultColourItem& row : DefaultColourItems()) {
        ColorItem* item = nullptr;
        // Rows with this marker have no numbered member: each gets a new item, and its place among
        // such rows becomes its index for GetIndicatorLineColor. The items are allocated singly,
        // so pointers to them stay valid while the vector grows.
        if (row.member == kIndicatorLineMember) {
            item = m_indicatorLineColors.emplace_back(std::make_unique<ColorItem>()).get();
        } else {
            item = &ColorMember(row.member);
        }
        // System colour indexes start at 0, so a negative sysColor marks a row with a fixed
        // colour.
        const COLORREF colour = row.colour.sysColor >= 0 ? GetSysColor(row.colour.sysColor) : row.colour.value;
        item->Set(row.id, colour, row.name, row.listed ? &m_colorList : nullptr, row.penStyle, row.penWidth);
    }
}

void CPublicData::RegisterFontItems() {
    for (const DefaultFontItem& row : DefaultFontItems()) {
        FontMember(row.member).Set(row.id, CreateFontByName(row.face, row.pixelHeight, row.bold ? kFontBold : 0),
                                   row.name, row.listed ? &m_fontList : nullptr);
    }
}

void CPublicData::RegisterOptionItems() {
    for (const DefaultOptionItem& row : DefaultOptionItems()) {
        OptionItem* option =
            m_options.emplace_back(std::make_unique<OptionItem>(row.id, row.name, row.key, row.kind, row.value)).get();
        MapOptionKey(m_optionKeys, option->key, option);
        // The defaults are separate copies, so changing a current option leaves its default as
        // registered. The key map points to the current option, not to this copy.
        m_defaultOptions.push_back(std::make_unique<OptionItem>(*option));
    }
}

void CPublicData::LoadCursors() {
    // Cursors from LoadCursor are shared, so nothing here destroys them.
    m_cursors[0] = LoadCursor(nullptr, IDC_ARROW);
    const HINSTANCE program = GetModuleHandle(nullptr);
    for (const CursorSlot& entry : kResourceCursors) {
        m_cursors[static_cast<std::size_t>(entry.slot)] = LoadCursor(program, MAKEINTRESOURCE(entry.resource));
    }
}

void CPublicData::NotifyTipStyle() {
    const DataTipHost* host = GetDataTipHost();
    if (host == nullptr) return;
    // The lambda gives the address of the item's own colour field and doesn't test for null, so
    // colours 121 to 124 must be listed before a host is notified; the same holds for fonts 2021
    // and 2022.
    auto colour = [this](int id) { return &GetColorItem(id)->colour; };
    host->setStyle(GetFontItem(2022)->GetFont(), GetFontItem(2021)->GetFont(), colour(123), colour(124),
                   colour(121), colour(122));
}

ColorItem* CPublicData::GetColorItem(int id) {
    const auto wanted = static_cast<std::int16_t>(id);
    const std::vector<ColorItem*>& items = m_colorList.Items();
    // Tries the id as a position first, which saves the search where ids and positions agree. The
    // id check is needed because they need not agree; if it fails, the whole list is searched.
    if (wanted >= 0 && wanted < m_colorList.GetSize()) {
        ColorItem* direct = items[static_cast<std::size_t>(wanted)];
        if (direct != nullptr && direct->id == wanted) return direct;
    }
    return FindListed(items, wanted);
}

FontItem* CPublicData::GetFontItem(int id) { return FindListed(m_fontList.Items(), id); }

OptionItem* CPublicData::GetOptionById(int id) {
    const auto wanted = static_cast<std::int16_t>(id);
    for (const auto& option : m_options) {
        if (option->id == wanted) return option.get();
    }
    return nullptr;
}

OptionItem* CPublicData::GetOptionByKey(std::int32_t key) {
    auto found = m_optionKeys.find(key);
    return found != m_optionKeys.end() ? found->second : nullptr;
}

ColorItem* CPublicData::GetIndicatorLineColor(int index) {
    // The cut to 16 bits comes before the range check, so 65537 gives the colour at index 1, while
    // 40000 turns negative and gives null.
    const auto at = static_cast<std::int16_t>(index);
    if (at < 0 || at >= static_cast<int>(m_indicatorLineColors.size())) return nullptr;
    return m_indicatorLineColors[static_cast<std::size_t>(at)].get();
}

void CPublicData::SetChartFlags(std::uint32_t first, std::uint32_t second) {
    m_chartFlags[0] |= first;
    m_chartFlags[1] |= second;
}

std::uint32_t CPublicData::ClearChartFlags(std::uint32_t first, std::uint32_t second) {
    m_chartFlags[0] &= ~first;
    m_chartFlags[1] &= ~second;
    return m_chartFlags[1];
}

HCURSOR CPublicData::GetCursor(int slot) const {
    return slot >= 0 && slot < kCursorSlotCount ? m_cursors[static_cast<std::size_t>(slot)] : HCURSOR{};
}

// The factor is a 32-bit float and the arithmetic double, so steps from
// 1.0 land on values such as 1.2000000477 and the range check sees them.
int CPublicData::StepFontZoom(int steps) {
    const float before = m_fontZoom;
    if (steps == 0) {
        m_fontZoom = 1.0F;
    } else {
        const double result = static_cast<double>(m_fontZoom) + steps * kFontZoomStep;
        // A result outside the range is dropped, not clamped. One step up from 1.2000000477 gives
        // about 1.3000000477, above 1.3, so the factor stays and the method returns 0.
        if (result >= kFontZoomMin && result <= kFontZoomMax) m_fontZoom = static_cast<float>(result);
    }
    return m_fontZoom != before ? 1 : 0;
}

int CPublicData::IsFontZoomAtLimit(int direction) const {
    const double zoom = m_fontZoom;
    // Uses the same double arithmetic as StepFontZoom, so at 1.2000000477 it reports the limit
    // where a step up would be refused.
    if (direction != 0) return zoom + kFontZoomStep >= kFontZoomMax ? 1 : 0;
    return zoom - kFontZoomStep <= kFontZoomMin ? 1 : 0;
}

std::unique_ptr<CFont> CPublicData::CreateFont(LPCTSTR face, int pixelHeight, int flags) {
    return CreateFontByName(face, pixelHeight, flags);
}

int CPublicData::LoadCurrentStyle() {
    const CString file = GetWindowStyleIniPath();
    CString name;
    if (!IniReadString(kPageStyleSection, "当前风格", name, file)) return 0;
    // A return of 0 also means that the named style is already current, so callers can't take it
    // as a failure.
    if (name.CompareNoCase(m_pageStyle.styleName) == 0) return 0;
    int flags = 0;
    if (!IniReadIntEx(name, "风格ID", flags, file)) {
        // Taken over next time, with the id 0 written now.
        IniWriteInt(name, "风格ID", 0, file);
        return 0;
    }
    // The current style changes only after the name and id have been read, so the earlier returns
    // leave it as it was.
    m_pageStyle.displayFlags = flags;
    m_pageStyle.styleName = name;
    int showTab = 0;
    // The tab setting is optional: without the key the tabs show, and a stored 0 is needed to hide
    // them.
    m_pageStyle.showWindowTab = static_cast<BYTE>(IniReadIntEx(name, "是否显示窗口tab", showTab, file) ? showTab : 1);
    return 1;
}

int CPublicData::ReadStyleTemplates(CString& colourTemplate, CString& fontTemplate, CString& hotKeyTemplate) {
    if (m_pageStyle.styleName.IsEmpty()) return 0;
    const CString file = GetWindowStyleIniPath();
    // The colour and font templates are common to all styles, while the hot key template lies in
    // the current style's own section. Both results are kept first so that the font name is read
    // even when the colour name is missing; the hot key result doesn't count.
    const BOOL colour = IniReadString(kPageStyleSection, "配色模板", colourTemplate, file);
    const BOOL font = IniReadString(kPageStyleSection, "字体模板", fontTemplate, file);
    IniReadString(m_pageStyle.styleName, "快键模板", hotKeyTemplate, file);
    return colour && font ? 1 : 0;
}

int CPublicData::WriteStyleTemplates(const CString& colourTemplate, const CString& fontTemplate,
                                     const CString& hotKeyTemplate) {
    const CString file = GetWindowStyleIniPath();
    if (!colourTemplate.IsEmpty()) IniWriteString(kPageStyleSection, "配色模板", colourTemplate, file);
    if (!fontTemplate.IsEmpty()) IniWriteString(kPageStyleSection, "字体模板", fontTemplate, file);
    // Without a current style there is no section to hold the hot key template, so it is skipped
    // and the result is still 1.
    if (!hotKeyTemplate.IsEmpty() && !m_pageStyle.styleName.IsEmpty()) {
        IniWriteString(m_pageStyle.styleName, "快键模板", hotKeyTemplate, file);
    }
    return 1;
}

const std::vector<CString>& CPublicData::GetPageStyleNames() {
    // Only a non-empty list counts as cached, so a file without style sections is read again at
    // each call. The reference returned is to the cache itself, which ForgetPageStyleNames
    // empties.
    if (!m_pageStyleNames.empty()) return m_pageStyleNames;
    std::vector<CString> sections;
    IniReadSectionKeys(nullptr, sections, GetWindowStyleIniPath());
    for (const CString& section : sections) {
        if (section.CompareNoCase(kPageStyleSection) != 0) m_pageStyleNames.push_back(section);
    }
    return m_pageStyleNames;
}

CString CPublicData::GetHelpText(LPCTSTR key) { return LookupHelpText(GetAppPath(kPathSetting) + "HelpID.cfg", key); }

int CPublicData::GetFontSizeAdjust(int) const { return 0; }

CPublicData* GetPublicData() {
    // Built at the first call, which is also when the font zoom is read from the registry; the
    // default items still wait for InitDefaultItems.
    static CPublicData instance;
    return &instance;
}

std::array<std::uint32_t, 2>& DefaultChartFlags() {
    // Both words are zero until InitDefaultItems or a caller holding the reference sets bits.
    static std::array<std::uint32_t, 2> flags{};
    return flags;
}
