#pragma once
// The main frame's caption. The terminal runs maximised without a
// standard caption: its menu bar is the caption, painted with the skin's
// pictures and showing the client title and "[page]", dragging the
// window and maximising or restoring it on a double click. The window's
// caption text is set once (WM_SETTEXT with wParam 12) and never changes;
// the frame loses WS_CAPTION as it is maximised and gets it back as it is
// restored (not in full-screen mode), and paints its own border when
// maximised.

#include <optional>

#include "platform/afx/CExtMenuControlBar.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CFrameWnd;

// WM_SETTEXT's wParam that sets the main frame's caption.
inline constexpr WPARAM kMainCaptionText = 12;

// The main frame's handling of caption and non-client messages by its
// frame mode; nullopt leaves the message to the framework.
std::optional<LRESULT> HandleMainFrameCaption(CFrameWnd& frame, WORD frameMode, UINT message, WPARAM wParam,
                                              LPARAM lParam);
// The menu bar's hooks that paint it as the caption, drag the frame by
// it and carry the title buttons of section "Top" (MenuBarTitleButtons).
CExtMenuControlBar::Hooks MakeCaptionHooks(CFrameWnd* frame, CExtMenuControlBar* menuBar);
// Sets the active page's caption from the text ("page name-text"); an
// empty text shows the active page view's title unless keepEmpty. The
// name is the page entry's unless given.
void UpdateMainFrameTitle(LPCTSTR text, BOOL keepEmpty, LPCTSTR name = nullptr);

// The caption pictures and the sub-title switch are read once per
// process; this forgets them (tests start each case without them).
void ResetCaptionPictures();

// The folder the user picks in the folder browser owned by the main
// window, with a trailing "\"; empty when cancelled.
CString BrowseForFolder(LPCTSTR title, UINT flags);
