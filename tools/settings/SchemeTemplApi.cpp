/*
 * Keeps named schemes of colours, options, fonts and column groups in INI files and moves the
 * first three to and from the live settings in CPublicData. Saving runs from WriteScheme through
 * WriteSettingRows, which looks up the item behind a row and hands its text line to a
 * SchemeWriter; the writer stores its sections only in Finish. Applying runs from
 * ApplyColorScheme, which settles the scheme names, through ReadSchemeItems to the functions that
 * change the items in place. ColourLine, OptionLine and FontLine fix the field positions that the
 * applying side reads by index, so both sides must change together.
 */
#include "tools/settings/SchemeTemplApi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "foundation/PageStyleInfo.h"
#include "foundation/ProfileFiles.h"
#include "foundation/RunLog.h"
#include "foundation/TextSplit.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/CListBox.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileApi.h"
#include "shell/StartSchemesApi.h"
#include "tools/settings/CWindowStyle.h"
#include "tools/settings/KeyboardLayoutApi.h"
#include "widgets/CPropertyListBox.h"
#include "widgets/PropertyListItem.h"

namespace {

// String table ids, not texts: the profile functions take the section by its id, while LoadText
// fetches the two file names.
constexpr UINT kSystemSectionString = 30549;
constexpr UINT kColumnGroupFileString = 30554;
constexpr UINT kExternalProgramsString = 30560;
// Counts the closing zero, so a longer line is cut after 1023 characters.
constexpr DWORD kSchemeValueBuffer = 1024;

CString LoadText(UINT id) {
    CString text;
    plat::StringTable::Load(id, text);
    return text;
}

// The scheme the application profile names current for the kind's file.
CString ProfileScheme(int kind) { return GetAppProfileString(kSystemSectionString, GetTemplFileName(kind), ""); }

// The page style's two names are the fallback when a caller or the profile gives none.
void ReadStyleTemplateNames(CString& colour, CString& font) {
    CWindowStyle& styles = *GetPageStyleTemplates();
    colour = styles.ReadString(kPageStyleSection, "配色模板");
    font = styles.ReadString(kPageStyleSection, "字体模板");
}

// A zoom of 0 counts as 1, because FontLine divides by the result.
float FontZoom() {
    const float zoom = GetPublicData()->GetFontZoom();
    return zoom == 0.0F ? 1.0F : zoom;
}

// Rounded, not truncated: a font saved and applied again keeps its size.
int ScaledSize(long size, double factor) { return static_cast<int>(std::lround(static_cast<double>(size) * factor)); }

// The key identifies an item within a scheme's section: name "Grid" with id 7 gives "Grid-7".
// Renaming an item therefore detaches it from the lines already saved.
CString ItemKey(const CString& name, int id) {
    CString key;
    key.Format("%s-%i", name.GetString(), id);
    return key;
}

// Five fields, read back by position in ApplyColourItems. A colour with its top bit set is printed
// as a negative number, and strtoul there restores the same 32 bits.
CString ColourLine(const ColorItem& item) {
    CString line;
    line.Format("%i;%i;%i;%i;%i", PropertyListItem::kColor, item.id, item.penStyle, item.penWidth,
                static_cast<int>(item.colour));
    return line;
}

// Stores height and width without the zoom, so a scheme does not depend on the zoom it was saved
// under. At zoom 1.5 a saved height of -13 is applied as -20 (-19.5 rounded away from zero), and
// -20 / 1.5 = -13.3 is stored as -13 again. An item without a font stores zeros and an empty face
// name.
CString FontLine(const FontItem& item) {
    LOGFONT font{};
    if (item.GetFont() != nullptr) item.GetFont()->GetLogFont(&font);
    const double zoom = FontZoom();
    CString line;
    line.Format("%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%s", PropertyListItem::kFont, item.id,
                ScaledSize(font.lfHeight, 1 / zoom), ScaledSize(font.lfWidth, 1 / zoom),
                static_cast<int>(font.lfEscapement), static_cast<int>(font.lfOrientation),
                static_cast<int>(font.lfWeight), font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet,
                font.lfOutPrecision, font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily, font.lfFaceName);
    return line;
}

// A flag option's key is a bit mask into the chart flags; a kDialogValue option keeps its text in
// value instead.
bool IsFlagOption(const OptionItem& option) { return option.kind != OptionItem::kDialogValue; }

// The item type leads the line, and ApplyColourItems treats a line as an option only when that
// field is kOption. A flag option stores the masked bits, not 1: key 8 with flags 12 stores 8,
// with flags 4 it stores 0.
CString OptionLine(const OptionItem& option, int itemType) {
    CString line;
    if (IsFlagOption(option)) {
        const std::uint32_t set = static_cast<std::uint32_t>(option.key) & GetPublicData()->ChartFlags()[0];
        line.Format("%i;%i;%i;%i", itemType, option.id, option.kind, static_cast<int>(set));
    } else {
        line.Format("%i;%i;%i;%s", itemType, option.id, option.kind, option.value.GetString());
    }
    return line;
}

// A section's lines as WritePrivateProfileSection takes them.
std::string SectionLines(const std::vector<std::pair<CString, CString>>& lines) {
    // Each line ends with a zero and one more zero ends the list, as in "a=1\0b=2\0\0". The API
    // reads up to that double zero, so the inner zeros do not cut the text short.
    std::string text;
    for (const auto& [key, value] : lines) {
        text.append(key.str()).append("=").append(value.str());
        text.push_back('\0');
    }
    text.push_back('\0');
    return text;
}

// Replaces the scheme's section in one write of the file, so a save cut
// short leaves the scheme as it was or whole.
bool ReplaceSchemeSection(LPCTSTR scheme, const std::vector<std::pair<CString, CString>>& lines, const CString& file) {
    // A null key removes the whole section, so a scheme without lines disappears from the file.
    if (lines.empty()) return IniWriteString(scheme, nullptr, nullptr, file) != FALSE;
    return WritePrivateProfileSection(scheme, SectionLines(lines).c_str(), file) != FALSE;
}

// Writes the column group's field ids by position; a field without a
// definition is left out and leaves a gap in the keys.
bool WriteColumnGroup(LPCTSTR scheme, CListBox* list) {
    std::vector<std::pair<CString, CString>> entries;
    // The key is the row number, not a running count: fields 5, 9 and 7 with 9 undefined give
    // "0"="5" and "2"="7". A null list yields no entries, which removes the scheme's section.
    for (int row = 0; list != nullptr && row < list->GetCount(); ++row) {
        const auto field = static_cast<WORD>(list->GetItemData(row));
        if (FindColumnDef(field) == nullptr) continue;
        CString key, value;
        key.Format("%i", row);
        value.Format("%i", static_cast<int>(field));
        entries.emplace_back(key, value);
    }
    return ReplaceSchemeSection(scheme, entries, GetTemplFilePath(kTemplColumnGroup));
}

// Gathers the lines of the scheme's sections of the colour and the font
// file, each written at the end in one write. A section is replaced once a
// line replacing it comes, else the lines are added to it. The value
// options' lines of a replaced colour section are kept unless the save
// writes them: the settings pages' lists hold no rows for them, and they
// would be lost.
class SchemeWriter {
public:
    explicit SchemeWriter(LPCTSTR scheme) : scheme_(scheme) {}

