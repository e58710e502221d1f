#pragma once
// The dialogs of the layers above the page frames that the system and menu
// commands open by their roles or class names (calculators, block dialogs,
// analysis and download dialogs): a class that is not registered opens
// nothing.
// Main thread only.

#include <vector>

#include "foundation/ClassRoleApi.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CStockInfo;
class CWnd;

// What a named dialog takes before it shows: the mode its command opens
// it in.
class NamedDialogMode {
public:
    virtual ~NamedDialogMode() = default;
    virtual void SetDialogMode(int mode) = 0;
};

// What a named dialog of a stock's records takes before it shows.
class NamedDialogStock {
public:
    virtual ~NamedDialogStock() = default;
    virtual void ShowStock(CStockInfo* stock) = 0;
};

// What the program's one window of a class does when its command comes
// again while it lives, instead of only showing.
class NamedDialogReshow {
public:
    virtual ~NamedDialogReshow() = default;
    virtual void Reshow() = 0;
};

// A dialog class's operation on a block of stocks that needs no window
// (the server selection fills its pool block).
class NamedDialogPool {
public:
    virtual ~NamedDialogPool() = default;
    virtual void FillPool(LPCSTR blockName) = 0;
};

// A report grid's column as a dialog of columns lists it.
struct NamedDialogColumn {
    WORD fieldId = 0;
    CString title;
};

// What a named dialog of report columns takes before it shows: the
// column group, the title of the field to select first and, when given,
// the grid's columns, which it then lists instead of the group.
class NamedDialogColumns {
public:
    virtual ~NamedDialogColumns() = default;
    virtual void SetColumns(const CString& group, const CString& title, const std::vector<NamedDialogColumn>* columns) = 0;
};

// The dialog of the class run modally over the parent (its mode set when
// it takes one); -1 for no class or when no dialog class of the name is
// registered.
INT_PTR RunNamedDialog(LPCSTR className, CWnd* parent, int mode = 0);
INT_PTR RunNamedDialog(ClassRole role, CWnd* parent, int mode = 0);
// The same for a dialog of a stock's records, which opens on the stock.
INT_PTR RunNamedStockDialog(ClassRole role, CWnd* parent, int mode, CStockInfo* stock);
// The same for a dialog of report columns, given its columns first.
INT_PTR RunNamedColumnsDialog(LPCSTR className, CWnd* parent, const CString& group, const CString& title,
                              const std::vector<NamedDialogColumn>* columns);
INT_PTR RunNamedColumnsDialog(ClassRole role, CWnd* parent, const CString& group, const CString& title,
                              const std::vector<NamedDialogColumn>* columns);
// The program's one window of the class: made modeless over the parent
// from the class's own template on the first call and while none lives,
// then shown. Null when the class is not registered or its window cannot
// be made. The program keeps the object until it releases them all.
CWnd* ShowNamedSingleton(LPCSTR className, CWnd* parent);
CWnd* ShowNamedSingleton(ClassRole role, CWnd* parent);
// Destroys every such window and deletes its object; the next call above
// makes a new one.
void ReleaseNamedSingletons();
// Whether the window of the class lives.
bool IsNamedSingletonShown(LPCSTR className);
bool IsNamedSingletonShown(ClassRole role);
// The live window of the class's program window; null while none lives.
HWND NamedSingletonWindow(LPCSTR className);
// The pool operation of a registered class on the block; false when the
// class is not registered or has none.
bool RunNamedPoolOperation(LPCSTR className, LPCSTR blockName);
