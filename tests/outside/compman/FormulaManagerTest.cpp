/*
 * Drives the formula manager, editor, notes and parameter windows through window messages and the
 * library's exported entry points, then checks the outcome in the formula library, the user's
 * formula file and the updates announced. The fixture installs a fresh formula library and hooks
 * modal boxes, so message texts collect in boxes_ and a preset answer or path is given back
 * without waiting. Helpers open a window, fill its fields and press its buttons; tests then look
 * formulas up by name. Several tests drop the loaded state with Reload to prove that a change
 * reached the disk.
 */
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CNumericValue.h"
#include "formula/CValue.h"
#include "formula/CommonIndicatorList.h"
#include "formula/CompManRequest.h"
#include "formula/FormulaLibrary.h"
#include "formula/FormulaNameTables.h"
#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "outside/compman/detail/CFormulaEditorWnd.h"
#include "outside/compman/detail/CFormulaManagerWnd.h"
#include "outside/compman/detail/CFormulaNotesWnd.h"
#include "outside/compman/detail/CFormulaParamsDlg.h"
#include "outside/compman/detail/CompManLibrary.h"
#include "outside/compman/detail/FormulaFile.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/EditConstants.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/outside/compman/CompManFixture.h"
#include "tests/support/ui/IdleScript.h"

namespace compmantest {
namespace {

using testsupport::IdleScript;

// Adds to the base fixture a formula library and canned answers for modal windows. Tests set
// boxAnswer_ and filePath_ before the command that needs them.
class FormulaManagerTest : public CompManTest {
protected:
    // The base fixture comes first because owner_ is passed on here. The formula library is
    // installed before the open call, so it is already in place when that entry runs.
    void SetUp() override {
        CompManTest::SetUp();
        library_->Install();
        Entry<ZelOpenCompileProc>(kZelOpenCompileEntry)(owner_, 0, 2);
        // Returning a value ends the request at once with that answer. Returning nullopt leaves it
        // to run as usual, which the parameters dialog test depends on, since it operates the real
        // dialog.
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.push_back(request.text.str());
                return boxAnswer_;
            }
            if (request.kind == plat::ModalKind::FileDialog) {
                // With no path set the file dialog acts as if the user had cancelled it.
                if (!filePath_) return IDCANCEL;
                auto* ofn = static_cast<OPENFILENAME*>(request.record);
                // The path goes into the caller's own buffer, cut to nMaxFile bytes with its
                // terminator, just where the real dialog would leave it.
                std::snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", filePath_->GetString());
                return IDOK;
            }
            return std::nullopt;
        });
    }
    void TearDown() override {
        // The hook's lambda holds this fixture's pointer, so it is taken out before the base
        // fixture tears down.
        hook_.reset();
        CompManTest::TearDown();
    }

    static CompManLibrary& Library() { return CompManLibrary::Instance(); }

    // The entry returns the manager's window handle as an LRESULT, which is narrowed to 32 bits to
    // rebuild the HWND and compared with the library's own manager.
    CFormulaManagerWnd& OpenManager(int kind = 0) {
        const LRESULT shown = Entry<ZelOpenCompileProc>(kZelOpenCompileEntry)(owner_, kind, 0);
        Pump();
        EXPECT_EQ(HWND(static_cast<DWORD>(shown)), Library().Manager()->m_hWnd);
        return *Library().Manager();
    }

    // Expects exactly one open editor, so calling it also proves that a second request did not
    // open another. At least one must be open, as back() needs an element.
    static CFormulaEditorWnd& Editor() {
        EXPECT_EQ(Library().Editors().size(), 1u);
        return *Library().Editors().back();
    }

    // Sends the same message a clicked button sends to its dialog. SendMessage returns after the
    // handler has run, and Pump then lets posted messages through, so results can be checked right
    // away.
    static void Command(HWND dialog, int id) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(dialog, id).value));
        Pump();
    }
    static void SetText(HWND dialog, int id, const char* text) { SetDlgItemText(dialog, id, text); }
    // Reads at most 511 bytes of a control's text; longer text would be cut.
    static std::string Text(HWND dialog, int id) {
        char text[512] = {};
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }

    // Fills a new formula's editor: name, source and parameter rows.
    static void FillEditor(HWND editor, const char* name, const char* source,
                           std::vector<std::vector<const char*>> parameters = {}) {
        SetText(editor, CFormulaEditorWnd::kNameId, name);
        SetText(editor, CFormulaEditorWnd::kSourceId, source);
        for (int row = 0; row < static_cast<int>(parameters.size()); ++row) {
            // The four base ids stand for the columns of one parameter row, and the controls of
            // further rows follow by number: row 1 of the minimum column is kParameterMinId + 1.
            // Each row handed in must hold four strings, empty ones included.
            const int ids[] = {CFormulaEditorWnd::kParameterNameId, CFormulaEditorWnd::kParameterMinId,
                               CFormulaEditorWnd::kParameterMaxId, CFormulaEditorWnd::kParameterDefaultId};
            for (int column = 0; column < 4; ++column) SetText(editor, ids[column] + row, parameters[row][column]);
        }
    }

    // A user formula made through the editor.
    CExpression* MakeFormula(const char* name, const char* source,
                             std::vector<std::vector<const char*>> parameters = {}) {
        // A null formula opens the editor for a new one of the technical kind. If OK refuses the
        // fields, the lookup below finds nothing and the caller gets null, so callers assert on
        // the result where they need it.
        CFormulaEditorWnd* editor = Library().OpenEditor(nullptr, CExpression::kTechnical, owner_);
        FillEditor(editor->m_hWnd, name, source, std::move(parameters));
        Command(editor->m_hWnd, IDOK);
        return Library().FindExpression(name);
    }

    static CExpression* Builtin(const char* name) { return Library().FindExpression(name); }

    // The formula travels in second and the owner window's raw value in reserved2; the request
    // type alone tells whether it is edited, annotated or adjusted.
    CompManRequest FormulaRequest(std::uint16_t type, CExpression* formula) const {
        CompManRequest request(type);
        request.second = formula;
        request.reserved2 = owner_.value;
        return request;
    }

    // A freshly loaded library over a fresh formula library: what is found
    // then was read from the files.
    void Reload() {
        // The loaded state goes first, then the formula library it worked with is replaced and
        // installed again. Pointers to formulas taken before this call must be looked up anew.
        Library().Reset();
        library_ = std::make_unique<FormulaLibrary>();
        library_->Install();
    }

    // Built with the fixture, so it exists before SetUp installs it.
    std::unique_ptr<FormulaLibrary> library_ = std::make_unique<FormulaLibrary>();
    std::optional<plat::ModalHook::Scope> hook_;
    // Texts of the message boxes in the order shown. Tests clear it, or look only at its last
    // entry, when earlier boxes don't matter.
    std::vector<std::string> boxes_;
    // The button every message box answers with until a test changes it.
    INT_PTR boxAnswer_ = IDOK;
    // Serves export and import dialogs alike, so one setting can cover a round trip.
    std::optional<CString> filePath_;
};

