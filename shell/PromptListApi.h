#pragma once
// The information prompt list belongs to the information layer, whose
// runner is an entry of ShellServices; the status window opens it from its
// prompt icon.

class CWnd;

// Runs the list modally.
using PromptListRunner = void (*)(CWnd* pParent);

// Runs the runner of ShellServices.
void RunPromptList(CWnd* pParent);
