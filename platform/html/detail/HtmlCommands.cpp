/*
 * Turns command names, lower-cased first, into edits of a libxml2 tree and answers questions about
 * the place the selection holds in it. ExecHtmlCommand looks a name up in the wrap and alignment
 * tables, then tries the commands that have a branch of their own. The edits share the page's
 * selection: HtmlCmdWrap splits the selected text out into an element, and HtmlCmdReplace trades
 * such an element, or one selected as a whole, for other nodes. The tree holds UTF-8 while callers
 * speak GBK, so values are converted where they enter and leave.
 */
#include "platform/html/detail/HtmlCommands.h"

#include <libxml/tree.h>

#include <algorithm>
#include <vector>

#include "platform/base/GbkText.h"
#include "platform/html/detail/CssDeclarations.h"
#include "platform/html/detail/HtmlDocument.h"
#include "platform/html/detail/HtmlXml.h"

namespace plat::detail {

namespace {

// Commands that put the selection in an element, and what their value
// sets on it.
struct HtmlWrapCommand {
    const char* command;
    const char* tag;
    const char* attribute;  // null: takes no value
};

// Names are lower case because lookups compare them with a lower-cased command. An entry without
// an attribute is a toggle and needs a row in kHtmlStateCommands too, since HtmlCmdFormat takes
// the tags to remove from there.
constexpr HtmlWrapCommand kHtmlWrapCommands[] = {
    {"bold", "b", nullptr},          {"italic", "i", nullptr},
    {"underline", "u", nullptr},     {"strikethrough", "strike", nullptr},
    {"superscript", "sup", nullptr}, {"subscript", "sub", nullptr},
    {"forecolor", "font", "color"},  {"fontname", "font", "face"},
    {"fontsize", "font", "size"},    {"backcolor", "font", "style"},
    {"createlink", "a", "href"},
};

// The elements whose presence around the selection a command's state
// reports; the first of them is what the command makes.
struct HtmlStateCommand {
    const char* command;
    // The second tag is null when only one element counts; HtmlCmdAncestor then skips it.
    const char* tags[2];
};

constexpr HtmlStateCommand kHtmlStateCommands[] = {
    {"bold", {"b", "strong"}},
    {"italic", {"i", "em"}},
    {"underline", {"u", nullptr}},
    {"strikethrough", {"strike", "s"}},
    {"superscript", {"sup", nullptr}},
    {"subscript", {"sub", nullptr}},
    {"insertorderedlist", {"ol", nullptr}},
    {"insertunorderedlist", {"ul", nullptr}},
};

struct HtmlAlignCommand {
    const char* command;
    const char* align;
};

constexpr HtmlAlignCommand kHtmlAlignCommands[] = {
    {"justifyleft", "left"},
    {"justifycenter", "center"},
    {"justifyright", "right"},
    {"justifyfull", "justify"},
};

// The values come from the nearest FONT that sets them.
struct HtmlValueCommand {
    const char* command;
    const char* attribute;
};

constexpr HtmlValueCommand kHtmlValueCommands[] = {
    {"fontname", "face"},
    {"fontsize", "size"},
    {"forecolor", "color"},
};

// What removeformat takes away. A link is not among them, so it survives and also ends the climb
// of HtmlCmdRemoveFormat.
constexpr const char* kHtmlInlineTags[] = {"b", "i", "u", "s", "strike", "strong", "em", "font", "span", "sub", "sup"};
// Where alignment and lists apply. The body is included, so text lying directly in it still has a
// block.
constexpr const char* kHtmlBlockTags[] = {"p",  "div", "td", "th", "li",  "h1",         "h2",
                                          "h3", "h4",  "h5", "h6", "pre", "blockquote", "body"};

// Known to IsHtmlCommand but found in no other table. ExecHtmlCommand has branches for the first
// six and answers false for copy, cut, paste, undo and redo.
constexpr const char* kHtmlOtherCommands[] = {
    "removeformat", "unlink", "delete", "inserthorizontalrule", "insertimage", "inserthtml", "copy", "cut",
    "paste",        "undo",   "redo",
};

template <std::size_t N>
bool HtmlCmdNamedAny(const xmlNode* node, const char* const (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names),
                       [node](const char* name) { return name && XmlNamed(node, name); });
}

// Where the selection lies: the element selected as a whole, or the
// element holding the selected text or the caret.
xmlNode* HtmlCmdAnchor(const HtmlDocument& page) {
    const HtmlDocSelection& selection = page.Selection();
    if (!selection.node) return nullptr;
    return selection.whole ? selection.node : selection.node->parent;
}

// False for a caret, where begin equals end, and for an element selected as a whole.
bool HtmlCmdHasText(const HtmlDocument& page) {
    const HtmlDocSelection& selection = page.Selection();
    return selection.node && !selection.whole && selection.end > selection.begin;
}

// Tests the node itself first, then its parents up to and including the body. The type test ends
// the climb at the document node, which is the root element's parent but no element.
xmlNode* HtmlCmdAncestor(xmlNode* node, const char* tag, const char* other = nullptr) {
    for (; node && node->type == XML_ELEMENT_NODE; node = node->parent) {
        if (XmlNamed(node, tag) || (other && XmlNamed(node, other))) return node;
        if (XmlNamed(node, "body")) break;
    }
    return nullptr;
}

// The nearest block, the node itself included; null when the climb reaches the document without
// one, as for text in the head.
xmlNode* HtmlCmdBlock(xmlNode* node) {
    for (; node && node->type == XML_ELEMENT_NODE; node = node->parent) {
        if (HtmlCmdNamedAny(node, kHtmlBlockTags)) return node;
    }
    return nullptr;
}

// Puts the selected text (or an empty text at the caret) into a new
// element of the tag and selects the text in it again.
xmlNode* HtmlCmdWrap(HtmlDocument& page, const char* tag) {
    // A copy, not a reference: page.Select below overwrites the page's selection while the offsets
    // are still needed.
    const HtmlDocSelection selection = page.Selection();
    if (!selection.node || selection.whole) return nullptr;
    xmlNode* text = selection.node;
    // Copied out before xmlNodeSetContent frees the node's old content. With "abcdef" and the
    // offsets 2 to 4, the old node keeps "ab", the new element holds "cd" and a new text node
    // after it holds "ef".
    const std::string content = reinterpret_cast<const char*>(text->content ? text->content : XmlChars(""));
    const std::string middle = content.substr(selection.begin, selection.end - selection.begin);
    xmlNode* element = xmlNewDocNode(page.Doc(), nullptr, XmlChars(tag), nullptr);
    xmlNode* selected = xmlNewDocText(page.Doc(), XmlChars(middle.c_str()));
    XmlLink(element, nullptr, selected);
    xmlNodeSetContent(text, XmlChars(content.substr(0, selection.begin).c_str()));
    XmlLink(text->parent, text->next, element);
    const std::string after = content.substr(selection.end);
    // The old node stays even when nothing is left in it, but no empty node is added after the
    // element.
    if (!after.empty()) XmlLink(text->parent, element->next, xmlNewDocText(page.Doc(), XmlChars(after.c_str())));
    // The selection moves to the text inside the new element, so a second command nests within the
    // first: bold and then italic give an i inside the b.
    page.Select({selected, 0, middle.size()});
    return element;
}

// Puts the nodes where the selection was and the caret after them.
void HtmlCmdReplace(HtmlDocument& page, xmlNode* place, const std::vector<xmlNode*>& nodes) {
    // Read first, because place is freed before the function ends.
    xmlNode* parent = place->parent;
    xmlNode* caret = xmlNewDocText(page.Doc(), XmlChars(""));
    // Each node goes in before place, which keeps their order; the caret's empty text follows the
    // last of them.
    for (xmlNode* node : nodes) XmlLink(parent, place, node);
    XmlLink(parent, place, caret);
    page.Free(place);
    // Selected only after Free, which clears a selection lying inside what it frees.
    page.Select({caret, 0, 0});
}

bool HtmlCmdReplaceSelection(HtmlDocument& page, const std::vector<xmlNode*>& nodes) {
    const HtmlDocSelection selection = page.Selection();
    if (!selection.node) return false;
    // Selected text, or a caret, is first wrapped in a span, so that one element stands for the
    // stretch to be replaced.
    xmlNode* place = selection.whole ? selection.node : HtmlCmdWrap(page, "span");
    if (!place) return false;
    HtmlCmdReplace(page, place, nodes);
    return true;
}

// The element is not yet in the tree: the caller has to link it. The value is GBK and is ignored
// when no attribute is named.
xmlNode* HtmlCmdNewElement(HtmlDocument& page, const char* tag, const char* attribute = nullptr,
                           std::string_view value = {}) {
    xmlNode* element = xmlNewDocNode(page.Doc(), nullptr, XmlChars(tag), nullptr);
    if (attribute) xmlSetProp(element, XmlChars(attribute), XmlChars(GbkToUtf8(value).c_str()));
    return element;
}

bool HtmlCmdFormat(HtmlDocument& page, const HtmlWrapCommand& wrap, std::string_view value) {
    if (wrap.attribute && value.empty()) return false;
    if (!HtmlCmdHasText(page)) return false;
    const std::string name = wrap.command;
    const bool toggles = !wrap.attribute;
    // A toggle that is already on is taken off the whole enclosing element, not just the selected
    // part: with "cd" selected in a b holding "abcdef", all six letters lose the bold.
    if (toggles && HtmlCommandState(page, name)) {
        // The search can't miss: for a toggle's name HtmlCommandState is true only through a row
        // of this table.
        const auto state = std::find_if(std::begin(kHtmlStateCommands), std::end(kHtmlStateCommands),
                                        [&name](const HtmlStateCommand& c) { return name == c.command; });
        page.Unwrap(HtmlCmdAncestor(HtmlCmdAnchor(page), state->tags[0], state->tags[1]));
        return true;
    }
    xmlNode* element = HtmlCmdWrap(page, wrap.tag);
    if (wrap.attribute) {
        std::string utf8 = GbkToUtf8(value);
        // The back colour has no attribute of its own, so "#ff0000" is stored as the style
        // "background-color: #ff0000", which HtmlCommandValue reads back.
        if (name == "backcolor") utf8 = "background-color: " + utf8;
        xmlSetProp(element, XmlChars(wrap.attribute), XmlChars(utf8.c_str()));
    }
    return true;
}

// Unwraps inline elements outward from the anchor until something else encloses it, so text in an
// i in a b in a p ends up directly in the p. It succeeds even when there was nothing to remove.
bool HtmlCmdRemoveFormat(HtmlDocument& page) {
    xmlNode* node = HtmlCmdAnchor(page);
    if (!node) return false;
    while (node && HtmlCmdNamedAny(node, kHtmlInlineTags)) {
        // Unwrap frees the node, so its parent has to be read before.
        xmlNode* parent = node->parent;
        page.Unwrap(node);
        node = parent;
    }
    return true;
}

// Turns the selection's block into one item of a list of the kind, or,
// when it is in one already, back into a paragraph.
bool HtmlCmdList(HtmlDocument& page, const char* kind) {
    xmlNode* anchor = HtmlCmdAnchor(page);
    if (!anchor) return false;
    if (xmlNode* item = HtmlCmdAncestor(anchor, "li")) {
        // Only the nearest item counts. An item in a list of the other kind falls through, and the
        // new list is built inside its block.
        if (XmlNamed(item->parent, kind)) {
            xmlNode* list = item->parent;
            xmlNodeSetName(item, XmlChars("p"));
            page.Unwrap(list);
            return true;
        }
    }
    xmlNode* block = HtmlCmdBlock(anchor);
    if (!block) return false;
    // The list stays out of the tree while the block's children move, or the loop below would move
    // the list into its own item.
    xmlNode* list = HtmlCmdNewElement(page, kind);
    xmlNode* item = HtmlCmdNewElement(page, "li");
    XmlLink(list, nullptr, item);
    while (xmlNode* child = block->children) {
        xmlUnlinkNode(child);
        XmlLink(item, nullptr, child);
    }
    // A cell or the body keeps the list; a paragraph gives way to it.
    if (XmlNamed(block, "body") || XmlNamed(block, "td") || XmlNamed(block, "th") || XmlNamed(block, "li")) {
        XmlLink(block, nullptr, list);
    } else {
        XmlLink(block->parent, block, list);
        // The block is empty by now, so freeing it leaves a selection in the moved text alone.
        page.Free(block);
    }
    return true;
}

bool HtmlCmdAlign(HtmlDocument& page, const char* align) {
    xmlNode* block = HtmlCmdBlock(HtmlCmdAnchor(page));
    if (!block) return false;
    xmlSetProp(block, XmlChars("align"), XmlChars(align));
    return true;
}

}  // namespace

