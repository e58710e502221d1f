// The alarms of the "Compile Data" channel: hits turned into sound and
// text, the alarm switch, the alarm list and its settings.

#include "comm/StockCode.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "formula/MonitorHitRecord.h"
#include "frame/CKxChildFrame.h"
#include "frame/ChildFrameApi.h"
#include "frame/CompileDataChannel.h"
#include "frame/CompileDataServices.h"
#include "frame/CompileDataState.h"
#include "platform/win/SoundApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/FrameDialogBarApi.h"
#include "widgets/COpenPromptThread.h"

namespace {

// The alarm engine's answer to a hit: sound, text, keep watching.
constexpr LRESULT kAlarmSound = 2;
// The answer is a bit mask, so an engine that wants both sound and text returns 2 + 4 = 6, and the
// bits are tested one by one.
constexpr LRESULT kAlarmText = 4;
constexpr LRESULT kAlarmKeepWatching = 8;
constexpr WPARAM kEvaluateHit = 0;
constexpr WPARAM kShowEngine = 5;
constexpr WPARAM kStartWatching = 3;
constexpr WPARAM kStopWatching = 4;
// The value 0 also means evaluate a hit, but that goes to the engine window; the receiving window
// decides how a code is read.
constexpr WPARAM kStatusAlarmHit = 0;
constexpr UINT kAlarmSystemCommand = 29869;
constexpr char kAlarmSoundFile[] = "AlarmSound.wav";
constexpr char kAlarmOptionsSection[] = "选项";
constexpr char kAlarmSwitchOption[] = "预警开关";
constexpr char kNoDescription[] = "无";
// The five %s take the code, condition, time, description and the code again. Format cannot check
// its arguments, so AlarmText has to pass them in exactly this order.
constexpr char kAlarmTextFormat[] =
    "股票%s预警提示信息开始\r\n\r\n预警条件:%s\r\n预警时间:%s\r\n预警描述:%s\r\n\r\n股票%s预警提示信息终止\r\n\r\n";
constexpr char kAlarmSeparator[] = "\r\n----------------------------\r\n\r\n";

HWND StatusWindow() {
    CWnd* status = ProgramStatusWindow();
    return status != nullptr ? status->m_hWnd : HWND();
}

// The strings go to Format through GetString because variadic arguments need plain character
// pointers. The temporary time text lives until the call ends.
CString AlarmText(const MonitorHitRecord& hit) {
    const CString code(hit.stock.GetCode().str().c_str());
    const CString description = hit.secondText.IsEmpty() ? CString(kNoDescription) : hit.secondText;
    CString text;
    text.Format(kAlarmTextFormat, code.GetString(), hit.conditionText.GetString(),
                FormatMonthDayTime(hit.time).GetString(), description.GetString(), code.GetString());
    return text;
}

}  // namespace

// Only code 27 carries a result back; the others answer 0. Codes 40 and 41 treat lParam 1 as on
// and every other value as off.
LRESULT CompileDataChannel::AnswerAlarmRequest(WPARAM code, LPARAM lParam) {
    CompileDataState& state = GetCompileDataState();
    switch (code) {
        case 27: return TakeAlarmHit(reinterpret_cast<const void*>(lParam));
        case 28:
            // A zero lParam leaves the engine window already registered in place.
            if (lParam != 0) state.alarmEngineWindow = RequestWindow(lParam);
            return 0;
        case 29: SilenceAlarm(); return 0;
        case 33: OpenAlarmEngine(); return 0;
        case 40: SwitchAlarms(lParam == 1); return 0;
        case 41: ShowAlarmList(lParam == 1); return 0;
        // Without a parent window in lParam, the settings open over the frame.
        case 42: RunAlarmSettings(lParam != 0 ? reinterpret_cast<CWnd*>(lParam) : &frame_); return 0;
        default: return 0;
    }
}

