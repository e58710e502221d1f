/*
 * Sorts a chart object's command by its id and runs it, answering 1 when it was handled.
 * After-hours bars go to the file writer and cost commands to the shared chart flags or the
 * settings dialog; both accept a null parameter. A null parameter with any other id but the
 * ignored one goes to the frame's system commands, so the formula path behind it can read its text
 * unchecked. That path looks the formula up first and opens the formula manager only when it
 * exists.
 */
#include "frame/LinkCommandApi.h"

#include <cstring>

#include "disk/files/BarFiles.h"
#include "formula/CompManRequest.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "frame/ProgramInitApi.h"
#include "platform/afx/CDialog.h"
#include "platform/core/CRuntimeClass.h"
#include "shell/CCompManLib.h"

namespace {

// Indexed by the command value minus kCostModeValue, so the order must follow the values 57, 58
// and 59.
constexpr std::uint32_t kCostModeFlags[] = {chartflag::kCostMode, chartflag::kFlameMode, chartflag::kActiveMode};
// The suffix a formula name carries while its formula is missing.
constexpr char kUndefinedFormulaSuffix[] = "-公式未定义";

// The formula-manager requests by command, and whether the parameter goes
// into the first data field.
struct FormulaRequest {
    UINT id;
    std::uint16_t type;
    // Whether the formula found goes into the second data field.
    bool withFormula;
    bool withParameter;
};
constexpr FormulaRequest kFormulaRequests[] = {
    {28720, 0x200, true, false},
    {28721, 0x300, true, false},
    {28723, 0x100, true, true},
    {28735, 0xF00, false, false},
};
constexpr UINT kFormulaFoundCommand = 28719;

void RunCostSettings() {
    // The dialog opens only while the first cost mode is off.
    if ((GetPublicData()->ChartFlags()[0] & kCostModeFlags[0]) != 0) return;
    CObject* object = CreateObjectOfRole(ClassRole::kMoveCost);
    if (auto* dialog = dynamic_cast<CDialog*>(object)) {
        dialog->DoModal();
    }
    // The role may yield no object or one that is no dialog; either way the delete is valid, as
    // deleting null does nothing.
    delete object;
}

int RunCostCommand(const void* param) {
    // A null parameter counts as 0, which is no mode: the flags stay and only the refresh runs,
    // with FALSE.
    const int value = param != nullptr ? *static_cast<const int*>(param) : 0;
    if (value == kCostSettingsValue) {
        RunCostSettings();
        return 1;
    }
    const bool mode = value >= kCostModeValue && value <= kActiveModeValue;
    if (mode) {
        std::uint32_t& flags = GetPublicData()->ChartFlags()[0];
        // The old mode's bits go before the new one is set, so modes do not pile up. Value 58
        // gives index 1, the flame mode.
        flags = (flags & ~chartflag::kCostModes) | kCostModeFlags[value - kCostModeValue];
    }
    GetFrameServices().refreshCostDistribution(mode ? TRUE : FALSE);
    return 1;
}

// The formula of the name, else of the name before the missing-formula
// suffix, which then becomes the name.
CExpression* FindLinkFormula(CString& name, int kind) {
    if (CExpression* formula = GetPublicFormulaObjects().FindFormula(name, kind)) return formula;
    // For "MA-公式未定义" the suffix is found at 2, so "MA" is looked up. The caller's name changes
    // only if that succeeds.
    const int suffix = name.Find(kUndefinedFormulaSuffix);
    if (suffix < 0) return nullptr;
    const CString bare = name.Left(suffix);
    CExpression* formula = GetPublicFormulaObjects().FindFormula(bare, kind);
    if (formula != nullptr) name = bare;
    return formula;
}

int RunFormulaCommand(UINT id, const void* param) {
    const auto* text = static_cast<const char*>(param);
    CString name(text);
    // The type byte sits just past the terminator: for "MA" the length is 2 and the byte is at
    // index 3. The BYTE cast keeps values above 127 from turning negative.
    const int kind = static_cast<BYTE>(text[std::strlen(text) + 1]);
    CExpression* formula = FindLinkFormula(name, kind);
    if (formula == nullptr) return 0;
    if (id == kFormulaFoundCommand) return 1;
    for (const FormulaRequest& entry : kFormulaRequests) {
        if (entry.id != id) continue;
        CompManRequest request(entry.type);
        // The caller's own buffer is handed on, not a copy, so it must stay valid during the call.
        if (entry.withParameter) request.first = const_cast<void*>(param);
        if (entry.withFormula) request.second = formula;
        GetCompManLib()->OpenExpress(0, &request);
        return 1;
    }
    return 0;
}

}  // namespace

int ExecuteLinkCommand(CKxChildFrame& frame, UINT id, const void* param) {
    switch (id) {
    case kAfterHoursCommand:
        if (ProgramOfflineTarget() != nullptr && param != nullptr) {
            const auto* data = static_cast<const AfterHoursData*>(param);
            SaveAfterHoursData(&data->spec, data->bars, data->count);
        }
        return 1;
    case kCostDistributionCommand: return RunCostCommand(param);
    case kIgnoredLinkCommand: return 0;
    default: break;
    }
    if (param == nullptr) {
        frame.OnSystemCommand(id);
        return 0;
    }
    return RunFormulaCommand(id, param);
}
