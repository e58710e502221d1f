#pragma once
// The block wizard of the block subsystem, made by its class name
// "QORBlockWIZDlg" so that this layer need not know it: a dialog that
// also answers the block name chosen.

#include "platform/base/CString.h"

class CWnd;

class BlockWizardResult {
public:
    virtual ~BlockWizardResult() = default;
    virtual CString ChosenBlockName() const = 0;
};

// Runs the wizard modally; the name chosen after OK, empty after cancel
// or without the wizard.
CString RunBlockWizard(CWnd* parent);