    void Write(int kind, const CString& key, const CString& value, bool replacesSection) {
        // Anything but the font kind goes to the colour file, which also holds the options.
        Section& section = kind == kTemplFont ? font_ : colour_;
        // The flag is set once per section, so later colour or font lines join those gathered.
        // Option lines gathered before the first colour line stay in place as well.
        if (replacesSection && !section.replaced) {
            section.replaced = true;
            if (kind != kTemplFont) KeepValueOptionLines(section);
        }
        // A key written again keeps its place, as in the file.
        const auto same = std::find_if(section.lines.begin(), section.lines.end(),
                                       [&key](const auto& line) { return line.first == key; });
        if (same != section.lines.end()) {
            same->second = value;
        } else {
            section.lines.emplace_back(key, value);
        }
        // The new line takes over from the one kept out of the old section; otherwise Finish would
        // write the key twice.
        std::erase_if(section.kept, [&key](const auto& line) { return line.first == key; });
    }

    // False when a file could not be written.
    bool Finish() {
        bool written = true;
        for (Section* section : {&colour_, &font_}) {
            // Appends the kept lines to the gathered ones, so Finish may run only once per writer.
            section->lines.insert(section->lines.end(), section->kept.begin(), section->kept.end());
            // The write stands before "&& written" so that the font file is still written after
            // the colour file has failed.
            written = Finish(*section, section == &font_ ? kTemplFont : kTemplColour) && written;
        }
        return written;
    }

private:
    // The gathered lines wait here until Finish; replaced tells whether they supplant the stored
    // section or are merged into it key by key.
    struct Section {
        bool replaced = false;
        std::vector<std::pair<CString, CString>> lines;
        std::vector<std::pair<CString, CString>> kept;
    };

