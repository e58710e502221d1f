#pragma once
// The global display-settings object: everything that decides how windows
// look and behave across the terminal. There is exactly one, a static
// instance whose address never changes, reached through GetPublicData.
//
// Its profile operations take a first and a second file: an empty first
// file is replaced by the second, both empty by the default profile file;
// the first file is consulted, then the second, so a value found in the
// second file wins.
//
// What works with layers built on this one lives with them: the formula
// tables, the formula data source, the item image list and the table of
// shared objects in formula/PublicFormulaObjects.h, the common indicator
// list in formula/CommonIndicatorList.h, the block stock file reader in
// comm/BlockFileReaders.h.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/BlockFolder.h"
#include "foundation/BlockLists.h"
#include "foundation/ChartFlagBits.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "foundation/OptionItem.h"
#include "foundation/PageStyleInfo.h"
#include "foundation/SettingItemList.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"

class CDC;


// The fonts and colours that the report's data tip draws with.
struct ReportTipStyle {
    ColorItem* background = nullptr;
    ColorItem* foreground = nullptr;
    FontItem* font = nullptr;
};

class CPublicData {
public:
    static constexpr int kColorMemberCount = 136;
    static constexpr int kFontMemberCount = 41;
    static constexpr int kCursorSlotCount = 17;
    // The slot of the chart's pan and drag cursor.
    static constexpr int kPanCursorSlot = 12;
    // Default first chart flag word: the chart options' bits and bits that
    // other subsystems use.
    static constexpr std::uint32_t kDefaultChartFlags = 0x615310FA;
    static constexpr double kFontZoomMin = 0.7;
    static constexpr double kFontZoomMax = 1.3;

    // Every item in its default state, the lists empty; the font zoom
    // factor read back from the registry.
    CPublicData();
    CPublicData(const CPublicData&) = delete;
    CPublicData& operator=(const CPublicData&) = delete;
    // Stores the font zoom factor when its registry key exists.
    virtual ~CPublicData();

    // Registers every colour, font and option item with its default, loads
    // the cursors and sets the chart flags. Run once, at start-up. 1.
    int InitDefaultItems();

    // The colour and font members by number; some are registered with ids,
    // the others serve chart code directly.
    ColorItem& ColorMember(int n) { return m_colorMembers.at(static_cast<std::size_t>(n)); }
    FontItem& FontMember(int n) { return m_fontMembers.at(static_cast<std::size_t>(n)); }

    // Lookups among the listed items; ids are compared as 16-bit values.
    // Null when none has the id.
    ColorItem* GetColorItem(int id);
    FontItem* GetFontItem(int id);
    OptionItem* GetOptionById(int id);
    OptionItem* GetOptionByKey(std::int32_t key);
    // The index-th (0-22, taken as a 16-bit value) indicator line colour.
    ColorItem* GetIndicatorLineColor(int index);
    std::vector<std::unique_ptr<ColorItem>>& GetIndicatorLineColors() { return m_indicatorLineColors; }

    SettingItemList<ColorItem>& GetColorList() { return m_colorList; }
    SettingItemList<FontItem>& GetFontList() { return m_fontList; }
    const std::vector<std::unique_ptr<OptionItem>>& GetOptionList() const { return m_options; }
    const std::vector<std::unique_ptr<OptionItem>>& GetDefaultOptions() const { return m_defaultOptions; }

    // The cursor of a slot (0-16), or null.
    HCURSOR GetCursor(int slot) const;
    // The count at which chart regions cap a count stored with their period.
    BYTE GetPeriodCountCap() const { return m_periodCountCap; }
    std::array<std::uint32_t, 2>& ChartFlags() { return m_chartFlags; }
    // Sets the bits of first in the first chart flag word and those of
    // second in the second.
    void SetChartFlags(std::uint32_t first, std::uint32_t second);
    // Clears them; the second word as it is then.
    std::uint32_t ClearChartFlags(std::uint32_t first, std::uint32_t second);
    const ReportTipStyle& GetReportTipStyle() const { return m_reportTipStyle; }
    CString GetSelfBlockName() const { return m_selfBlockName; }

