/*
 * Defines class information that marks the map as not serialisable.
 */
#include "platform/core/CMapWordToPtr.h"

IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