    // The template file is made only for a section written to.
    bool Finish(const Section& section, int kind) {
        if (section.replaced) return ReplaceSchemeSection(scheme_, section.lines, GetTemplFilePath(kind));
        return section.lines.empty() || IniWriteSectionValues(scheme_, section.lines, GetTemplFilePath(kind));
    }

    void KeepValueOptionLines(Section& section) {
        // Reads the stored section while it still exists: the replacing write in Finish drops
        // every line not passed to it.
        const CString file = GetTemplFilePath(kTemplColour);
        for (const auto& option : GetPublicData()->GetOptionList()) {
            if (IsFlagOption(*option)) continue;
            const CString key = ItemKey(option->name, option->id);
            CString line;
            const bool written = std::any_of(section.lines.begin(), section.lines.end(),
                                             [&key](const auto& kept) { return kept.first == key; });
            if (!written && IniReadString(scheme_, key, line, file)) section.kept.emplace_back(key, line);
        }
    }

    CString scheme_;
    Section colour_;
    Section font_;
};

// The kind of the last colour or font row written (the given kind when
// there was none); written false when a file could not be written.
int WriteSettingRows(LPCTSTR scheme, CPropertyListBox& list, int kind, bool& written) {
    // A row supplies only its type and item id; the values stored are those the settings hold at
    // this moment. Rows without a record or whose id has no item are skipped.
    CPublicData& settings = *GetPublicData();
    SchemeWriter writer(scheme);
    for (int row = 0; row < list.GetCount(); ++row) {
        const PropertyListItem* record = list.GetItemRecord(row);
        if (record == nullptr) continue;
        if (record->kind == PropertyListItem::kColor) {
            if (const ColorItem* item = settings.GetColorItem(record->ItemId())) {
                writer.Write(kTemplColour, ItemKey(item->name, item->id), ColourLine(*item), true);
                kind = kTemplColour;
            }
        } else if (record->kind == PropertyListItem::kFont) {
            if (const FontItem* item = settings.GetFontItem(record->ItemId())) {
                writer.Write(kTemplFont, ItemKey(item->name, item->id), FontLine(*item), true);
                kind = kTemplFont;
            }
        } else if (record->kind == PropertyListItem::kOption) {
            if (const OptionItem* option = settings.GetOptionById(record->ItemId())) {
                // An option row neither replaces the section nor changes the kind, so a list with
                // option rows alone updates just those keys of the scheme.
                writer.Write(kTemplColour, ItemKey(option->name, option->id),
                             OptionLine(*option, PropertyListItem::kOption), false);
            }
        }
    }
    written = writer.Finish();
    return kind;
}

// The index must be within the line; callers check the field count first. Text that is not a
// number reads as 0.
int FieldAt(const std::vector<CString>& fields, std::size_t index) { return std::atoi(fields[index]); }

// The last field of a line is free text: the fields from the index on,
// joined again where the line was split.
CString SchemeTextFrom(const std::vector<CString>& fields, std::size_t first) {
    // A value "a;b" split into fields 3 and 4 comes back as "a;b" when joined from 3.
    CString text = fields[first];
    for (std::size_t i = first + 1; i < fields.size(); ++i) text += ";" + fields[i];
    return text;
}

// Changes just the items the scheme has a line for; the others keep their present look. Lines with
// an unknown id or too few fields are passed over.
void ApplyColourItems(LPCTSTR scheme) {
    CPublicData& settings = *GetPublicData();
    SchemeItems items;
    ReadSchemeItems(scheme, items, kTemplColour);
    for (const std::vector<CString>& fields : items) {
        const int type = FieldAt(fields, 0);
        if (type == PropertyListItem::kColor && fields.size() >= 5) {
            if (ColorItem* item = settings.GetColorItem(FieldAt(fields, 1))) {
                item->penStyle = FieldAt(fields, 2);
                item->penWidth = FieldAt(fields, 3);
                item->colour = static_cast<COLORREF>(std::strtoul(fields[4], nullptr, 10));
            }
        } else if (type == PropertyListItem::kOption && fields.size() >= 4) {
            OptionItem* option = settings.GetOptionById(FieldAt(fields, 1));
            if (option == nullptr) continue;
            // The option's own kind decides: the key of a value option is a
            // control id, whatever a line says, never a flag mask.
            if (IsFlagOption(*option)) {
                const auto mask = static_cast<std::uint32_t>(option->key);
                // Any nonzero number sets the flag, since OptionLine stores the mask bit itself
                // and not 1.
                if (FieldAt(fields, 3) != 0) {
                    settings.SetChartFlags(mask, 0);
                } else {
                    settings.ClearChartFlags(mask, 0);
                }
            } else {
                option->value = SchemeTextFrom(fields, 3);
            }
        }
    }
}

// Needs at least 16 fields, as ApplyFontItems checks. Height and width are multiplied by the
// present zoom, undoing the division in FontLine. The caller owns the font; null means it could
// not be created.
std::unique_ptr<CFont> FontFromFields(const std::vector<CString>& fields) {
    const double zoom = FontZoom();
    LOGFONT look{};
    look.lfHeight = ScaledSize(FieldAt(fields, 2), zoom);
    look.lfWidth = ScaledSize(FieldAt(fields, 3), zoom);
    look.lfEscapement = FieldAt(fields, 4);
    look.lfOrientation = FieldAt(fields, 5);
    look.lfWeight = FieldAt(fields, 6);
    look.lfItalic = static_cast<BYTE>(FieldAt(fields, 7));
    look.lfUnderline = static_cast<BYTE>(FieldAt(fields, 8));
    look.lfStrikeOut = static_cast<BYTE>(FieldAt(fields, 9));
    look.lfCharSet = static_cast<BYTE>(FieldAt(fields, 10));
    look.lfOutPrecision = static_cast<BYTE>(FieldAt(fields, 11));
    look.lfClipPrecision = static_cast<BYTE>(FieldAt(fields, 12));
    look.lfQuality = static_cast<BYTE>(FieldAt(fields, 13));
    look.lfPitchAndFamily = static_cast<BYTE>(FieldAt(fields, 14));
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face
    // name stays terminated even when the text is longer.
    std::strncpy(look.lfFaceName, SchemeTextFrom(fields, 15), LF_FACESIZE - 1);
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&look)) return nullptr;
    return font;
}