// kHtmlValueCommands needs no search here, as its three names are in the wrap table too.
bool IsHtmlCommand(std::string_view command) {
    const std::string name = XmlLower(command);
    const auto named = [&name](const char* c) { return name == c; };
    return std::any_of(std::begin(kHtmlWrapCommands), std::end(kHtmlWrapCommands),
                       [&named](const auto& c) { return named(c.command); }) ||
           std::any_of(std::begin(kHtmlStateCommands), std::end(kHtmlStateCommands),
                       [&named](const auto& c) { return named(c.command); }) ||
           std::any_of(std::begin(kHtmlAlignCommands), std::end(kHtmlAlignCommands),
                       [&named](const auto& c) { return named(c.command); }) ||
           std::any_of(std::begin(kHtmlOtherCommands), std::end(kHtmlOtherCommands), named);
}

// By this test cut, paste, undo and redo count as edits; copy and unknown names do not.
bool HtmlCommandEdits(std::string_view command) {
    const std::string name = XmlLower(command);
    return IsHtmlCommand(name) && name != "copy";
}

bool ExecHtmlCommand(HtmlDocument& page, std::string_view command, std::string_view value) {
    const std::string name = XmlLower(command);
    if (!page.Selection().node) return false;
    for (const auto& wrap : kHtmlWrapCommands) {
        if (name == wrap.command) return HtmlCmdFormat(page, wrap, value);
    }
    for (const auto& align : kHtmlAlignCommands) {
        if (name == align.command) return HtmlCmdAlign(page, align.align);
    }
    if (name == "insertorderedlist") return HtmlCmdList(page, "ol");
    if (name == "insertunorderedlist") return HtmlCmdList(page, "ul");
    if (name == "removeformat") return HtmlCmdRemoveFormat(page);
    if (name == "unlink") {
        xmlNode* link = HtmlCmdAncestor(HtmlCmdAnchor(page), "a");
        if (link) page.Unwrap(link);
        return link != nullptr;
    }
    // Replacing with no nodes leaves just a caret where the selection was. At a caret this changes
    // no text, yet it returns true.
    if (name == "delete") return HtmlCmdReplaceSelection(page, {});
    if (name == "inserthorizontalrule") return HtmlCmdReplaceSelection(page, {HtmlCmdNewElement(page, "hr")});
    if (name == "insertimage") {
        // The value is tested first, so no image element is created that would never be linked.
        return !value.empty() && HtmlCmdReplaceSelection(page, {HtmlCmdNewElement(page, "img", "src", value)});
    }
    if (name == "inserthtml") return PasteHtmlAtSelection(page, value);
    return false;
}