TEST_F(FormulaManagerTest, ManagerListsTheFormulasByKind) {
    EXPECT_EQ(Library().Manager(), nullptr);  // mode 2 opens nothing
    CFormulaManagerWnd& manager = OpenManager(CExpression::kSystem);
    EXPECT_TRUE(manager.IsWindowVisible());
    EXPECT_EQ(manager.Tree().SelectedKind(), CExpression::kSystem);
    // Opening by kind selects the kind's node, with no formula chosen yet.
    EXPECT_EQ(manager.Tree().SelectedFormula(), nullptr);
    ASSERT_TRUE(manager.Tree().SelectFormula(Builtin("MACD")));
    // The info line joins the name, the description and the parameter values in their order, here
    // 12, 26 and 9.
    EXPECT_EQ(Text(manager.m_hWnd, CFormulaManagerWnd::kInfoId), "MACD - 平滑异同移动平均线  参数: 12,26,9");
    // Centred on its owner, not over the main window's menu bar.
    CRect owner, window;
    GetWindowRect(owner_, &owner);
    manager.GetWindowRect(&window);
    // One pixel of slack covers the halving of odd widths and heights in CenterPoint.
    EXPECT_LE(std::abs(window.CenterPoint().x - owner.CenterPoint().x), 1);
    EXPECT_LE(std::abs(window.CenterPoint().y - owner.CenterPoint().y), 1);
}

