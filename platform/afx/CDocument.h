#pragma once
// A document as far as command routing needs it: the views that show it
// pass it the commands they do not take. Contents, paths, saving and
// templates come with the document classes.

#include <vector>

#include "platform/afx/CCmdTarget.h"

class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    // The view shows this document from now on (it leaves any other).
    void AddView(CView* pView);
    void RemoveView(CView* pView);

private:
    std::vector<CView*> m_views;
};