// Returns -1 for a null record, otherwise 8 or 0. An engine answer of 14 (2 + 4 + 8) starts the
// sound, shows the text and returns 8. Without an engine the flags are 4, so the text appears and
// the result is 0.
LRESULT CompileDataChannel::TakeAlarmHit(const void* record) {
    const auto* hit = static_cast<const MonitorHitRecord*>(record);
    if (hit == nullptr) return -1;
    CompileDataState& state = GetCompileDataState();
    // Without an engine to weigh the hit it is still shown, so no hit
    // goes unseen.
    const LRESULT flags = ::IsWindow(state.alarmEngineWindow)
                              ? SendCompileData(state.alarmEngineWindow, kEvaluateHit, reinterpret_cast<LPARAM>(hit))
                              : kAlarmText;
    // The sound loops, so later hits must not restart it; alarmSoundOn stays set until
    // SilenceAlarm clears it.
    if ((flags & kAlarmSound) != 0 && !state.alarmSoundOn) {
        const CString sound = GetAppPath(kPathSetting) + kAlarmSoundFile;
        PlaySound(sound, HMODULE(), SND_FILENAME | SND_LOOP | SND_ASYNC);
        state.alarmSoundOn = true;
    }
    if ((flags & kAlarmText) != 0) {
        // A prompt that is still showing keeps its text and the new hit is appended after a
        // separator, so a second hit does not wipe out the first.
        const std::optional<CString> shown = CurrentWaitPromptText();
        frame_.ShowWaitPrompt(shown ? *shown + kAlarmSeparator + AlarmText(*hit) : AlarmText(*hit));
    }
    SendCompileData(StatusWindow(), kStatusAlarmHit, 0);
    return flags & kAlarmKeepWatching;
}

void CompileDataChannel::SilenceAlarm() {
    CompileDataState& state = GetCompileDataState();
    // PlaySound with a null name stops whatever waveform sound the process is playing, so it is
    // called only when an alarm sound was started.
    if (!state.alarmSoundOn) return;
    PlaySound(nullptr, HMODULE(), 0);
    state.alarmSoundOn = false;
}

void CompileDataChannel::OpenAlarmEngine() {
    const HWND engine = GetCompileDataState().alarmEngineWindow;
    // Only an engine window that exists and is visible gets the message; a hidden or absent one
    // goes through the frame's system command.
    if (::IsWindow(engine) && ::IsWindowVisible(engine)) {
        SendCompileData(engine, kShowEngine, 0);
    } else {
        frame_.OnSystemCommand(kAlarmSystemCommand);
    }
}

// Creates the list on first use and again after its window was destroyed. The reference writes the
// new handle into the shared state. The result can still be no window when the service is absent,
// so callers that need one test it.
HWND CompileDataChannel::AlarmList() {
    HWND& list = GetCompileDataState().alarmList;
    const CompileDataServices& services = GetCompileDataServices();
    if (!::IsWindow(list) && services.makeAlarmList != nullptr) list = services.makeAlarmList(&frame_);
    return list;
}

void CompileDataChannel::SwitchAlarms(bool on) {
    const HWND list = AlarmList();
    if (on) {
        SendCompileData(list, kStartWatching, 0);
        SendCompileData(StatusWindow(), kStatusAlarmHit, 0);
    } else {
        SendCompileData(list, kStopWatching, 0);
    }
    // The switch is saved even when there is no list window to tell.
    IniWriteInt(kAlarmOptionsSection, kAlarmSwitchOption, on ? 1 : 0, GetOptionsFilePath());
}

void CompileDataChannel::ShowAlarmList(bool show) {
    const HWND list = AlarmList();
    // A false show does not hide a list that is open; it takes the same branch as a missing list
    // and only tells the status window.
    if (show && ::IsWindow(list)) {
        ::ShowWindow(list, SW_SHOW);
    } else {
        SendCompileData(StatusWindow(), kStatusAlarmHit, 0);
    }
}

void CompileDataChannel::RunAlarmSettings(CWnd* parent) {
    const HWND list = AlarmList();
    const CompileDataServices& services = GetCompileDataServices();
    // The settings work on the list, so nothing opens unless the list window exists.
    if (::IsWindow(list) && services.runAlarmSettings != nullptr) services.runAlarmSettings(list, parent);
}
