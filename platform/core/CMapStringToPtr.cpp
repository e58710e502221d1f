/*
 * Registers the class by name at static initialisation, without a factory.
 */
#include "platform/core/CMapStringToPtr.h"

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