void ApplyFontItems(LPCTSTR scheme) {
    SchemeItems items;
    ReadSchemeItems(scheme, items, kTemplFont);
    for (const std::vector<CString>& fields : items) {
        // Fifteen numeric fields, 0 to 14, come before the face name in field 15.
        if (FieldAt(fields, 0) != PropertyListItem::kFont || fields.size() < 16) continue;
        std::unique_ptr<CFont> font = FontFromFields(fields);
        if (FontItem* item = GetPublicData()->GetFontItem(FieldAt(fields, 1))) item->font = std::move(font);
    }
}

}  // namespace

// The bits are tested in this order, so a kind of 3 gives the colour file. The name also serves as
// the key under which the profile keeps the current scheme, so changing it loses that entry.
CString GetTemplFileName(int kind) {
    if (kind & kTemplColour) return "ColorTempl.cfg";
    if (kind & kTemplFont) return "FontTempl.cfg";
    if (kind & kTemplExternalPrograms) return LoadText(kExternalProgramsString);
    return LoadText(kColumnGroupFileString);
}

// Mere reading creates the file too, which is why SchemeWriter asks for the path of a section
// without lines only when it must.
CString GetTemplFilePath(int kind) {
    const CString path = GetAppPath(kPathSetting) + GetTemplFileName(kind);
    if (!ProfileFileExists(path)) plat::ReplaceFileContents(path.str(), "");
    return path;
}