bool HtmlCommandState(const HtmlDocument& page, std::string_view command) {
    const std::string name = XmlLower(command);
    xmlNode* anchor = HtmlCmdAnchor(page);
    if (!anchor) return false;
    for (const auto& state : kHtmlStateCommands) {
        if (name == state.command) return HtmlCmdAncestor(anchor, state.tags[0], state.tags[1]) != nullptr;
    }
    for (const auto& align : kHtmlAlignCommands) {
        if (name != align.command) continue;
        const xmlNode* block = HtmlCmdBlock(anchor);
        std::string current = block ? XmlLower(XmlAttribute(block, "align")) : std::string();
        // A block without an align attribute counts as left, so justifyleft is on by default. Only
        // the nearest block is asked, the same one HtmlCmdAlign sets.
        if (current.empty()) current = "left";
        return current == align.align;
    }
    return false;
}

std::string HtmlCommandValue(const HtmlDocument& page, std::string_view command) {
    const std::string name = XmlLower(command);
    // Unlike HtmlCmdAncestor this climbs past the body to the root. The innermost element that
    // sets the value wins, so of two nested fonts with a face the inner one answers.
    for (xmlNode* node = HtmlCmdAnchor(page); node && node->type == XML_ELEMENT_NODE; node = node->parent) {
        if (name == "backcolor" && xmlHasProp(node, XmlChars("style"))) {
            const std::string color = CssDeclarations(XmlAttribute(node, "style")).Get("background-color");
            // A style that sets no background colour doesn't end the search.
            if (!color.empty()) return Utf8ToGbk(color);
        }
        for (const auto& value : kHtmlValueCommands) {
            if (name == value.command && XmlNamed(node, "font") && xmlHasProp(node, XmlChars(value.attribute))) {
                return Utf8ToGbk(XmlAttribute(node, value.attribute));
            }
        }
    }
    return {};
}

