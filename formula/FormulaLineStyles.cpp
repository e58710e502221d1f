/*
 * Keeps one table of line keywords and serves it to two users: registration, which adds each row
 * to a function map as a library function, and lookup, which tells what a parsed attribute sets.
 * Both walk the same rows, so a new keyword needs one new row and no other change here. A row
 * joins the function that returns the keyword's value with the aspect of the line it sets.
 */
#include "formula/FormulaLineStyles.h"

#include <span>

#include "formula/CExpression.h"
#include "formula/CExpressionNode.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaLibraryFunctions.h"
#include "formula/FormulaOp.h"

namespace formula_line_styles {

// An entry is given as a function address with no room for data, so the value is a template
// argument and each different value gets its own function. A double holds every 32-bit integer
// exactly, so no bit of a colour or flag word is lost.
template <std::uint32_t Value>
double KeywordValue(FormulaCall&) {
    return Value;
}

struct Keyword {
    const char* name;
    const char* description;
    FormulaFunctionEntry entry;
    LineKeyword sets;
};

std::span<const Keyword> Keywords() {
    using K = LineKeyword;
    // Static, so the span handed out stays valid after the call. Colours have blue in the high
    // byte: COLORBROWN 0x005A8C is blue 0x00, green 0x5A, red 0x8C.
    static const Keyword keywords[] = {
        {"COLORBLACK", "COLORBLACK 黑色", &FormulaCall::Entry<&KeywordValue<0x000000>>, K::kColour},
        {"COLORBLUE", "COLORBLUE 蓝色", &FormulaCall::Entry<&KeywordValue<0xFF0000>>, K::kColour},
        {"COLORGREEN", "COLORGREEN 绿色", &FormulaCall::Entry<&KeywordValue<0x00FF00>>, K::kColour},
        {"COLORCYAN", "COLORCYAN 青色", &FormulaCall::Entry<&KeywordValue<0xFFFF00>>, K::kColour},
        {"COLORRED", "COLORRED 红色", &FormulaCall::Entry<&KeywordValue<0x0000FF>>, K::kColour},
        {"COLORMAGENTA", "COLORMAGENTA 洋红色", &FormulaCall::Entry<&KeywordValue<0xFF00FF>>, K::kColour},
        {"COLORBROWN", "COLORBROWN 棕色", &FormulaCall::Entry<&KeywordValue<0x005A8C>>, K::kColour},
        {"COLORLIGRAY", "COLORLIGRAY 淡灰色", &FormulaCall::Entry<&KeywordValue<0xC0C0C0>>, K::kColour},
        {"COLORGRAY", "COLORGRAY 灰色", &FormulaCall::Entry<&KeywordValue<0x808080>>, K::kColour},
        {"COLORLIBLUE", "COLORLIBLUE 淡蓝色", &FormulaCall::Entry<&KeywordValue<0xFF8080>>, K::kColour},
        {"COLORLIGREEN", "COLORLIGREEN 淡绿色", &FormulaCall::Entry<&KeywordValue<0x80FF80>>, K::kColour},
        {"COLORLICYAN", "COLORLICYAN 淡青色", &FormulaCall::Entry<&KeywordValue<0xFFFF80>>, K::kColour},
        {"COLORLIRED", "COLORLIRED 淡红色", &FormulaCall::Entry<&KeywordValue<0x8080FF>>, K::kColour},
        {"COLORLIMAGENTA", "COLORLIMAGENTA 淡洋红色", &FormulaCall::Entry<&KeywordValue<0xFF80FF>>, K::kColour},
        {"COLORYELLOW", "COLORYELLOW 黄色", &FormulaCall::Entry<&KeywordValue<0x00FFFF>>, K::kColour},
        {"COLORWHITE", "COLORWHITE 白色", &FormulaCall::Entry<&KeywordValue<0xFFFFFF>>, K::kColour},
        {"LINETHICK1", "LINETHICK1 线宽1", &FormulaCall::Entry<&KeywordValue<1>>, K::kWidth},
        {"LINETHICK2", "LINETHICK2 线宽2", &FormulaCall::Entry<&KeywordValue<2>>, K::kWidth},
        {"LINETHICK3", "LINETHICK3 线宽3", &FormulaCall::Entry<&KeywordValue<3>>, K::kWidth},
        {"LINETHICK4", "LINETHICK4 线宽4", &FormulaCall::Entry<&KeywordValue<4>>, K::kWidth},
        {"LINETHICK5", "LINETHICK5 线宽5", &FormulaCall::Entry<&KeywordValue<5>>, K::kWidth},
        {"LINETHICK6", "LINETHICK6 线宽6", &FormulaCall::Entry<&KeywordValue<6>>, K::kWidth},
        {"LINETHICK7", "LINETHICK7 线宽7", &FormulaCall::Entry<&KeywordValue<7>>, K::kWidth},
        {"LINETHICK8", "LINETHICK8 线宽8", &FormulaCall::Entry<&KeywordValue<8>>, K::kWidth},
        {"LINETHICK9", "LINETHICK9 线宽9", &FormulaCall::Entry<&KeywordValue<9>>, K::kWidth},
        {"STICK", "STICK 柱状线", &FormulaCall::Entry<&KeywordValue<kLineStyleStick>>, K::kStyle},
        {"COLORSTICK", "COLORSTICK 彩色柱状线", &FormulaCall::Entry<&KeywordValue<kLineStyleColorStick>>, K::kStyle},
        {"VOLSTICK", "VOLSTICK 成交量柱状线", &FormulaCall::Entry<&KeywordValue<kLineStyleVolumeStick>>, K::kStyle},
        {"DOTLINE", "DOTLINE 虚线", &FormulaCall::Entry<&KeywordValue<kLineStyleDotLine>>, K::kStyle},
        {"CIRCLEDOT", "CIRCLEDOT 小圆圈线", &FormulaCall::Entry<&KeywordValue<kLineStyleCircleDot>>, K::kStyle},
        {"NODRAW", "NODRAW 不画该线", &FormulaCall::Entry<&KeywordValue<kLineStyleNoDraw>>, K::kStyle},
    };
    return keywords;
}

}  // namespace formula_line_styles

void AddLineStyleKeywords(CFormulaMap& functions) {
    for (const auto& keyword : formula_line_styles::Keywords())
        AddFormulaFunction(functions, keyword.name, 0, keyword.description, keyword.entry);
}

LineKeyword FindLineKeyword(const CExpression& attribute) {
    const CExpressionNode* root = attribute.Root();
    // COLORRED parses to a call node without a left child and goes on to the table; a number such
    // as 2 has another operator and gives kNone. A left child means arguments were written, so
    // that node is no bare keyword.
    if (root == nullptr || root->op != FormulaOp::Call || root->Left() != nullptr) return LineKeyword::kNone;
    for (const auto& keyword : formula_line_styles::Keywords()) {
        // The comparison ignores case but takes the whole text, so STICK does not match
        // COLORSTICK.
        if (root->text.CompareNoCase(keyword.name) == 0) return keyword.sets;
    }
    return LineKeyword::kNone;
}