int GetTemplSchemeNames(std::vector<CString>& names, int kind) {
    std::vector<CString> sections;
    // A null section name asks for the names of the sections themselves, which are the schemes.
    if (!IniReadSectionKeys(nullptr, sections, GetTemplFilePath(kind))) return 0;
    names.insert(names.end(), sections.begin(), sections.end());
    // Counts names already in the list as well: two present and three in the file give 5.
    return static_cast<int>(names.size());
}

int ReadSchemeItems(LPCTSTR scheme, SchemeItems& items, int kind) {
    const CString file = GetTemplFilePath(kind);
    std::vector<CString> keys;
    if (!IniReadSectionKeys(scheme, keys, file)) return 0;
    for (const CString& key : keys) {
        char value[kSchemeValueBuffer] = {};
        GetPrivateProfileString(scheme, key, "", value, sizeof value, file);
        // Only the values are taken, not the keys. For a column group with "0"="5" and "2"="7" the
        // items are "5" and "7" in file order, and the gap in the positions is gone.
        SplitString(value, ";", items.emplace_back());
    }
    return static_cast<int>(items.size());
}

// The profile's current scheme comes first and the page style's template second. A column group
// has no such second choice, and a kind with both bits set takes the colour template.
BOOL WriteTemplValue(LPCTSTR key, LPCTSTR value, int kind) {
    CString scheme = ProfileScheme(kind);
    // Else the page style's template, the scheme the start applies.
    if (scheme.IsEmpty() && (kind & (kTemplColour | kTemplFont))) {
        CString colour, font;
        ReadStyleTemplateNames(colour, font);
        scheme = kind & kTemplColour ? colour : font;
    }
    if (scheme.IsEmpty()) return FALSE;
    return IniWriteString(scheme, key, value, GetTemplFilePath(kind));
}

BOOL WriteOptionToScheme(OptionItem& option, int itemType, LPCTSTR valueText) {
    // The text has to be in the option before OptionLine reads it. For a flag option it is ignored
    // and the chart flags are read, so the caller must have changed them beforehand.
    if (!IsFlagOption(option)) option.value = valueText != nullptr ? valueText : "";
    return WriteTemplValue(ItemKey(option.name, option.id), OptionLine(option, itemType), kTemplColour);
}

BOOL WriteScheme(LPCTSTR scheme, CListBox* list, int kind) {
    if (scheme == nullptr || scheme[0] == '\0') return FALSE;
    // Compared as a whole, not as a bit: a column group comes from a plain list box, while the
    // other kinds need a property list.
    if (kind == kTemplColumnGroup) return WriteColumnGroup(scheme, list) ? TRUE : FALSE;
    auto* properties = dynamic_cast<CPropertyListBox*>(list);
    if (properties == nullptr || properties->GetCount() <= 0) {
        // A null value removes the profile's entry, and only when it names this very scheme;
        // another current scheme stays current.
        if (ProfileScheme(kind) == scheme) WriteAppProfileStringById(kSystemSectionString, GetTemplFileName(kind), nullptr);
        WriteErrorLine(kLogModuleMain, ".\\DlgColorSetting", 957, "色彩出错喽");
        return FALSE;
    }
    bool written = true;
    const int last = WriteSettingRows(scheme, *properties, kind, written);
    // Returns before the page style is touched, so the style is not pointed at a scheme that was
    // not completely stored.
    if (!written) return FALSE;
    // With option rows alone, last is the caller's kind: for kTemplOptions neither bit matches and
    // the page style keeps its templates.
    if (last & kTemplColour) {
        GetPublicData()->WriteStyleTemplates(scheme, "", "");
    } else if (last & kTemplFont) {
        GetPublicData()->WriteStyleTemplates("", scheme, "");
    }
    return TRUE;
}

