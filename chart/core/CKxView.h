#pragma once
// The chart side of a page view: it hosts the chart objects, converts
// between their logical units and the pixels of its window, and repaints
// them, and takes the chart hot keys. Here only what the objects ask of
// every view; the page views that own a window override it.

#include "chart/core/CHotKeyTarget.h"
#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

class CDocument;
class CKxBase;
class CWnd;

class CKxView : public CHotKeyTarget {
public:
    CKxView() = default;
    CKxView(const CKxView&) = delete;
    CKxView& operator=(const CKxView&) = delete;
    ~CKxView() override = default;

    // Logical units to window pixels and back; unchanged here.
    virtual void LPtoDP(POINT* point) { (void)point; }
    virtual void LPtoDP(RECT* rect) { (void)rect; }
    virtual void DPtoLP(RECT* rect) { (void)rect; }
    virtual void DPtoLP(POINT* point) { (void)point; }

    // Asks for the object's update rectangle to be painted again.
    virtual int RepaintObject(CKxBase* object) {
        (void)object;
        return 0;
    }

    // The document the view's objects belong to.
    virtual CDocument* GetDocument() { return nullptr; }
    // The view's window; none here.
    virtual HWND GetSafeHwnd() { return HWND(); }
    virtual CWnd* GetWnd() { return nullptr; }
};
