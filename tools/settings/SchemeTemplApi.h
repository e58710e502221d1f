#pragma once
// The scheme templates: named sets of the display settings' colours,
// fonts and options, and of the report grids' column groups, each set a
// section of an INI file in the settings folder. A kind (a bit set) picks
// the file: bit 0 "ColorTempl.cfg" (colours and options), else bit 1
// "FontTempl.cfg", else bit 7 no file but the profile section of the
// external programs, else "TableColGroup.cfg". A colour, font or option
// is kept under "<name>-<id>" as ";"-separated fields, the item type
// first; a column group as "<position>" = "<field id>".

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CListBox;
class OptionItem;

inline constexpr int kTemplColour = 1;
inline constexpr int kTemplFont = 2;
inline constexpr int kTemplColumnGroup = 4;
// Rows of options on the colour page.
inline constexpr int kTemplOptions = 8;
inline constexpr int kTemplExternalPrograms = 128;

// The fields of each item of a scheme, in file order.
using SchemeItems = std::vector<std::vector<CString>>;

CString GetTemplFileName(int kind);
// The template file in the settings folder, made empty when missing.
CString GetTemplFilePath(int kind);
// Appends the scheme names in file order; the list's new count, 0 for an
// empty file.
int GetTemplSchemeNames(std::vector<CString>& names, int kind);
// Appends the fields of each item of the scheme (values of at most 1023
// characters); the list's new count, 0 for an empty file.
int ReadSchemeItems(LPCTSTR scheme, SchemeItems& items, int kind);
// Writes the key into the scheme that the application profile's "system"
// section names current for the kind's file, else into the page style's
// colour or font template (the scheme the start applies); FALSE, writing
// nothing, when neither names one.
BOOL WriteTemplValue(LPCTSTR key, LPCTSTR value, int kind);
// The option's line in the current colour scheme: a flag option stores
// whether its bit is set, any other takes the value text first.
BOOL WriteOptionToScheme(OptionItem& option, int itemType, LPCTSTR valueText);
// Stores the list's rows under the scheme: colour and option rows of a
// property list into the colour file, font rows into the font file (the
// first row for a file replaces the scheme's section there, keeping the
// value options' lines the rows do not write), the scheme then named the
// page style's colour or font template; with kind 4 the list's field ids
// as a column group. Each file's section is written in one write, so a
// save cut short leaves the scheme as it was or whole. A list without rows
// forgets the scheme as the profile's current one and logs an error.
// FALSE when nothing was written or a file could not be written.
BOOL WriteScheme(LPCTSTR scheme, CListBox* list, int kind);
// Applies the colour scheme (kind bit 0) and the font scheme (bit 1) to
// the display settings; an empty name takes the page style's template
// (an empty colour name of a kind without bit 0: the profile's current
// scheme of the kind's file). With bit 2 and items, reads the colour
// name's column group into them instead: the list's new count. 0 when
// something was applied; -1, changing nothing, when no scheme is named.
int ApplyColorScheme(LPCTSTR colourScheme, LPCTSTR fontScheme, int kind, SchemeItems* items);
// ApplyColorScheme of the scheme as the font scheme for kind 2, else as
// the colour scheme.
int ApplyStyleSetting(LPCTSTR scheme, int kind, SchemeItems* items);
// Removes the scheme's section from the kind's file.
BOOL DeleteTemplScheme(LPCTSTR scheme, int kind);

// Applies the page style's saved colour and font schemes: the step the
// application's start runs (ShellServices).
void ApplySavedSchemes();

// The colour items' colours and pens and the options' values go back to
// their defaults.
void RestoreDefaultColours();
// The fonts of the font items that have one go back to their defaults.
void RestoreDefaultFonts();
