#pragma once
// The information prompt list belongs to the information layer, which
// installs its runner while the program loads; the status window opens it
// from its prompt icon.

class CWnd;

// Runs the list modally.
using PromptListRunner = void (*)(CWnd* pParent);

// Null takes the runner back.
void SetPromptListRunner(PromptListRunner runner);
// Nothing happens when no runner is installed.
void RunPromptList(CWnd* pParent);
