#pragma once
// The keyboard layout in force: the hot-key file that the current page
// style names as its "快键模板", read from the keyboard folder into the
// chart pages' hot-key tables. Loaded as the program starts and whenever
// the page style changes.

// Nothing without a current style or when it names no layout.
void LoadKeyboardAndStyles();
// Writes the layout the shipped page styles name ("默认键盘": Ctrl with a
// digit and the keyboard spirit's page code for each default action) into
// the keyboard folder where it is missing; false when it could not be
// written.
bool InstallShippedKeyboardLayout();
