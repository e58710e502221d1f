/*
 * Gives the pointer map class information; a class name cannot create one.
 */
#include "platform/core/CMapPtrToPtr.h"

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
