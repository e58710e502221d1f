/*
 * Drives a tree control with messages, clicks, keys and a clock moved by hand, and checks its
 * rows, item states, pixels and what its parent is told. SetUp installs the parent's handler,
 * which writes notifications to events_ and can answer one chosen code through answered_ and
 * answer_; MakeTree then builds the sample tree and empties the record. Tests mostly name items by
 * text: Find looks up the handle, and OnLabel, LeftOf and OnButton turn it into a point to click.
 * Names in the events come from names_, which an item's data indexes from 1.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr int kTreeId = 31;

// What the parent heard of one tree notification.
struct TreeEvent {
    UINT code;
    std::string item;
    UINT action;
    friend bool operator==(const TreeEvent&, const TreeEvent&) = default;
    friend void PrintTo(const TreeEvent& event, std::ostream* out) {
        *out << static_cast<int>(event.code) << ' ' << event.item << ' ' << event.action;
    }
};

// A tree 200 x 160 at (10, 10) of a recording window:
//   系统分类 (data 1) > 沪深A股 (2), 创业板 (3)
//   系统板块 (4) > 银行 (5) > 招商银行 (6)
//   自定义板块 (7)
// Each item's data names it in the events the parent records.
class TreeViewTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        Handle(parent_, WM_NOTIFY, [this](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // Paint and focus notices, and there can be many, are kept out of events_, since that
            // list is compared as a whole and they would break the expected order.
            if (header->code == NM_CUSTOMDRAW || header->code == NM_SETFOCUS || header->code == NM_KILLFOCUS) return 0;
            if (header->code == TVN_GETDISPINFO) return OnDispInfo(*reinterpret_cast<const NMTVDISPINFO*>(lParam));
            const auto* tree = reinterpret_cast<const NMTREEVIEW*>(lParam);
            // The codes run downwards, so TVN_DELETEITEM is the low bound and TVN_SELCHANGING the
            // high one. Outside these bounds the item fields are not read: NM_CLICK, for one,
            // carries no NMTREEVIEW and is recorded with an empty name and action 0.
            const bool hasItems = header->code >= TVN_DELETEITEM && header->code <= TVN_SELCHANGING;
            std::string item;
            // A deletion leaves itemNew without a handle and describes the item in itemOld.
            if (hasItems) item = Name(tree->itemNew.hItem ? tree->itemNew.lParam : tree->itemOld.lParam);
            events_.push_back({header->code, item, hasItems ? tree->action : 0});
            // The code in answered_ gets answer_, and 0 for the others lets the tree go on. A test
            // that sets answered_ has to put it back to 0 before steps that should succeed.
            return header->code == answered_ ? answer_ : 0;
        });
    }

    HWND MakeTree(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS) {
        tree_ = MakeControl(WC_TREEVIEW, "", style | WS_BORDER, {10, 10, 210, 170}, parent_, kTreeId);
        const HTREEITEM classes = Add(TVI_ROOT, "系统分类", 1);
        Add(classes, "沪深A股", 2);
        Add(classes, "创业板", 3);
        const HTREEITEM blocks = Add(TVI_ROOT, "系统板块", 4);
        Add(Add(blocks, "银行", 5), "招商银行", 6);
        Add(TVI_ROOT, "自定义板块", 7);
        Pump();
        ClearLog();
        // What the insertions and the first layout caused is dropped, so events_ starts with the
        // test's own actions.
        events_.clear();
        return tree_;
    }

    // The data should be one more than the number of texts added before, since Name reads
    // names_[data - 1]: the sample tree uses 1 to 7, and further items go on from 8. An item with
    // data 0 has no name.
    HTREEITEM Add(HTREEITEM parent, const char* text, LPARAM data, HTREEITEM after = TVI_LAST) {
        TVINSERTSTRUCT insert;
        insert.hParent = parent;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<char*>(text);
        insert.item.lParam = data;
        names_.push_back(text);
        return Insert(insert);
    }

    // The message returns the new item's handle as a number, and 0 becomes a null handle that
    // tests as false, which is how a refused insertion shows.
    HTREEITEM Insert(const TVINSERTSTRUCT& insert) const {
        return HTREEITEM(static_cast<DWORD>(SendMessage(tree_, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert))));
    }

    std::string Name(LPARAM data) const {
        return data >= 1 && data <= static_cast<LPARAM>(names_.size()) ? names_[static_cast<std::size_t>(data - 1)]
                                                                       : std::string();
    }

    HTREEITEM Next(HTREEITEM item, UINT code) const {
        return HTREEITEM(
            static_cast<DWORD>(SendMessage(tree_, TVM_GETNEXTITEM, code, static_cast<LPARAM>(item.value))));
    }

    // The buffer starts zeroed and the message's result is not looked at, so a null handle, which
    // Selected passes on when nothing is selected, gives an empty text.
    std::string Text(HTREEITEM item) const {
        char text[64] = {};
        TVITEM get;
        get.mask = TVIF_TEXT;
        get.hItem = item;
        get.pszText = text;
        get.cchTextMax = sizeof text;
        SendMessage(tree_, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get));
        return text;
    }

    // The texts of the rows shown, top to bottom.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (HTREEITEM item = Next(HTREEITEM(), TVGN_FIRSTVISIBLE); item; item = Next(item, TVGN_NEXTVISIBLE)) {
            rows.push_back(Text(item));
        }
        return rows;
    }

    HTREEITEM Find(std::string_view text) const {
        // A depth-first walk that also enters collapsed branches. The child is pushed after the
        // sibling and so popped first, which visits items from top to bottom and makes the first
        // of two equal texts win. Null handles are pushed too and skipped when popped.
        std::vector<HTREEITEM> pending{Next(HTREEITEM(), TVGN_ROOT)};
        while (!pending.empty()) {
            const HTREEITEM item = pending.back();
            pending.pop_back();
            if (!item) continue;
            if (Text(item) == text) return item;
            pending.push_back(Next(item, TVGN_NEXT));
            pending.push_back(Next(item, TVGN_CHILD));
        }
        return HTREEITEM();
    }

    RECT ItemRect(HTREEITEM item, BOOL textOnly = TRUE) const {
        RECT rect;
        // TVM_GETITEMRECT expects the item's handle in the first field of the rectangle it fills.
        // When it fails the caller gets a rectangle of zeros, which a test can tell by its bottom
        // being 0.
        rect.left = static_cast<LONG>(item.value);
        if (!SendMessage(tree_, TVM_GETITEMRECT, static_cast<WPARAM>(textOnly), reinterpret_cast<LPARAM>(&rect))) {
            return {};
        }
        return rect;
    }

    POINT OnLabel(std::string_view text) const {
        const RECT rect = ItemRect(Find(text));
        return {rect.left + 4, (rect.top + rect.bottom) / 2};
    }

    // A point this far left of the item's label (the button sits one
    // indent to the left of the item's images).
    POINT LeftOf(std::string_view text, int distance) const {
        const POINT label = OnLabel(text);
        // Taking off OnLabel's 4 pixels makes the distance count from the label's left edge.
        return {label.x - 4 - distance, label.y};
    }

    // Aims at the middle of the indent column that ends where the item's images begin. With an
    // indent of 20 and images of 16, that would be 20 / 2 + 16 = 26 pixels left of the label.
    POINT OnButton(std::string_view text) const {
        const int indent = static_cast<int>(SendMessage(tree_, TVM_GETINDENT, 0, 0));
        return LeftOf(text, indent / 2 + ImagesWidth());
    }

    int ImagesWidth() const { return stateImageWidth_; }

    UINT State(std::string_view text, UINT mask = ~0u) const {
        return static_cast<UINT>(SendMessage(tree_, TVM_GETITEMSTATE, Find(text).value, mask));
    }

    std::string Selected() const { return Text(Next(HTREEITEM(), TVGN_CARET)); }

    void Select(std::string_view text) const {
        SendMessage(tree_, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(Find(text).value));
    }

    bool Expand(std::string_view text, UINT action = TVE_EXPAND) const {
        return SendMessage(tree_, TVM_EXPAND, action, static_cast<LPARAM>(Find(text).value)) != 0;
    }

    LRESULT OnDispInfo(const NMTVDISPINFO& info) {
        // The tree reads the answer back from the structure it sent, hence the cast that allows
        // writing to it. The text goes into the buffer given there, cut at cchTextMax.
        auto& item = const_cast<TVITEM&>(info.item);
        if (item.mask & TVIF_CHILDREN) item.cChildren = callbackChildren_;
        if (item.mask & TVIF_TEXT)
            snprintf(item.pszText, static_cast<size_t>(item.cchTextMax), "板块%d", int(item.lParam));
        return 0;
    }

    // Keeps the next click from pairing with the last one into a double click. Timers that fall
    // due in that second run too.
    void NextClick() { plat::Clock::Advance(1000); }

    HWND parent_;
    // Set by MakeTree, which a test has to call first, as helpers such as Find send their messages
    // to this window.
    HWND tree_;
    std::vector<std::string> names_;
    std::vector<TreeEvent> events_;
    UINT answered_ = 0;
    LRESULT answer_ = 0;
    int callbackChildren_ = 0;
    // Tests with TVS_CHECKBOXES set this to 16 before they use OnButton, because the check box
    // stands between the button and the label and moves the label right by that much.
    int stateImageWidth_ = 0;
};

TEST_F(TreeViewTest, ItemsHoldTheirPlaceTextsAndDataAndOnlyExpandedBranchesShow) {
    MakeTree();
    EXPECT_EQ(SendMessage(tree_, TVM_GETCOUNT, 0, 0), 7);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"系统分类", "系统板块", "自定义板块"}));
    const HTREEITEM classes = Find("系统分类");
    EXPECT_EQ(Text(Next(classes, TVGN_CHILD)), "沪深A股");
    EXPECT_EQ(Next(Find("创业板"), TVGN_PARENT), classes);
    EXPECT_EQ(Text(Next(Find("创业板"), TVGN_PREVIOUS)), "沪深A股");
    EXPECT_FALSE(Next(Find("创业板"), TVGN_NEXT));
    TVITEM item;
    item.mask = TVIF_PARAM | TVIF_CHILDREN | TVIF_STATE;
    item.stateMask = ~0u;
    item.hItem = Find("银行");
    ASSERT_TRUE(SendMessage(tree_, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 5);
    EXPECT_EQ(item.cChildren, 1);
    EXPECT_EQ(item.state, 0u);

    // First, sorted and after-a-sibling insertions.
    Add(classes, "中小板", 8, Find("沪深A股"));
    Add(classes, "B股", 9, TVI_FIRST);
    // TVI_SORT puts the item before the first child with a greater text: B股 is smaller and 沪深A股
    // greater, so ETF lands second.
    Add(classes, "ETF", 10, TVI_SORT);
    ASSERT_TRUE(Expand("系统分类"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"系统分类", "B股", "ETF", "沪深A股", "中小板", "创业板", "系统板块",
                                                "自定义板块"}));
    ASSERT_TRUE(Expand("系统板块"));
    ASSERT_TRUE(Expand("银行"));
    EXPECT_EQ(Rows().size(), 10u);
    // An unknown parent adds nothing.
    EXPECT_FALSE(Add(HTREEITEM(0x7FFFFFF0u), "x", 0));
    EXPECT_FALSE(SendMessage(tree_, TVM_GETITEM, 0, 0));
}

TEST_F(TreeViewTest, AButtonClickExpandsAndCollapsesWithTheParentsConsent) {
    MakeTree();
    // The click is reported before the branch opens, and a click on the button leaves the
    // selection alone.
    Click(tree_, OnButton("系统分类"));
    EXPECT_EQ(events_, (std::vector<TreeEvent>{{NM_CLICK, "", 0},
                                               {TVN_ITEMEXPANDING, "系统分类", TVE_EXPAND},
                                               {TVN_ITEMEXPANDED, "系统分类", TVE_EXPAND}}));
    EXPECT_EQ(State("系统分类", TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    EXPECT_EQ(Rows().size(), 5u);
    EXPECT_EQ(Selected(), "");

    // Refused, the branch stays open.
    events_.clear();
    answered_ = TVN_ITEMEXPANDING;
    answer_ = TRUE;
    NextClick();
    Click(tree_, OnButton("系统分类"));
    // TVN_ITEMEXPANDED is missing because the parent answered TVN_ITEMEXPANDING with TRUE.
    EXPECT_EQ(events_, (std::vector<TreeEvent>{{NM_CLICK, "", 0}, {TVN_ITEMEXPANDING, "系统分类", TVE_COLLAPSE}}));
    EXPECT_EQ(Rows().size(), 5u);

    // A collapse hiding the selection selects the collapsed item.
    answered_ = 0;
    Select("创业板");
    events_.clear();
    EXPECT_TRUE(Expand("系统分类", TVE_COLLAPSE));
    // The selection moves between the two expansion notices, so a parent that hears
    // TVN_ITEMEXPANDED already finds it on the collapsed item.
    EXPECT_EQ(events_, (std::vector<TreeEvent>{{TVN_ITEMEXPANDING, "系统分类", TVE_COLLAPSE},
                                               {TVN_SELCHANGING, "系统分类", TVC_UNKNOWN},
                                               {TVN_SELCHANGED, "系统分类", TVC_UNKNOWN},
                                               {TVN_ITEMEXPANDED, "系统分类", TVE_COLLAPSE}}));
    // Expanding again by program is quiet once the branch was open before.
    events_.clear();
    // TVIS_EXPANDEDONCE, set by the first opening, is why no notices come now. The second call
    // below finds the branch open, changes nothing and returns 0.
    EXPECT_TRUE(Expand("系统分类"));
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(Expand("系统分类"));
    // A double click on a label toggles the branch.
    NextClick();
    DoubleClick(tree_, OnLabel("系统板块"));
    EXPECT_EQ(State("系统板块", TVIS_EXPANDED), TVIS_EXPANDED);
}

TEST_F(TreeViewTest, AClickReportsItselfThenSelectsUnlessAnswered) {
    MakeTree();
    Click(tree_, OnLabel("系统板块"));
    EXPECT_EQ(GetFocus(), tree_);
    EXPECT_EQ(events_, (std::vector<TreeEvent>{{NM_CLICK, "", 0},
                                               {TVN_SELCHANGING, "系统板块", TVC_BYMOUSE},
                                               {TVN_SELCHANGED, "系统板块", TVC_BYMOUSE}}));
    EXPECT_EQ(State("系统板块", TVIS_SELECTED), TVIS_SELECTED);

    // A refused change keeps the old selection; an answered click does
    // nothing more.
    for (const UINT refused : {TVN_SELCHANGING, NM_CLICK}) {
        answered_ = refused;
        answer_ = TRUE;
        NextClick();
        Click(tree_, OnLabel("自定义板块"));
        EXPECT_EQ(Selected(), "系统板块");
    }
    // A right click reports itself and leaves the selection.
    answered_ = 0;
    events_.clear();
    NextClick();
    Click(tree_, OnLabel("系统分类"), VK_RBUTTON);
    EXPECT_EQ(events_, (std::vector<TreeEvent>{{NM_RCLICK, "", 0}}));
    EXPECT_EQ(Selected(), "系统板块");
    // A click right of the label selects only with full-row selection.
    NextClick();
    // x = 190 is still inside the width of 200 but past the text, and this tree lacks
    // TVS_FULLROWSELECT, so the click selects nothing.
    Click(tree_, {190, OnLabel("系统分类").y});
    EXPECT_EQ(Selected(), "系统板块");
}

TEST_F(TreeViewTest, HitTestsNameThePartsOfARow) {
    MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_CHECKBOXES);
    stateImageWidth_ = 16;
    Expand("系统分类");
    const auto hit = [this](POINT point) {
        TVHITTESTINFO info;
        info.pt = point;
        SendMessage(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
        return std::make_pair(Text(info.hItem), info.flags);
    };
    using Hit = std::pair<std::string, UINT>;
    EXPECT_EQ(hit(OnLabel("创业板")), (Hit{"创业板", TVHT_ONITEMLABEL}));
    EXPECT_EQ(hit(LeftOf("创业板", 8)), (Hit{"创业板", TVHT_ONITEMSTATEICON}));
    EXPECT_EQ(hit(OnButton("系统分类")), (Hit{"系统分类", TVHT_ONITEMBUTTON}));
    // A leaf has no button, so the same spot that is a button on 系统分类 counts as indent here.
    EXPECT_EQ(hit(OnButton("创业板")), (Hit{"创业板", TVHT_ONITEMINDENT}));
    EXPECT_EQ(hit({2, OnLabel("创业板").y}), (Hit{"创业板", TVHT_ONITEMINDENT}));
    EXPECT_EQ(hit({150, OnLabel("创业板").y}), (Hit{"创业板", TVHT_ONITEMRIGHT}));
    EXPECT_EQ(hit({50, 150}), (Hit{"", TVHT_NOWHERE}));
    EXPECT_EQ(hit({50, -3}), (Hit{"", TVHT_ABOVE}));
}

TEST_F(TreeViewTest, CheckBoxesToggleByTheStateIconOrTheSpaceBar) {
    MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES);
    stateImageWidth_ = 16;
    // State image 1 is the empty box and 2 the ticked one; new items start at 1.
    EXPECT_EQ(State("系统分类", TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    Click(tree_, LeftOf("系统板块", 8));
    EXPECT_EQ(State("系统板块", TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(Selected(), "");
    // A parent that answers the click does the toggling itself.
    answered_ = NM_CLICK;
    answer_ = 1;
    NextClick();
    // The state has to stay at 2: if the tree toggled as well, it would undo what the parent did
    // in its answer.
    Click(tree_, LeftOf("系统板块", 8));
    EXPECT_EQ(State("系统板块", TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    answered_ = 0;
    Select("自定义板块");
    PressKey(VK_SPACE);
    EXPECT_EQ(State("自定义板块", TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    PressKey(VK_SPACE);
    EXPECT_EQ(State("自定义板块", TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
}

TEST_F(TreeViewTest, KeysWalkTheRowsOpenAndCloseBranchesAndTypingFindsARow) {
    MakeTree();
    SetFocus(tree_);
    PressKey(VK_DOWN);
    EXPECT_EQ(Selected(), "系统分类");
    // VK_RIGHT first opens a closed branch and on the next press goes to its first child. VK_LEFT
    // mirrors this: from a child it goes to the parent, and from an open parent it closes the
    // branch.
    PressKey(VK_RIGHT);
    EXPECT_EQ(Rows().size(), 5u);
    PressKey(VK_RIGHT);
    EXPECT_EQ(Selected(), "沪深A股");
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    EXPECT_EQ(Selected(), "系统板块");
    PressKey(VK_UP);
    PressKey(VK_LEFT);
    EXPECT_EQ(Selected(), "系统分类");
    PressKey(VK_LEFT);
    EXPECT_EQ(Rows().size(), 3u);
    PressKey(VK_END);
    EXPECT_EQ(Selected(), "自定义板块");
    PressKey(VK_HOME);
    EXPECT_EQ(Selected(), "系统分类");
    EXPECT_EQ(events_.back(), (TreeEvent{TVN_SELCHANGED, "系统分类", TVC_BYKEYBOARD}));
    // One TVN_KEYDOWN for each of the ten presses above, whether or not it moved the selection.
    EXPECT_EQ(std::count_if(events_.begin(), events_.end(), [](const TreeEvent& e) { return e.code == TVN_KEYDOWN; }),
              10);
    Type("自定");
    EXPECT_EQ(Selected(), "自定义板块");
    // Ensuring a hidden item visible opens its branches.
    SendMessage(tree_, TVM_ENSUREVISIBLE, 0, static_cast<LPARAM>(Find("招商银行").value));
    // The three roots plus 银行 and 招商银行; 系统分类 was closed by the second VK_LEFT and stays so.
    EXPECT_EQ(Rows().size(), 5u);
    EXPECT_NE(ItemRect(Find("招商银行")).bottom, 0);
}

TEST_F(TreeViewTest, DeletingTellsTheParentOfEachItemAndMovesASelectionAway) {
    MakeTree();
    Select("银行");
    events_.clear();
    ASSERT_TRUE(SendMessage(tree_, TVM_DELETEITEM, 0, static_cast<LPARAM>(Find("系统板块").value)));
    // An item is told before its descendants, and the selection moves after the last of them, here
    // to the root that followed the deleted one.
    EXPECT_EQ(events_, (std::vector<TreeEvent>{{TVN_DELETEITEM, "系统板块", 0},
                                               {TVN_DELETEITEM, "银行", 0},
                                               {TVN_DELETEITEM, "招商银行", 0},
                                               {TVN_SELCHANGING, "自定义板块", TVC_UNKNOWN},
                                               {TVN_SELCHANGED, "自定义板块", TVC_UNKNOWN}}));
    EXPECT_EQ(SendMessage(tree_, TVM_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(Selected(), "自定义板块");
    events_.clear();
    ASSERT_TRUE(SendMessage(tree_, TVM_DELETEITEM, 0, static_cast<LPARAM>(TVI_ROOT.value)));
    // One notice for each of the four items left. With nothing remaining to select, no selection
    // change is told.
    EXPECT_EQ(events_.size(), 4u);
    EXPECT_EQ(SendMessage(tree_, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Selected(), "");
    EXPECT_FALSE(SendMessage(tree_, TVM_DELETEITEM, 0, static_cast<LPARAM>(0x7FFFFFF0u)));
}

TEST_F(TreeViewTest, TheParentSuppliesCallbackTextsAndChildren) {
    MakeTree();
    TVINSERTSTRUCT insert;
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = LPSTR_TEXTCALLBACK;
    insert.item.lParam = 42;
    // I_CHILDRENCALLBACK has the tree ask the parent whether there are children, so
    // callbackChildren_ can change the answer later without touching the item.
    insert.item.cChildren = I_CHILDRENCALLBACK;
    const HTREEITEM lazy = Insert(insert);
    EXPECT_EQ(Text(lazy), "板块42");
    // Without children the item has no button to click.
    Click(tree_, OnButton("板块42"));
    EXPECT_EQ(SendMessage(tree_, TVM_GETITEMSTATE, lazy.value, TVIS_EXPANDED), 0);
    // With them the expansion asks the parent, which fills the branch.
    callbackChildren_ = 1;
    Handle(parent_, WM_NOTIFY, [this, lazy](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* tree = reinterpret_cast<const NMTREEVIEW*>(lParam);
        // The child is added while the tree is still asking about the expansion, so the branch has
        // something to show once it opens. Data 0 leaves the child without a name.
        if (tree->hdr.code == TVN_ITEMEXPANDING) Add(tree->itemNew.hItem, "子项", 0);
        // This answer is needed here as well: OnButton finds the item by its text, and that text
        // comes from the parent.
        if (tree->hdr.code == TVN_GETDISPINFO) return OnDispInfo(*reinterpret_cast<const NMTVDISPINFO*>(lParam));
        return 0;
    });
    NextClick();
    Click(tree_, OnButton("板块42"));
    EXPECT_EQ(Text(Next(lazy, TVGN_CHILD)), "子项");
    EXPECT_EQ(Rows().back(), "子项");
}

TEST_F(TreeViewTest, ChildrenSortByTextOrByTheCallersOrder) {
    MakeTree();
    const HTREEITEM classes = Find("系统分类");
    Add(classes, "ABC", 8);
    ASSERT_TRUE(SendMessage(tree_, TVM_SORTCHILDREN, FALSE, static_cast<LPARAM>(classes.value)));
    EXPECT_EQ(Text(Next(classes, TVGN_CHILD)), "ABC");
    TVSORTCB sort;
    sort.hParent = TVI_ROOT;
    // The comparison gets the items' data, so b - a sorts downwards: 7, 4, 1. With TVI_ROOT as the
    // parent it is the roots that change places.
    sort.lpfnCompare = [](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); };
    ASSERT_TRUE(SendMessage(tree_, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"自定义板块", "系统板块", "系统分类"}));
}

TEST_F(TreeViewTest, APressMovedAwayBeginsADrag) {
    MakeTree();
    Drag(tree_, OnLabel("系统板块"), {100, 150});
    ASSERT_FALSE(events_.empty());
    // TVN_BEGINDRAG comes first, with no NM_CLICK ahead of it, and the dragged item does not
    // become selected.
    EXPECT_EQ(events_.front(), (TreeEvent{TVN_BEGINDRAG, "系统板块", 0}));
    EXPECT_EQ(Selected(), "");
}

TEST_F(TreeViewTest, TheSelectionShowsHighlightedAndButtonsAndLinesAreDrawn) {
    MakeTree();
    Expand("系统分类");
    Select("沪深A股");
    const POINT label = OnLabel("沪深A股");
    SetFocus(tree_);
    EXPECT_EQ(PaintRecorded(tree_)->GetPixel(label.x + 2, label.y), GetSysColor(COLOR_HIGHLIGHT));
    SetFocus(parent_);
    EXPECT_EQ(PaintRecorded(tree_)->GetPixel(label.x + 2, label.y), GetSysColor(COLOR_3DFACE));
    // The expanded root shows a box; the line between the roots passes its
    // children's rows.
    const auto dc = PaintRecorded(tree_);
    const POINT button = OnButton("系统分类");
    EXPECT_EQ(dc->GetPixel(button.x - 5, button.y), GetSysColor(COLOR_3DSHADOW));
    const RECT child = ItemRect(Find("创业板"), FALSE);
    // Half an indent is the middle of the root column, where the line between the roots runs. It
    // is dotted, so the loop counts matches instead of expecting one at each y.
    const int rootLine = static_cast<int>(SendMessage(tree_, TVM_GETINDENT, 0, 0)) / 2;
    int dots = 0;
    for (int y = child.top; y < child.bottom; ++y) dots += dc->GetPixel(rootLine, y) == GetSysColor(COLOR_3DSHADOW);
    EXPECT_GT(dots, 2);
    // Without SHOWSELALWAYS an unfocused tree hides its selection.
    SetWindowLongPtr(tree_, GWL_STYLE, GetWindowLongPtr(tree_, GWL_STYLE) & ~static_cast<LONG_PTR>(TVS_SHOWSELALWAYS));
    EXPECT_EQ(PaintRecorded(tree_)->GetPixel(label.x + 2, label.y), GetSysColor(COLOR_WINDOW));
}

TEST_F(TreeViewTest, LabelEditsSelectTheItemAndCommitOrCancel) {
    MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS);
    std::vector<std::pair<UINT, std::string>> heard;
    // The answer to TVN_ENDLABELEDIT: TRUE keeps the typed text, FALSE drops it. The handler holds
    // it by reference, so the test can change it between edits.
    LRESULT take = TRUE;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* info = reinterpret_cast<const NMTVDISPINFO*>(lParam);
        if (info->hdr.code != TVN_BEGINLABELEDIT && info->hdr.code != TVN_ENDLABELEDIT) return 0;
        // Name looks in names_, which an edit does not change, so the item keeps its first name
        // here, while pszText holds the edited text, or null when the edit was cancelled.
        heard.emplace_back(info->hdr.code, Name(info->item.lParam) + ":" + (info->item.pszText ? info->item.pszText : "(null)"));
        return info->hdr.code == TVN_ENDLABELEDIT ? take : FALSE;
    });
    const auto edit = [this](std::string_view text) {
        return HWND(static_cast<DWORD>(SendMessage(tree_, TVM_EDITLABEL, 0, static_cast<LPARAM>(Find(text).value))));
    };
    const HWND first = edit("自定义板块");
    ASSERT_TRUE(IsWindowVisible(first));
    EXPECT_EQ(Selected(), "自定义板块");
    EXPECT_EQ(GetFocus(), first);
    Type("我的");
    PressKey(VK_RETURN);
    EXPECT_EQ(Rows().back(), "我的");
    EXPECT_EQ(GetFocus(), tree_);
    edit("系统板块");
    Type("x");
    PressKey(VK_ESCAPE);
    take = FALSE;
    edit("系统分类");
    Type("y");
    // FALSE asks to finish the edit, not to cancel it, so the parent still hears y, and take makes
    // it refuse the text.
    EXPECT_TRUE(SendMessage(tree_, TVM_ENDEDITLABELNOW, FALSE, 0));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"系统分类", "系统板块", "我的"}));
    EXPECT_EQ(heard, (std::vector<std::pair<UINT, std::string>>{{TVN_BEGINLABELEDIT, "自定义板块:自定义板块"},
                                                                 {TVN_ENDLABELEDIT, "自定义板块:我的"},
                                                                 {TVN_BEGINLABELEDIT, "系统板块:系统板块"},
                                                                 {TVN_ENDLABELEDIT, "系统板块:(null)"},
                                                                 {TVN_BEGINLABELEDIT, "系统分类:系统分类"},
                                                                 {TVN_ENDLABELEDIT, "系统分类:y"}}));
    // A click on the selected item's label edits it once the double-click time passed.
    NextClick();
    Click(tree_, OnLabel("系统分类"));
    // The wait leaves room for a second click, which would make it a double click on the label;
    // once GetDoubleClickTime has passed the edit opens.
    EXPECT_FALSE(SendMessage(tree_, TVM_GETEDITCONTROL, 0, 0));
    plat::Clock::Advance(GetDoubleClickTime());
    EXPECT_TRUE(SendMessage(tree_, TVM_GETEDITCONTROL, 0, 0));
    PressKey(VK_ESCAPE);
    SetWindowLongPtr(tree_, GWL_STYLE, GetWindowLongPtr(tree_, GWL_STYLE) & ~static_cast<LONG_PTR>(TVS_EDITLABELS));
    EXPECT_FALSE(edit("系统分类"));
}

TEST_F(TreeViewTest, RowsWiderThanTheTreeScrollSideways) {
    MakeTree();
    Expand("系统板块");
    Expand("银行");
    SetWindowPos(tree_, HWND(), 0, 0, 70, 160, SWP_NOMOVE | SWP_NOZORDER);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    ASSERT_TRUE(GetScrollInfo(tree_, SB_HORZ, &info));
    RECT client{};
    GetClientRect(tree_, &client);
    // nMax is the last pixel of the content, so nMax + 1 is its width, and a page is the width of
    // the client area.
    EXPECT_GE(info.nMax + 1, ItemRect(Find("招商银行")).right);  // the deepest label is the widest row
    EXPECT_EQ(info.nPage, static_cast<UINT>(client.right));
    const RECT before = ItemRect(Find("招商银行"));
    SendMessage(tree_, WM_HSCROLL, SB_LINERIGHT, 0);
    const RECT after = ItemRect(Find("招商银行"));
    EXPECT_EQ(after.left, before.left - 8);
    TVHITTESTINFO hit;
    // The hit test has to allow for the 8 pixels scrolled: without them this point would count as
    // 6 pixels left of the label.
    hit.pt = {after.left + 2, (after.top + after.bottom) / 2};
    SendMessage(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.hItem, Find("招商银行"));
    EXPECT_EQ(hit.flags, TVHT_ONITEMLABEL);
    SendMessage(tree_, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_LE(ItemRect(Find("招商银行")).right, client.right + 2 * 2);
    // Wide enough again, it shows every row from the left.
    SetWindowPos(tree_, HWND(), 0, 0, 300, 160, SWP_NOMOVE | SWP_NOZORDER);
    // The left edge equals the one measured before scrolling, so the offset has gone back to 0.
    EXPECT_EQ(ItemRect(Find("招商银行")).left, before.left);
}

TEST_F(TreeViewTest, APointerRestingOnAnItemAsksTheParentForAHoverText) {
    MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_INFOTIP);
    std::vector<std::string> asked;
    std::string answer = "沪深两市";
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        auto* tip = reinterpret_cast<NMTVGETINFOTIP*>(lParam);
        if (tip->hdr.code != TVN_GETINFOTIP) return 0;
        EXPECT_EQ(tip->hItem, Find(Name(tip->lParam)));
        asked.push_back(Name(tip->lParam));
        // Passed through %s so that a percent sign in the text is not taken as a format, and cut
        // to the size of the buffer.
        snprintf(tip->pszText, static_cast<size_t>(tip->cchTextMax), "%s", answer.c_str());
        return 0;
    });
    const auto tipShown = [this] {
        HWND shown;
        // The callback has to be a plain function and cannot capture, so it hands its find back
        // through the LPARAM. It returns TRUE to go on through the remaining windows; if no tip is
        // visible, shown stays null.
        EnumThreadWindows(GetCurrentThreadId(), [](HWND hwnd, LPARAM found) {
            char name[32] = {};
            GetClassName(hwnd, name, sizeof name);
            if (std::string(name) == TOOLTIPS_CLASS && IsWindowVisible(hwnd)) *reinterpret_cast<HWND*>(found) = hwnd;
            return TRUE;
        }, reinterpret_cast<LPARAM>(&shown));
        return shown;
    };
    // The tip shows below the pointer: the next item is one above.
    Move(tree_, OnLabel("自定义板块"));
    EXPECT_TRUE(asked.empty());
    plat::Clock::Advance(GetDoubleClickTime());
    EXPECT_EQ(asked, (std::vector<std::string>{"自定义板块"}));
    const HWND tip = tipShown();
    ASSERT_TRUE(tip);
    RECT place{};
    GetWindowRect(tip, &place);
    POINT pointer{};
    GetCursorPos(&pointer);
    EXPECT_GT(place.top, pointer.y);
    // Another item asks again; an empty text shows no tip.
    answer.clear();
    Move(tree_, OnLabel("系统分类"));
    // Moving to another item takes the old tip down at once, before the new delay has run.
    EXPECT_FALSE(tipShown());
    plat::Clock::Advance(GetDoubleClickTime());
    EXPECT_EQ(asked, (std::vector<std::string>{"自定义板块", "系统分类"}));
    EXPECT_FALSE(tipShown());
    // Off the items nothing is asked.
    Move(tree_, {150, 150});
    plat::Clock::Advance(2 * GetDoubleClickTime());
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(TreeViewTest, WithTrackSelectTheItemUnderThePointerShowsHot) {
    MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_TRACKSELECT);
    // Paints afresh on each call and counts the pixels of the hot colour inside the label, so the
    // checks do not depend on the shapes of the letters.
    const auto hotInk = [this](std::string_view text) {
        const RECT label = ItemRect(Find(text));
        const auto dc = PaintRecorded(tree_);
        int ink = 0;
        for (int y = label.top; y < label.bottom; ++y) {
            for (int x = label.left; x < label.right; ++x) ink += dc->GetPixel(x, y) == GetSysColor(COLOR_HOTLIGHT);
        }
        return ink;
    };
    EXPECT_EQ(hotInk("系统板块"), 0);
    Move(tree_, OnLabel("系统板块"));
    EXPECT_GT(hotInk("系统板块"), 10);
    EXPECT_EQ(hotInk("系统分类"), 0);
    Move(tree_, {150, 150});  // below the rows
    EXPECT_EQ(hotInk("系统板块"), 0);
}

}  // namespace
}  // namespace controlstest
