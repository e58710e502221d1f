/*
 * Supplies the run-time class information by which a CHotKeyMap is recognised.
 */
#include "chart/core/CHotKeyMap.h"

#include "platform/core/CRuntimeClass.h"

IMPLEMENT_DYNAMIC(CHotKeyMap, CObject)