// Follows one formula from a failed check to a saved file. The order matters: the refused OK must
// leave neither a formula nor an update behind, which the later single-update check relies on.
TEST_F(FormulaManagerTest, NewFormulaCompilesWithItsErrorShownThenIsSavedAndFound) {
    CFormulaManagerWnd& manager = OpenManager();
    Command(manager.m_hWnd, CFormulaManagerWnd::kNewId);
    // The handle is kept, not the editor object, because the test asks about the window after OK
    // has closed it.
    const HWND editor = Editor().m_hWnd;
    // The kind list drops down whole, its last kind within reach of the mouse.
    const HWND kinds = GetDlgItem(editor, CFormulaEditorWnd::kKindId);
    RECT dropped{};
    SendMessage(kinds, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    const LRESULT itemHeight = SendMessage(kinds, CB_GETITEMHEIGHT, 0, 0);
    EXPECT_GE(dropped.bottom - dropped.top, SendMessage(kinds, CB_GETCOUNT, 0, 0) * itemHeight + 2);
    // The plus sign has nothing to its right. Counting from 1, "MYMA:" takes 5 characters and
    // "MA(CLOSE,N)" the next 11, so the plus is character 17, the number the message gives.
    FillEditor(editor, "myma", "MYMA:MA(CLOSE,N)+;", {{"n", "1", "100", "5"}});
    Command(editor, CFormulaEditorWnd::kCheckId);
    EXPECT_EQ(Text(editor, CFormulaEditorWnd::kMessageId), "第17个字符处: 运算符 + 右边缺少运算对象");
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(GetDlgItem(editor, CFormulaEditorWnd::kSourceId), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    // Edit control positions count from 0, so the message's character 17 is selected at 16.
    EXPECT_EQ(start, 16u);
    // OK refuses it as well.
    Command(editor, IDOK);
    EXPECT_TRUE(IsWindow(editor));
    EXPECT_EQ(Library().FindExpression("MYMA"), nullptr);

    SetText(editor, CFormulaEditorWnd::kSourceId, "MYMA:MA(CLOSE,N);");
    Command(editor, CFormulaEditorWnd::kCheckId);
    EXPECT_EQ(Text(editor, CFormulaEditorWnd::kMessageId), "测试通过!");
    Command(editor, IDOK);
    EXPECT_FALSE(IsWindow(editor));
    // The name was entered in lower case and is looked up that way here, while the fresh load
    // below finds it as MYMA.
    CExpression* saved = Entry<KxFindExpressionProc>(kKxFindExpressionEntry)("myma");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetKind(), CExpression::kTechnical);
    EXPECT_EQ(CExpression::ParameterValuesText(*saved), "5");
    // Exactly one update, carrying the saved formula's pointer: the checks and the refused OK
    // announced nothing.
    EXPECT_EQ(updates_, std::vector<LPARAM>{reinterpret_cast<LPARAM>(saved)});
    // Saving leaves the manager's selection alone, yet the new formula is already in its tree,
    // since selecting it works without reopening the manager.
    EXPECT_EQ(manager.Tree().SelectedFormula(), nullptr);
    EXPECT_TRUE(manager.Tree().SelectFormula(saved));

    // A fresh load reads it back from the user's file.
    Reload();
    CExpression* read = Library().FindExpression("MYMA");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSource(), "MYMA:MA(CLOSE,N);");
}

