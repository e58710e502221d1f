#pragma once
// The tips of dialog controls, kept in the editable file "DialogTip.cfg"
// of the settings folder: a section per dialog (its help key), a key per
// control id, the tip as value. The file fills itself: a control without
// an entry gets one holding its caption, which counts as no tip until
// someone writes another text there; so does an entry holding a mnemonic
// mark (a caption the control showed before). Titles and tips show
// without the marks ("&&" stands for "&").

#include "platform/base/CString.h"

class CWnd;

// Fills the title (the control's caption when empty) and, when the text
// is empty, the control's tip, which stays empty when there is none.
// FALSE when the control's dialog gives no help key ("Open DataTip").
BOOL LookupControlTip(CWnd* pControl, CString& title, CString& text);
