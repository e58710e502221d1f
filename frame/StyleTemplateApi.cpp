/*
 * Rereads the style's scheme names and applies the schemes when the one asked about has changed.
 */
#include "frame/StyleTemplateApi.h"

#include "foundation/CPublicData.h"
#include "frame/CKxChildFrame.h"
#include "shell/ShellServices.h"

bool ApplyStyleTemplate(const CString& previous, bool broadcast, int kind, CKxChildFrame* frame) {
    CString colour;
    CString font;
    CString hotKeys;
    GetPublicData()->ReadStyleTemplates(colour, font, hotKeys);
    // A kind other than colour is taken as font; the hot key name goes unused.
    const CString& chosen = kind == kStyleColourTemplate ? colour : font;
    if (chosen == previous) return false;
    GetShellServices().applyStartSchemes();
    if (broadcast) CKxChildFrame::BroadcastSettingsChanged(frame);
    return true;
}