// Each case must leave the editor open with its own message and the typed source untouched, so the
// user can correct it.
TEST_F(FormulaManagerTest, EditorRefusesWrongFieldsAndKeepsThem) {
    struct Case {
        const char* name;
        const char* source;
        std::vector<std::vector<const char*>> parameters;
        const char* message;
    };
    // Each row breaks one rule, and messages number parameters from 1. A minimum without a maximum
    // is refused although both may be left empty; a default of 50 fails against the range 1 to 10;
    // MACD fails because a built-in formula already holds the name.
    const Case cases[] = {
        {"", "CLOSE;", {}, "公式名称只能由字母、数字、下划线和汉字组成,且不能以数字开头"},
        {"1AB", "CLOSE;", {}, "公式名称只能由字母、数字、下划线和汉字组成,且不能以数字开头"},
        {"AB", "", {}, "请输入公式内容"},
        {"AB", "CLOSE;", {{"", "1", "", ""}}, "第1个参数没有名称"},
        {"AB", "CLOSE;", {{"N", "1", "x", "5"}}, "第1个参数的缺省值必须是数字,最小值和最大值都是数字或者都不填"},
        {"AB", "CLOSE;", {{"N", "1", "", "5"}}, "第1个参数的缺省值必须是数字,最小值和最大值都是数字或者都不填"},
        {"AB", "CLOSE;", {{"N", "", "", ""}}, "第1个参数的缺省值必须是数字,最小值和最大值都是数字或者都不填"},
        {"AB", "CLOSE;", {{"N", "1", "10", "50"}}, "第1个参数的缺省值必须在最小值和最大值之间"},
        {"AB", "CLOSE;", {{"N", "1", "10", "5"}, {"N", "1", "10", "5"}}, "参数 N 重复"},
        {"MACD", "CLOSE;", {}, "已经有同名的公式"},
    };
    for (const Case& c : cases) {
        CFormulaEditorWnd* editor = Library().OpenEditor(nullptr, CExpression::kTechnical, owner_);
        FillEditor(editor->m_hWnd, c.name, c.source, c.parameters);
        Command(editor->m_hWnd, IDOK);
        // Stops the test here if the editor closed, because the lines below still read from it.
        ASSERT_TRUE(IsWindow(editor->m_hWnd)) << c.message;
        EXPECT_EQ(Text(editor->m_hWnd, CFormulaEditorWnd::kMessageId), c.message);
        EXPECT_EQ(Text(editor->m_hWnd, CFormulaEditorWnd::kSourceId), c.source);
        // A refused editor stays open, so it is closed by hand before the next case opens its own.
        editor->DestroyWindow();
    }
    // No refused case may announce an update.
    EXPECT_TRUE(updates_.empty());
}

TEST_F(FormulaManagerTest, EditingAStoredFormulaKeepsItsObjectAndMarks) {
    CExpression* macd = Builtin("MACD");
    // Sets a mark the editor does not show, to prove later that saving leaves it in place.
    macd->SetFlags(CExpression::kCommonIndicator);
    CompManRequest request = FormulaRequest(kCompManEditFormula, macd);
    EXPECT_EQ(OpenExpress(0, request), 1);
    EXPECT_EQ(OpenExpress(0, request), 1);  // the same editor comes forward
    const HWND editor = Editor().m_hWnd;
    // Rows count from 0, so + 1 is the second parameter, whose value is the 26 of 12, 26, 9.
    EXPECT_EQ(Text(editor, CFormulaEditorWnd::kParameterNameId + 1), "LONG");
    EXPECT_EQ(Text(editor, CFormulaEditorWnd::kParameterDefaultId + 1), "26");
    // A stored formula's kind is fixed; the list is greyed out.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(editor, CFormulaEditorWnd::kKindId)));
    SetText(editor, CFormulaEditorWnd::kDescriptionId, "指数平滑异同平均");
    Command(editor, IDOK);
    EXPECT_FALSE(IsWindow(editor));
    // The pointer must be the same as before: saving changes the object in place, so those who
    // hold it see the new description.
    EXPECT_EQ(Builtin("MACD"), macd);
    EXPECT_EQ(macd->GetDescription(), "指数平滑异同平均");
    EXPECT_NE(macd->TestFlags(CExpression::kCommonIndicator), 0u);
    EXPECT_EQ(updates_, std::vector<LPARAM>{reinterpret_cast<LPARAM>(macd)});

    // A changed built-in formula is kept as the user's, but never deleted.
    CString error;
    const auto kept = compman::FormulaFile::Read(GetAppPath(kPathSetting) + "UserFormula.fun", error);
    ASSERT_TRUE(kept.has_value()) << error.str();
    // One entry only: the user's file takes the changed formula and not the untouched built-in
    // ones.
    ASSERT_EQ(kept->size(), 1u);
    EXPECT_EQ((*kept)[0]->GetName(), "MACD");
    CFormulaManagerWnd& manager = OpenManager();
    manager.Tree().SelectFormula(macd);
    Command(manager.m_hWnd, CFormulaManagerWnd::kDeleteId);
    // The refusal is the only box, so no confirmation was asked before it.
    EXPECT_EQ(boxes_, std::vector<std::string>{"系统公式不能删除"});
    EXPECT_EQ(Builtin("MACD"), macd);
}

