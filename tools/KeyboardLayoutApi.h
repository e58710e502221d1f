#pragma once
// The keyboard layout in force: the hot-key file that the current page
// style names as its "快键模板", read from the keyboard folder into the
// chart pages' hot-key tables. Loaded as the program starts and whenever
// the page style changes.

// Nothing without a current style or when it names no layout.
void LoadKeyboardAndStyles();
