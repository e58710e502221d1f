/*
 * Tests a node by asking the DOM for its tag name.
 */
#include "info/htmledit/CHtmlNode.h"

BOOL CHtmlNode::IsValid() const { return m_pDom && m_id && !m_pDom->TagName(m_id).IsEmpty(); }