// Runs the same delete command twice, answered No and then Yes, with an editor open on the formula
// and its name among the common indicators, so that every place holding it is seen to let go.
TEST_F(FormulaManagerTest, DeletingAsksThenRemovesTheFormulaAndItsEditor) {
    CExpression* mine = MakeFormula("MINE", "MINE:CLOSE;");
    ASSERT_NE(mine, nullptr);
    CFormulaManagerWnd& manager = OpenManager();
    const HWND editor = Library().OpenEditor(mine, 0, owner_)->m_hWnd;
    manager.Tree().SelectFormula(mine);
    // The '+' adds the formula to the common indicators; the assertion after it makes sure there
    // is something for the deletion to take out.
    LoadIndicatorList(GlobalFormulaNames().formulas->LookupFormula("MINE", CExpression::kTechnical), 0, 0, '+');
    ASSERT_EQ(GetCommonIndicatorName(0), "MINE");
    boxAnswer_ = IDNO;
    Command(manager.m_hWnd, CFormulaManagerWnd::kDeleteId);
    EXPECT_EQ(boxes_, std::vector<std::string>{"确定删除公式 MINE 吗?"});
    EXPECT_EQ(Library().FindExpression("MINE"), mine);
    boxAnswer_ = IDYES;
    // Drops the update that creating MINE announced, so the deletion's own stands alone.
    updates_.clear();
    Command(manager.m_hWnd, CFormulaManagerWnd::kDeleteId);
    EXPECT_EQ(Library().FindExpression("MINE"), nullptr);
    EXPECT_TRUE(GetFormulaMap().Order().empty()) << "a deleted formula leaves the common indicators";
    EXPECT_FALSE(IsWindow(editor));
    // A deletion announces 0 in place of a formula pointer.
    EXPECT_EQ(updates_, std::vector<LPARAM>{0});
    // Loading again proves that the formula also left the user's file and does not come back.
    Reload();
    EXPECT_EQ(Library().FindExpression("MINE"), nullptr);
}

// Exports once, then imports the same file in two ways. Before each import ONE is removed and TWO
// gets a source that differs from the file's, so the result shows whether the file or the held
// formula won.
TEST_F(FormulaManagerTest, FormulasGoOutAndComeBackThroughFormulaFiles) {
    MakeFormula("ONE", "ONE:CLOSE;");
    MakeFormula("TWO", "TWO:OPEN;");
    CFormulaManagerWnd& manager = OpenManager(CExpression::kTechnical);
    const CString path = GetAppFolder() + "exported.fun";
    filePath_ = path;
    manager.Tree().SelectKind(CExpression::kTechnical);
    Command(manager.m_hWnd, CFormulaManagerWnd::kExportId);
    ASSERT_FALSE(boxes_.empty());
    CString error;
    // The number exported is read back from the file itself, so the test does not depend on how
    // many formulas the kind holds.
    const auto exported = compman::FormulaFile::Read(path, error);
    ASSERT_TRUE(exported.has_value()) << error.str();
    EXPECT_EQ(boxes_.back(), "导出了" + std::to_string(exported->size()) + "个公式");

    // The server's files come in without a question, replacing names held.
    Library().RemoveFormula(*Library().FindExpression("ONE"));
    Library().FindExpression("TWO")->SetSource("TWO:HIGH;");
    CompManRequest request(kCompManImportFormulas);
    // The request carries the bare path, so the CString behind it has to outlive the call.
    request.first = const_cast<char*>(path.GetString());
    request.reserved1 = 0x8011;
    boxes_.clear();
    // The result counts every formula in the file, replaced ones as well as new ones.
    EXPECT_EQ(OpenExpress(0, request), static_cast<LRESULT>(exported->size()));
    EXPECT_TRUE(boxes_.empty());
    ASSERT_NE(Library().FindExpression("ONE"), nullptr);
    EXPECT_EQ(Library().FindExpression("TWO")->GetSource(), "TWO:OPEN;");

    // The user is asked; No keeps the formulas held and imports the rest.
    Library().RemoveFormula(*Library().FindExpression("ONE"));
    Library().FindExpression("TWO")->SetSource("TWO:LOW;");
    boxAnswer_ = IDNO;
    // The import dialog gets the same path as the export, since filePath_ is still set.
    Command(manager.m_hWnd, CFormulaManagerWnd::kImportId);
    EXPECT_EQ(Library().FindExpression("TWO")->GetSource(), "TWO:LOW;");
    ASSERT_NE(Library().FindExpression("ONE"), nullptr);
    // Only ONE was absent, so with No as the answer it is the single formula counted. The last box
    // is looked at because the question came before it.
    EXPECT_EQ(boxes_.back(), "导入了1个公式");
    // Other kinds of 0x0910 are not imports.
    request.reserved1 = 0x8001;
    EXPECT_EQ(OpenExpress(0, request), 0);
}

