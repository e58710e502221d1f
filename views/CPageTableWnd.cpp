#include "views/CPageTableWnd.h"

IMPLEMENT_DYNAMIC(CPageTableWnd, CWnd)
