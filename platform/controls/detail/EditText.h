#pragma once
// The text of an edit control and what editing does to it, apart from any
// window: GBK bytes, a selection from an anchor to the caret (always on
// character boundaries), a limit in bytes, one step of undo and the
// modified flag. Moving by character, word or to a boundary never lands
// inside a double-byte character.
//
// Each byte also carries a tag, a number that stays with it through edits
// and undo (the rich edit keeps its character formats there; the plain
// edit leaves every tag 0). Text put in by Replace takes the insert tag:
// the one given to SetInsertTag since the selection last moved, else the
// first selected byte's, else the tag of the byte before the caret (after
// it at the start), else the base tag, which Assign gives all the text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat::detail {

class EditText {
public:
    const std::string& Text() const { return text_; }
    std::size_t Size() const { return text_.size(); }

    std::size_t Anchor() const { return anchor_; }
    std::size_t Caret() const { return caret_; }
    std::size_t SelectionStart() const;
    std::size_t SelectionEnd() const;
    bool HasSelection() const { return anchor_ != caret_; }
    std::string Selected() const;
    // Both ends are clamped to the text and moved back to a boundary.
    void Select(std::size_t anchor, std::size_t caret);

    // The boundary at or before pos.
    std::size_t Boundary(std::size_t pos) const;
    std::size_t Next(std::size_t pos) const;
    std::size_t Previous(std::size_t pos) const;
    // Word moves: to the start of the word before pos, or past the word
    // (and the blanks after it) from pos. A double-byte character counts
    // as a word of its own.
    std::size_t WordBefore(std::size_t pos) const;
    std::size_t WordAfter(std::size_t pos) const;
    // The word (or run of blanks) round pos.
    std::pair<std::size_t, std::size_t> WordAt(std::size_t pos) const;

    struct Change {
        bool changed = false;
        // The insertion was cut at a character boundary to fit the limit.
        bool cut = false;
    };
    // Replaces the selection and puts the caret after what went in.
    // Typing at the end of the last typed insertion extends that step of
    // undo instead of starting a new one.
    Change Replace(std::string_view insert, bool undoable, bool typing = false);
    // All of it, caret at the start; undo is emptied and the limit not
    // applied (as WM_SETTEXT does).
    void Assign(std::string_view text);

    // Undo swaps the last change with what it replaced, so undoing twice
    // redoes; the restored text is selected.
    bool CanUndo() const { return canUndo_; }
    bool Undo();
    void EmptyUndo();

    using Tag = std::uint32_t;
    struct TagRun {
        std::size_t length = 0;
        Tag tag = 0;
        friend bool operator==(const TagRun&, const TagRun&) = default;
    };
    // The tags in runs from the start; neighbouring runs differ.
    const std::vector<TagRun>& TagRuns() const { return tags_; }
    // The tag of the byte at pos (pos < Size()).
    Tag TagAt(std::size_t pos) const;
    // Calls visit(start, end, tag) for each stretch of one tag in [from,
    // to), in order.
    template <class Visit>
    void VisitTags(std::size_t from, std::size_t to, Visit&& visit) const {
        to = std::min(to, text_.size());
        for (std::size_t index = RunAt(from); from < to && index < tags_.size(); ++index) {
            const std::size_t end = std::min(to, tagStarts_[index] + tags_[index].length);
            visit(from, end, tags_[index].tag);
            from = end;
        }
    }
    void SetTags(std::size_t from, std::size_t to, Tag tag);
    Tag BaseTag() const { return baseTag_; }
    void SetBaseTag(Tag tag) { baseTag_ = tag; }
    void SetInsertTag(Tag tag);
    Tag InsertTag() const;

    std::size_t Limit() const { return limit_; }
    void SetLimit(std::size_t limit) { limit_ = limit; }
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

private:
    struct UndoStep {
        std::size_t at = 0;
        // What the change removed, and how much it put in its place.
        std::string removed;
        std::vector<TagRun> removedTags;
        std::size_t inserted = 0;
        bool typing = false;
    };

    // Cuts `insert` to what the limit leaves beside the unselected text.
    std::string_view Fitting(std::string_view insert, bool& cut) const;
    void ReplaceRange(std::size_t from, std::size_t to, std::string_view insert, bool undoable, bool typing);
    // The run holding the byte at pos (the number of runs past the end).
    std::size_t RunAt(std::size_t pos) const;
    // The tag runs of [from, to), and putting runs in place of them.
    std::vector<TagRun> TagsIn(std::size_t from, std::size_t to) const;
    void SpliceTags(std::size_t from, std::size_t to, const std::vector<TagRun>& insert);

    std::string text_;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    std::vector<TagRun> tags_;
    // Where each run starts.
    std::vector<std::size_t> tagStarts_;
    Tag baseTag_ = 0;
    bool insertTagSet_ = false;
    Tag insertTag_ = 0;
    std::size_t limit_ = 32767;
    UndoStep undo_;
    bool canUndo_ = false;
    bool modified_ = false;
};

}  // namespace plat::detail