TEST_F(FormulaManagerTest, DamagedFilesAreRefusedAndTheUserFileIsKeptAside) {
    const CString garbage = GetAppFolder() + "garbage.fun";
    ASSERT_TRUE(plat::ReplaceFileContents(garbage.str(), "not formulas"));
    // An unreadable file gives -1, which can't be taken for a count of formulas imported.
    EXPECT_EQ(Library().ImportFile(garbage, true, owner_), -1);
    EXPECT_EQ(boxes_, std::vector<std::string>{"公式文件 C:\\JolenStar\\garbage.fun 已损坏"});

    // A user file cut short is renamed, and saving starts a new one.
    MakeFormula("ONE", "ONE:CLOSE;");
    const CString userFile = GetAppPath(kPathSetting) + "UserFormula.fun";
    const std::string whole = *plat::ReadFileContents(userFile.str());
    // Takes the last three bytes off a valid file, so its beginning still looks right and only the
    // end is lacking.
    ASSERT_TRUE(plat::ReplaceFileContents(userFile.str(), whole.substr(0, whole.size() - 3)));
    Reload();
    EXPECT_EQ(Library().FindExpression("ONE"), nullptr);
    // The suffix goes after the whole name, giving UserFormula.fun.bad.
    EXPECT_TRUE(plat::PathExists((userFile + ".bad").str()));
    ASSERT_NE(MakeFormula("TWO", "TWO:CLOSE;"), nullptr);
    // The set-aside copy must still hold the shortened bytes exactly, even after TWO was saved to
    // a new user file.
    EXPECT_EQ(*plat::ReadFileContents((userFile + ".bad").str()), whole.substr(0, whole.size() - 3));
}

TEST_F(FormulaManagerTest, NotesShowTheUsageNotesAndOpenTheEditor) {
    CExpression* macd = Builtin("MACD");
    macd->SetComment("DIF上穿DEA买入");
    CompManRequest request = FormulaRequest(kCompManFormulaNotes, macd);
    // The request returns the notes window's handle as its result.
    const HWND notes(static_cast<DWORD>(OpenExpress(0, request)));
    ASSERT_TRUE(IsWindow(notes));
    EXPECT_EQ(Text(notes, CFormulaNotesWnd::kNotesId), "DIF上穿DEA买入");
    // A second formula is shown in the same window, found by its name in lower case. KDJ has no
    // notes, so a fixed sentence stands in for them.
    EXPECT_EQ(Entry<KxShowExpressionProc>(kKxShowExpressionEntry)("kdj", owner_), notes);
    EXPECT_EQ(Text(notes, CFormulaNotesWnd::kNotesId), "该公式没有用法注释。");
    // An unknown name returns no window and leaves the one already open in place, as the button
    // pressed next shows.
    EXPECT_EQ(Entry<KxShowExpressionProc>(kKxShowExpressionEntry)("NOSUCH", owner_), HWND());
    Command(notes, CFormulaNotesWnd::kEditFormulaId);
    EXPECT_FALSE(IsWindow(notes));
    // The editor opens on KDJ, the formula shown last, not on the MACD the window was opened with.
    EXPECT_EQ(Editor().Formula(), Builtin("KDJ"));
}