    // Font zoom: a 32-bit factor from 0.7 to 1.3 in steps of 0.1,
    // multiplied into the sizes of template fonts.
    float GetFontZoom() const { return m_fontZoom; }
    // 0 resets the factor to 1.0; other steps move it by steps x 0.1 when
    // the result stays in range. 1 when the stored factor changed.
    int StepFontZoom(int steps);
    // 1 when one more step in that direction (0 smaller, else larger)
    // would leave the range.
    int IsFontZoomAtLimit(int direction) const;

    // A new font of the face (CreateFontByName); the caller owns it.
    static std::unique_ptr<CFont> CreateFont(LPCTSTR face, int pixelHeight, int flags);

    // The page style: display flags tested by pages and tables to choose
    // their variants (0x01, 0x02, 0x04, 0x84), the style's name and
    // whether window tabs show. Kept in "windowstyle.ini".
    PageStyleInfo& GetPageStyle() { return m_pageStyle; }
    int TestDisplayFlags(int mask) const { return m_pageStyle.displayFlags & mask; }
    CString GetStyleName() const { return m_pageStyle.styleName; }
    // Takes over the style that the file names as current: 1 when it did.
    int LoadCurrentStyle();
    // 0 without a current style; else reads the three template names and
    // returns 1 when the colour and font names are not empty.
    int ReadStyleTemplates(CString& colourTemplate, CString& fontTemplate, CString& hotKeyTemplate);
    // Writes each name that is not empty. 1.
    int WriteStyleTemplates(const CString& colourTemplate, const CString& fontTemplate,
                            const CString& hotKeyTemplate);
    // The style sections of the page style file in file order, read once
    // they exist.
    const std::vector<CString>& GetPageStyleNames();
    // After the page style file changed: read again at the next call.
    void ForgetPageStyleNames() { m_pageStyleNames.clear(); }
    // The help text of the key from "HelpID.cfg".
    CString GetHelpText(LPCTSTR key);
    // No font is adjusted in size: always 0.
    int GetFontSizeAdjust(int fontId) const;

    // Appends the key names of the section (a null section: the section
    // names) of the first file, then of the second. A section whose keys
    // the profile does not report gives its raw lines. 1 when the first
    // file was read, the second file's result when the first is missing,
    // 0 when neither exists or the first is empty.
    int ReadSectionKeys(LPCTSTR section, std::vector<CString>& keys, CString file,
                        CString secondFile = CString());
    // The value (at most 127 bytes) into value, left alone when none is
    // found; empty values count as absent. 1 when a value was found.
    int ReadIniString(LPCTSTR section, LPCTSTR key, CString& value, CString file,
                      CString secondFile = CString());
    // Writes to each of the files that exists; never creates one. 1 when
    // the first file was written, else the second file's result.
    int WriteIniString(LPCTSTR section, LPCTSTR key, LPCTSTR value, CString file,
                       CString secondFile = CString());
    // Appends the ";"-separated integers of the value in the default
    // profile file (empty pieces dropped, "x7" reads 0); 0 when there is
    // no value.
    int ReadIniIntList(LPCTSTR section, LPCTSTR key, std::vector<int>& list);
    // The integer (0 when absent) of the file, the default profile file for
    // null; 0 with value left alone when the file is missing.
    int ReadIniInt(LPCTSTR section, LPCTSTR key, int& value, LPCTSTR file = nullptr);

    // The block lists and definition files (BlockLists.h).
    int FillBlockList(int kind, std::vector<CString>* names, LPCTSTR stopName = nullptr);
    int GetSystemBlockCount();
    CString GetSystemBlockName(int index);
    bool IsBlockNameUsed(LPCTSTR name);
    int WriteBlockDefinitions(LPCTSTR name, LPCTSTR category, LPCTSTR file, BlockDefinitionOp op,
                              LPCTSTR newName = nullptr, LPCTSTR secondFile = nullptr);
    int RebuildBlockDef();
    // Tests start each case with no cached system block names.
    void ResetSystemBlockNames() { m_blockLists.ResetSystemBlockNames(); }

