/*
 * Builds, measures and copies the expression trees of compiled formulas, and takes argument lists
 * out of them. Each node owns its two children and keeps the depth of its subtree, worked out
 * again when a child is set or taken. Copying is recursive and carries a list of original and
 * copied nodes, so that argument pointers land in the new tree.
 */
#include "formula/CExpressionNode.h"

#include <algorithm>

#include "formula/CExpValue.h"
#include "formula/FormulaOp.h"
#include "platform/core/CObject.h"

namespace {

// Items go in at the front because the walk meets a left-leaning comma tree from its end: for
// ((a,b),c) the root puts in c, then its left child puts b and a before it, giving a, b, c. Calls
// and formula lines end the descent, so their own arguments stay out.
void CollectFormulaArguments(CExpressionNode* node, std::vector<CExpressionNode*>& items) {
    if (node->op == FormulaOp::Sequence) {
        if (node->Right() != nullptr) items.insert(items.begin(), node->Right());
        if (node->Left() != nullptr && node->Left()->op != FormulaOp::Sequence) {
            items.insert(items.begin(), node->Left());
        }
    }
    if (node->op == FormulaOp::Call || node->op == FormulaOp::FormulaLine) return;
    if (node->Left() != nullptr) CollectFormulaArguments(node->Left(), items);
    if (node->Right() != nullptr) CollectFormulaArguments(node->Right(), items);
}

}  // namespace

CExpressionNode::FormulaLine::FormulaLine() = default;
CExpressionNode::FormulaLine::~FormulaLine() = default;
CExpressionNode::DataSource::DataSource() = default;
CExpressionNode::DataSource::~DataSource() = default;

void CExpressionNode::SetLeft(std::unique_ptr<CExpressionNode> node) {
    left_ = std::move(node);
    UpdateDepth();
}

void CExpressionNode::SetRight(std::unique_ptr<CExpressionNode> node) {
    right_ = std::move(node);
    UpdateDepth();
}

std::unique_ptr<CExpressionNode> CExpressionNode::TakeLeft() {
    auto node = std::move(left_);
    UpdateDepth();
    return node;
}

void CExpressionNode::UpdateDepth() {
    // Ancestors are not updated, so finish a subtree before attaching it.
    depth_ = 1 + std::max(left_ ? left_->depth_ : 0, right_ ? right_->depth_ : 0);
}

std::unique_ptr<CExpressionNode> CExpressionNode::Copy() const {
    std::vector<std::pair<const CExpressionNode*, CExpressionNode*>> copies;
    return CopyMapped(copies);
}

std::unique_ptr<CExpressionNode> CExpressionNode::CopyMapped(
    std::vector<std::pair<const CExpressionNode*, CExpressionNode*>>& copies) const {
    auto copy = std::make_unique<CExpressionNode>(op);
    // The copy shares the reference records, so it drops the bits that claim them.
    copy->flags = flags & ~(kOwnsCall | kOwnsLine | kOwnsSource);
    copy->constant = constant;
    copy->text = text;
    copy->call = call;
    copy->line = line;
    copy->source = source;
    copies.emplace_back(this, copy.get());
    if (left_) copy->SetLeft(left_->CopyMapped(copies));
    if (right_) copy->SetRight(right_->CopyMapped(copies));
    // Arguments point into the left subtree, so they can be matched only after the children are
    // copied; one without a copied node is left out.
    for (const CExpressionNode* argument : arguments) {
        auto found = std::find_if(copies.begin(), copies.end(),
                                  [argument](const auto& pair) { return pair.first == argument; });
        if (found != copies.end()) copy->arguments.push_back(found->second);
    }
    return copy;
}

bool CExpressionNode::HasOperator(const CExpressionNode* node, std::initializer_list<std::uint8_t> codes) {
    if (node == nullptr) return false;
    if (std::find(codes.begin(), codes.end(), node->op) != codes.end()) return true;
    return HasOperator(node->Left(), codes) || HasOperator(node->Right(), codes);
}

std::vector<CExpressionNode*> CExpressionNode::CollectArguments(CExpressionNode* node) {
    std::vector<CExpressionNode*> items;
    if (node == nullptr) return items;
    CollectFormulaArguments(node, items);
    if (items.empty()) items.push_back(node);
    return items;
}