// The dialog is modal, so the request does not return until it closes. All input is therefore
// queued beforehand and played from the owner's idle messages while the dialog waits.
TEST_F(FormulaManagerTest, ParameterValuesChangeOnlyWithinTheirRange) {
    CExpression* mine = MakeFormula("MINE", "MINE:MA(CLOSE,N);", {{"N", "1", "100", "5"}});
    ASSERT_NE(mine, nullptr);
    updates_.clear();
    // Windows sends WM_ENTERIDLE to a modal dialog's owner when its message queue runs empty; each
    // one gives the script a chance to act.
    Handle(owner_, WM_ENTERIDLE, IdleScript::OnEnterIdle);
    IdleScript::Reset([] { ::EndDialog(GetActiveWindow(), IDCANCEL); });
    std::vector<std::string> messages;
    // Each try takes three steps: enter the value, post OK, read the message. OK is posted so that
    // the dialog's own loop handles it between two steps, and the text is read only after that.
    const auto tryValue = [&messages](const char* value) {
        IdleScript::Then([value] { SetDlgItemText(GetActiveWindow(), CFormulaParamsDlg::kValueId, value); });
        IdleScript::Then([] { PostMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0); });
        IdleScript::Then([&messages] { messages.push_back(Text(GetActiveWindow(), CFormulaParamsDlg::kMessageId)); });
    };
    tryValue("abc");
    tryValue("500");
    // 20 lies between 1 and 100, so this OK closes the dialog and no message is read after it.
    IdleScript::Then([] { SetDlgItemText(GetActiveWindow(), CFormulaParamsDlg::kValueId, "20"); });
    IdleScript::Then([] { PostMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0); });
    CompManRequest request = FormulaRequest(kCompManFormulaParameters, mine);
    EXPECT_EQ(OpenExpress(0, request), 1);
    // The whole script ran, so the dialog did not close on one of the refused values.
    EXPECT_TRUE(IdleScript::Done());
    EXPECT_EQ(messages, (std::vector<std::string>{"参数 N 必须是数字", "参数 N 必须在 1 和 100 之间"}));
    EXPECT_EQ(CExpression::ParameterValuesText(*mine), "20");
    // One update for the accepted value; the two refused ones announced none.
    EXPECT_EQ(updates_, std::vector<LPARAM>{reinterpret_cast<LPARAM>(mine)});

    // A formula without parameters has nothing to adjust.
    request.second = Builtin("KLINE");
    // Returns 0 and explains why in a message box, without opening a dialog.
    EXPECT_EQ(OpenExpress(0, request), 0);
    EXPECT_EQ(boxes_, std::vector<std::string>{"指标 KLINE 没有可以调整的参数"});
}

TEST_F(FormulaManagerTest, ProgramMessagesSetASourceOnlyWhenItCompiles) {
    const auto onMessage = Entry<ZelOnMessageProc>(kZelOnMessageEntry);
    CExpression* tlfx = Builtin("TLFX");
    const char good[] = "TLFX:CLOSE-OPEN;";
    // The source text goes in wParam and the formula in lParam; 1 means that it compiled and was
    // stored.
    EXPECT_EQ(onMessage(g_msgCompileDragData, reinterpret_cast<WPARAM>(good), reinterpret_cast<LPARAM>(tlfx)), 1);
    EXPECT_EQ(tlfx->GetSource(), good);
    const char bad[] = "TLFX:CLOSE-;";
    EXPECT_EQ(onMessage(g_msgCompileDragData, reinterpret_cast<WPARAM>(bad), reinterpret_cast<LPARAM>(tlfx)), 0);
    // After a failed compile the formula still has the last good source, not an empty or half-set
    // one.
    EXPECT_EQ(tlfx->GetSource(), good);
    // Other codes are no texts.
    EXPECT_EQ(onMessage(g_msgCompileDragData, 0x1002, reinterpret_cast<LPARAM>(tlfx)), 0);
    EXPECT_EQ(tlfx->GetSource(), good);
    // The one bare code accepted here, and only under the first message: the second message
    // returns 0 for it.
    EXPECT_EQ(onMessage(g_msgCompileDragData, 0x100A, reinterpret_cast<LPARAM>(tlfx)), 1);
    EXPECT_EQ(onMessage(g_msgCompileData, 0x100A, 0), 0);
    // Two updates, matching the two calls that returned 1.
    EXPECT_EQ(updates_.size(), 2u);
}

TEST_F(FormulaManagerTest, QuickNewOpensAnEditorAndCloseCompileClosesEverything) {
    CompManRequest quick(kCompManQuickNewFormula);
    EXPECT_EQ(OpenExpress(0, quick), 1);
    // No formula is attached, as the editor is for a new one.
    EXPECT_EQ(Editor().Formula(), nullptr);
    CFormulaManagerWnd& manager = OpenManager();
    // The handles are copied before closing, so they can still be tested once the windows are
    // gone.
    const HWND windows[] = {Editor().m_hWnd, manager.m_hWnd};
    Entry<ZelCloseCompileProc>(kZelCloseCompileEntry)(0);
    for (HWND window : windows) EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace compmantest
