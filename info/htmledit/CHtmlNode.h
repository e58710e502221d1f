#pragma once
// One node of the edited page, named by its element id in the control's
// document. A value: copies name the same node. Valid while the id names
// an element of the document.

#include "platform/html/HtmlDom.h"

class CHtmlNode {
public:
    CHtmlNode() = default;
    CHtmlNode(plat::HtmlDom* dom, plat::HtmlElementId id) : m_pDom(dom), m_id(id) {}
    virtual ~CHtmlNode() = default;
    CHtmlNode(const CHtmlNode&) = default;
    CHtmlNode& operator=(const CHtmlNode&) = default;

    virtual BOOL IsValid() const;

    plat::HtmlDom* GetDom() const { return m_pDom; }
    plat::HtmlElementId GetId() const { return m_id; }
    friend bool operator==(const CHtmlNode& a, const CHtmlNode& b) { return a.m_pDom == b.m_pDom && a.m_id == b.m_id; }

protected:
    plat::HtmlDom* m_pDom = nullptr;
    plat::HtmlElementId m_id = 0;
};
