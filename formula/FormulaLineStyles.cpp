#include "formula/FormulaLineStyles.h"

#include "formula/FormulaCall.h"
#include "formula/FormulaLibraryFunctions.h"

namespace formula_line_styles {

template <std::uint32_t Value>
double KeywordValue(FormulaCall&) {
    return Value;
}

}  // namespace formula_line_styles

void AddLineStyleKeywords(CFormulaMap& functions) {
    namespace s = formula_line_styles;
    const struct {
        const char* name;
        const char* description;
        FormulaFunctionEntry entry;
    } keywords[] = {
        {"COLORBLACK", "COLORBLACK 黑色", &FormulaCall::Entry<&s::KeywordValue<0x000000>>},
        {"COLORBLUE", "COLORBLUE 蓝色", &FormulaCall::Entry<&s::KeywordValue<0xFF0000>>},
        {"COLORGREEN", "COLORGREEN 绿色", &FormulaCall::Entry<&s::KeywordValue<0x00FF00>>},
        {"COLORCYAN", "COLORCYAN 青色", &FormulaCall::Entry<&s::KeywordValue<0xFFFF00>>},
        {"COLORRED", "COLORRED 红色", &FormulaCall::Entry<&s::KeywordValue<0x0000FF>>},
        {"COLORMAGENTA", "COLORMAGENTA 洋红色", &FormulaCall::Entry<&s::KeywordValue<0xFF00FF>>},
        {"COLORBROWN", "COLORBROWN 棕色", &FormulaCall::Entry<&s::KeywordValue<0x005A8C>>},
        {"COLORLIGRAY", "COLORLIGRAY 淡灰色", &FormulaCall::Entry<&s::KeywordValue<0xC0C0C0>>},
        {"COLORGRAY", "COLORGRAY 灰色", &FormulaCall::Entry<&s::KeywordValue<0x808080>>},
        {"COLORLIBLUE", "COLORLIBLUE 淡蓝色", &FormulaCall::Entry<&s::KeywordValue<0xFF8080>>},
        {"COLORLIGREEN", "COLORLIGREEN 淡绿色", &FormulaCall::Entry<&s::KeywordValue<0x80FF80>>},
        {"COLORLICYAN", "COLORLICYAN 淡青色", &FormulaCall::Entry<&s::KeywordValue<0xFFFF80>>},
        {"COLORLIRED", "COLORLIRED 淡红色", &FormulaCall::Entry<&s::KeywordValue<0x8080FF>>},
        {"COLORLIMAGENTA", "COLORLIMAGENTA 淡洋红色", &FormulaCall::Entry<&s::KeywordValue<0xFF80FF>>},
        {"COLORYELLOW", "COLORYELLOW 黄色", &FormulaCall::Entry<&s::KeywordValue<0x00FFFF>>},
        {"COLORWHITE", "COLORWHITE 白色", &FormulaCall::Entry<&s::KeywordValue<0xFFFFFF>>},
        {"LINETHICK1", "LINETHICK1 线宽1", &FormulaCall::Entry<&s::KeywordValue<1>>},
        {"LINETHICK2", "LINETHICK2 线宽2", &FormulaCall::Entry<&s::KeywordValue<2>>},
        {"LINETHICK3", "LINETHICK3 线宽3", &FormulaCall::Entry<&s::KeywordValue<3>>},
        {"LINETHICK4", "LINETHICK4 线宽4", &FormulaCall::Entry<&s::KeywordValue<4>>},
        {"LINETHICK5", "LINETHICK5 线宽5", &FormulaCall::Entry<&s::KeywordValue<5>>},
        {"LINETHICK6", "LINETHICK6 线宽6", &FormulaCall::Entry<&s::KeywordValue<6>>},
        {"LINETHICK7", "LINETHICK7 线宽7", &FormulaCall::Entry<&s::KeywordValue<7>>},
        {"LINETHICK8", "LINETHICK8 线宽8", &FormulaCall::Entry<&s::KeywordValue<8>>},
        {"LINETHICK9", "LINETHICK9 线宽9", &FormulaCall::Entry<&s::KeywordValue<9>>},
        {"STICK", "STICK 柱状线", &FormulaCall::Entry<&s::KeywordValue<kLineStyleStick>>},
        {"COLORSTICK", "COLORSTICK 彩色柱状线", &FormulaCall::Entry<&s::KeywordValue<kLineStyleColorStick>>},
        {"VOLSTICK", "VOLSTICK 成交量柱状线", &FormulaCall::Entry<&s::KeywordValue<kLineStyleVolumeStick>>},
        {"DOTLINE", "DOTLINE 虚线", &FormulaCall::Entry<&s::KeywordValue<kLineStyleDotLine>>},
        {"CIRCLEDOT", "CIRCLEDOT 小圆圈线", &FormulaCall::Entry<&s::KeywordValue<kLineStyleCircleDot>>},
        {"NODRAW", "NODRAW 不画该线", &FormulaCall::Entry<&s::KeywordValue<kLineStyleNoDraw>>},
    };
    for (const auto& keyword : keywords)
        AddFormulaFunction(functions, keyword.name, 0, keyword.description, keyword.entry);
}