    // The shared drawing routines (CPublicDataDrawing.cpp). Each leaves the
    // device context's pen, brush, font and text colour as it found them
    // and deletes the objects it makes.
    static constexpr COLORREF kColourBySign = 0xFFFFFFFF;
    static constexpr COLORREF kNoBackground = 0xFFFFFFFF;
    // A mark beside a price, its top-left corner at the left and top of
    // `at`. Bits 16-31 of the flags give the kind (0 triangle, 1 arrow, 2
    // pointer, 3 block arrow, 4 box), bits 0-15 the variant (0 points down,
    // anything else up); a box pointing down and other kinds draw nothing.
    static void DrawMarkGlyph(CDC* dc, RECT at, COLORREF colour, DWORD flags);
    // A signed number text: with kColourBySign a first "+" draws in the
    // rise colour with an upward mark, "-" in the fall colour with a
    // downward mark, anything else in the unchanged colour without a mark;
    // an explicit colour takes only the mark from the sign. The sign is
    // dropped unless keepSign. The mark goes 10 pixels left of the text,
    // centred on the text (on the space down to bottom when bottom > 0).
    // With a DrawText format the text is drawn into (x, y) - (clipRight at
    // most, bottom), over the background colour shrunk by 2 pixels at top
    // and bottom; with format 0 it is put at (x, y). The width of the text
    // drawn; 0 for an empty text.
    int DrawMarkedText(CDC* dc, CString text, int x, int y, COLORREF colour, BOOL drawMark, BOOL drawText,
                       BOOL keepSign, BOOL rightAlign, int clipRight, int bottom, UINT format, COLORREF background);
    // A number in the rectangle. With DT_SINGLELINE, a second font and a
    // "." among the first length characters (-1: all), the decimals are
    // drawn in the second font right after the integer part, without the
    // point, and a trailing "%" in the first font; the three are aligned as
    // one group. Otherwise the text is drawn as DrawText would. The left
    // edge of what was drawn.
    static int DrawNumberText(HDC hdc, LPCTSTR text, int length, const RECT& rect, UINT format, HFONT secondFont,
                              BOOL useTextOut);
    // Style 1: a bar with depth, its front shaded from the colour to black
    // and its top and side faces in the colour darkened; any other style a
    // gradient from the second colour at the top to the colour at the bottom.
    static void DrawGradientBox(CDC* dc, int left, int top, int right, int bottom, int style, COLORREF colour,
                                COLORREF secondColour);
    // An underlined copy of the font, 2 pixels smaller (the system font
    // becomes 宋体), kept in underlineFont until the next call; null for
    // none.
    HFONT GetUnderlineFont(HFONT font);
    // A solid brush of the colour, kept in solidBrush until the next call.
    HBRUSH MakeSolidBrush(COLORREF colour);
    static SIZE GetTextSize(HDC hdc, LPCTSTR text, int count);

    // Hands the data tip its fonts and colours again, after the settings
    // changed: it keeps copies of the fonts and a brush of its background.
    void NotifyTipStyle();

    // Drawing objects of the shared drawing routines.
    CBrush solidBrush;
    CFont underlineFont;

private:
    void RegisterColourItems();
    void RegisterFontItems();
    void RegisterOptionItems();
    void LoadCursors();

    std::array<ColorItem, kColorMemberCount> m_colorMembers;
    std::array<FontItem, kFontMemberCount> m_fontMembers;
    std::array<HCURSOR, kCursorSlotCount> m_cursors{};
    float m_fontZoom = 1.0F;
    ReportTipStyle m_reportTipStyle;
    std::vector<std::unique_ptr<ColorItem>> m_indicatorLineColors;
    CString m_selfBlockName = kSelfBlockName;
    BYTE m_periodCountCap = 0;
    std::array<std::uint32_t, 2> m_chartFlags{};
    SettingItemList<ColorItem> m_colorList;
    SettingItemList<FontItem> m_fontList;
    std::vector<std::unique_ptr<OptionItem>> m_options;
    OptionKeyMap m_optionKeys;
    std::vector<std::unique_ptr<OptionItem>> m_defaultOptions;
    PageStyleInfo m_pageStyle;
    std::vector<CString> m_pageStyleNames;

    BlockLists m_blockLists{*this};
};

// The one instance; never null.
CPublicData* GetPublicData();

// The chart flag pair the settings restore the chart flags from.
std::array<std::uint32_t, 2>& DefaultChartFlags();