std::string SelectedHtml(const HtmlDocument& page) {
    const HtmlDocSelection& selection = page.Selection();
    if (!selection.node) return {};
    if (selection.whole) return page.OuterHtml(selection.node);
    const std::string_view content = reinterpret_cast<const char*>(selection.node->content);
    // The offsets count UTF-8 bytes, so the stretch is cut out before it is escaped and converted:
    // a Chinese character of three bytes here takes two in GBK.
    return Utf8ToGbk(WithNbspReferences(HtmlEscaped(content.substr(selection.begin, selection.end - selection.begin))));
}

std::string SelectedText(const HtmlDocument& page) {
    const HtmlDocSelection& selection = page.Selection();
    if (!selection.node) return {};
    if (selection.whole) return page.InnerText(selection.node);
    const std::string_view content = reinterpret_cast<const char*>(selection.node->content);
    return Utf8ToGbk(content.substr(selection.begin, selection.end - selection.begin));
}

bool PasteHtmlAtSelection(HtmlDocument& page, std::string_view html) {
    const HtmlDocSelection& selection = page.Selection();
    // Tested before the fragment is parsed, because the parsed nodes have no owner until they are
    // linked into the page.
    if (!selection.node || selection.whole) return false;
    return HtmlCmdReplaceSelection(page, page.ParseFragment(html));
}

}  // namespace plat::detail
