#pragma once
// The pinned substitution of the program's face names by installed font
// families:
//
//   宋体, 新宋体, SimSun, System, 楷体_GB2312, and any unknown face
//                                     AR PL UMing CN (square cells)
//   黑体                              WenQuanYi Micro Hei
//   Arial, Tahoma, MS Sans Serif      Liberation Sans
//   Courier New                       Liberation Mono
//   Times New Roman                   Liberation Serif
//
// A square-cell face measures like the original 宋体: the cell height is
// the character height and an ASCII character is half as wide as a
// Chinese one. Chinese characters missing from a Latin face come from AR
// PL UMing CN.

#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

struct FontFace {
    const char* families;  // a Pango family list, UTF-8
    bool squareCells;
};

// The substitute of a GBK face name, compared without ASCII case.
FontFace MapFontFace(std::string_view face);
// The face names of the table whose family is installed, in table order.
std::vector<std::string> InstalledFontFaces();

}  // namespace plat::detail