int ApplyColorScheme(LPCTSTR colourScheme, LPCTSTR fontScheme, int kind, SchemeItems* items) {
    CString styleColour, styleFont;
    ReadStyleTemplateNames(styleColour, styleFont);
    CString colour = colourScheme != nullptr ? colourScheme : "";
    CString font = fontScheme != nullptr ? fontScheme : "";
    // Without bit 0 the colour name stands for a scheme of the kind's own file, so kind 4 takes
    // the profile's current column group here.
    if (colour.IsEmpty()) colour = (kind & kTemplColour) ? styleColour : ProfileScheme(kind);
    if (font.IsEmpty()) font = styleFont;
    // Ends before any setting is changed. Without items, kind 4 falls through to the check below
    // and returns -1.
    if ((kind & kTemplColumnGroup) && items != nullptr) {
        return colour.IsEmpty() ? -1 : ReadSchemeItems(colour, *items, kTemplColumnGroup);
    }
    // A font scheme applies without a colour scheme beside it.
    const bool colours = (kind & kTemplColour) && !colour.IsEmpty();
    const bool fonts = (kind & kTemplFont) && !font.IsEmpty();
    if (!colours && !fonts) return -1;
    if (colours) ApplyColourItems(colour);
    if (fonts) ApplyFontItems(font);
    return 0;
}

// Only a kind of exactly 2 makes the name a font scheme. With kind 3 it becomes the colour scheme
// and the font comes from the page style.
int ApplyStyleSetting(LPCTSTR scheme, int kind, SchemeItems* items) {
    if (kind == kTemplFont) return ApplyColorScheme("", scheme, kind, items);
    return ApplyColorScheme(scheme, "", kind, items);
}

BOOL DeleteTemplScheme(LPCTSTR scheme, int kind) {
    // Only the section goes; a profile entry or page style that names the scheme is left as it is.
    return IniWriteString(scheme, nullptr, nullptr, GetTemplFilePath(kind));
}

// Changes the settings in memory and writes no scheme file. Items and defaults are paired by
// position, so both lists must keep the same order; the shorter one ends the loop.
void RestoreDefaultColours() {
    CPublicData& settings = *GetPublicData();
    const auto& items = settings.GetColorList().Items();
    const auto& defaults = settings.GetColorList().Defaults();
    for (std::size_t i = 0; i < items.size() && i < defaults.size(); ++i) {
        items[i]->penStyle = defaults[i]->penStyle;
        items[i]->penWidth = defaults[i]->penWidth;
        items[i]->colour = defaults[i]->colour;
    }
    const auto& options = settings.GetOptionList();
    const auto& defaultOptions = settings.GetDefaultOptions();
    for (std::size_t i = 0; i < options.size() && i < defaultOptions.size(); ++i) {
        // Only the text value goes back; the chart flags behind the flag options are not touched.
        options[i]->value = defaultOptions[i]->value;
    }
}

void RestoreDefaultFonts() {
    CPublicData& settings = *GetPublicData();
    const auto& items = settings.GetFontList().Items();
    const auto& defaults = settings.GetFontList().Defaults();
    for (std::size_t i = 0; i < items.size() && i < defaults.size(); ++i) {
        LOGFONT look{};
        if (defaults[i]->GetFont() == nullptr || items[i]->GetFont() == nullptr) continue;
        // Builds a new font from the default's description instead of sharing it, so each item
        // owns its font and the defaults stay intact.
        defaults[i]->GetFont()->GetLogFont(&look);
        items[i]->font.reset();
        auto font = std::make_unique<CFont>();
        if (font->CreateFontIndirect(&look)) items[i]->font = std::move(font);
    }
}

void ApplySavedSchemes() {
    // The result is not checked: the keyboard layout is loaded even when the page style names no
    // scheme.
    ApplyColorScheme("", "", kTemplColour | kTemplFont, nullptr);
    LoadKeyboardAndStyles();
}
