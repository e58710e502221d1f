#pragma once
// The block category picker of the block subsystem ("板块类型选择"),
// made by its role's class so that this layer need not know it: a dialog that also answers the category chosen.

#include "platform/base/CString.h"

class CWnd;

class BlockCategoryChoice {
public:
    virtual ~BlockCategoryChoice() = default;
    virtual CString ChosenCategory() const = 0;
};

// Runs the picker modally over the owner; false after cancel or without
// the picker.
bool RunBlockCategoryPicker(CWnd* owner, CString& chosen);
