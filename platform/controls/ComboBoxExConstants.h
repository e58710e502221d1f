#pragma once
// The "ComboBoxEx32" window class (combo boxes whose items carry images):
// its extended styles, messages, item fields and the notification codes
// it sends its parent in WM_NOTIFY. The window's own style takes the
// combo box kinds (CBS_DROPDOWN, CBS_DROPDOWNLIST) and CBS_AUTOHSCROLL;
// the CB_ messages work as on a combo box, and the combo box's CBN_
// notifications reach the parent as the ComboBoxEx's. The records are in
// ComboBoxExStructs.h.

#include "platform/base/WinTypes.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/win/WinMessages.h"

inline constexpr char WC_COMBOBOXEX[] = "ComboBoxEx32";

// CBEM_SETEXTENDEDSTYLE: no image beside the selected item in the
// field, and no room left for one either.
inline constexpr DWORD CBES_EX_NOEDITIMAGE = 0x00000001;
inline constexpr DWORD CBES_EX_NOEDITIMAGEINDENT = 0x00000002;

// INSERTITEM answers the index, -1 on failure; iItem -1 appends.
// SETITEM and GETITEM with iItem -1 work on the text of the field.
// SETEXTENDEDSTYLE: wParam the bits to change (0: all), lParam their
// values; answers the old style. HASEDITCHANGED: whether the user typed
// in the edit since the last CBEN_ENDEDIT.
inline constexpr UINT CBEM_INSERTITEM = WM_USER + 1;
inline constexpr UINT CBEM_SETIMAGELIST = WM_USER + 2;
inline constexpr UINT CBEM_GETIMAGELIST = WM_USER + 3;
inline constexpr UINT CBEM_GETITEM = WM_USER + 4;
inline constexpr UINT CBEM_SETITEM = WM_USER + 5;
inline constexpr UINT CBEM_DELETEITEM = CB_DELETESTRING;
inline constexpr UINT CBEM_GETCOMBOCONTROL = WM_USER + 6;
inline constexpr UINT CBEM_GETEDITCONTROL = WM_USER + 7;
inline constexpr UINT CBEM_GETEXTENDEDSTYLE = WM_USER + 9;
inline constexpr UINT CBEM_HASEDITCHANGED = WM_USER + 10;
inline constexpr UINT CBEM_SETEXTENDEDSTYLE = WM_USER + 14;

// COMBOBOXEXITEM fields (mask).
inline constexpr UINT CBEIF_TEXT = 0x0001;
inline constexpr UINT CBEIF_IMAGE = 0x0002;
inline constexpr UINT CBEIF_SELECTEDIMAGE = 0x0004;
inline constexpr UINT CBEIF_INDENT = 0x0010;
inline constexpr UINT CBEIF_LPARAM = 0x0020;

// Notifications: an item was inserted, an item goes, the edit took the
// focus, editing ended (why in NMCBEENDEDIT.iWhy).
inline constexpr UINT CBEN_FIRST = 0u - 800u;
inline constexpr UINT CBEN_INSERTITEM = CBEN_FIRST - 1;
inline constexpr UINT CBEN_DELETEITEM = CBEN_FIRST - 2;
inline constexpr UINT CBEN_BEGINEDIT = CBEN_FIRST - 4;
inline constexpr UINT CBEN_ENDEDIT = CBEN_FIRST - 5;

inline constexpr int CBENF_KILLFOCUS = 1;
inline constexpr int CBENF_RETURN = 2;
inline constexpr int CBENF_ESCAPE = 3;
inline constexpr int CBENF_DROPDOWN = 4;

// The longest text CBEN_ENDEDIT carries, its zero included.
inline constexpr int CBEMAXSTRLEN = 260;
