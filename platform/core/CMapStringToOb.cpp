/*
 * Names CObject as base, since the CMap template carries no class information.
 */
#include "platform/core/CMapStringToOb.h"

IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)
