#pragma once
// The skin bitmaps: each face has its folder "Face\<n>\" under the program
// folder, with its pictures in the "images" folder inside it. Bars, menus
// and buttons stretch them over their backgrounds.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CDC;

// The face the frame's bars and buttons wear.
inline constexpr int kBarSkinFace = 2;

// "<program folder>Face\<n>\".
CString GetFaceFolder(int n);
// "<face folder>images\<name>".
CString GetSkinImagePath(LPCTSTR name, int n);
// Stretches the whole picture over the rectangle; false, drawing nothing,
// when the file is missing or cannot be read.
bool DrawSkinBitmap(CDC* pDC, int x, int y, int width, int height, LPCTSTR name, int n);
// The picture of a push button's face: the caption up to its first "(",
// then ".bmp" for a button drawn without its own face fill, else "2.bmp".
CString SkinButtonImageName(const CString& caption, bool noFaceFill);
