#include "formula/FormulaBlockPlan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "formula/CExpression.h"
#include "formula/CExpressionNode.h"
#include "formula/CValue.h"
#include "formula/EvalValue.h"
#include "formula/FormulaAverageCrossStep.h"
#include "formula/FormulaBlockScratch.h"
#include "formula/FormulaFusedArithmeticStep.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaOp.h"
#include "formula/FormulaOperatorTable.h"

namespace formula_block_plan {

// Whether two trees compute the same thing.
bool SameTree(const CExpressionNode* a, const CExpressionNode* b) {
    if (a == nullptr || b == nullptr) return a == b;
    const CValue* aFunction = a->call != nullptr ? a->call->function : nullptr;
    const CValue* bFunction = b->call != nullptr ? b->call->function : nullptr;
    return a->op == b->op && std::bit_cast<std::uint64_t>(a->constant) == std::bit_cast<std::uint64_t>(b->constant) &&
           a->text.str() == b->text.str() && aFunction == bFunction && a->line == nullptr && b->line == nullptr &&
           a->source == nullptr && b->source == nullptr && SameTree(a->Left(), b->Left()) &&
           SameTree(a->Right(), b->Right());
}

// How a library function call evaluates block-wise, when it can.
const FormulaBlockFunction* BlockFunctionOf(const CExpressionNode& tree) {
    if (tree.op != FormulaOp::Call || tree.call == nullptr || tree.call->function == nullptr) return nullptr;
    const FormulaFunction* function = tree.call->function->Function();
    if (function == nullptr || function->block == nullptr) return nullptr;
    const bool complete = tree.arguments.size() == static_cast<std::size_t>(function->parameterCount);
    return complete && function->block->seriesArguments <= function->parameterCount ? function->block : nullptr;
}

// A product of a constant written in the formula and something else: the
// constant and the other factor.
struct ConstantProduct {
    double factor = 0.0;
    const CExpressionNode* other = nullptr;
};

std::optional<ConstantProduct> ConstantProductOf(const CExpressionNode* tree) {
    if (tree == nullptr || tree->op != FormulaOp::Multiply || tree->Left() == nullptr || tree->Right() == nullptr) {
        return std::nullopt;
    }
    const bool leftConstant = tree->Left()->op == FormulaOp::Constant;
    const bool rightConstant = tree->Right()->op == FormulaOp::Constant;
    if (leftConstant == rightConstant) return std::nullopt;
    if (leftConstant) return ConstantProduct{tree->Left()->constant, tree->Right()};
    return ConstantProduct{tree->Right()->constant, tree->Left()};
}

// A binary operator with a constant operand (or a unary one): a
// difference with a single is left to its own step.
bool HasConstantChild(const CExpressionNode& tree) {
    return tree.Left() == nullptr || tree.Right() == nullptr || tree.Left()->op == FormulaOp::Constant ||
           tree.Right()->op == FormulaOp::Constant;
}

bool IsArithmetic(const CExpressionNode& tree) {
    return tree.op == FormulaOp::Plus || tree.op == FormulaOp::Minus || tree.op == FormulaOp::Multiply ||
           tree.op == FormulaOp::Divide;
}

}  // namespace formula_block_plan

struct FormulaBlockPlan::Node {
    enum class Kind { Constant, Name, Step };

    Kind kind = Kind::Constant;
    const CExpressionNode* tree = nullptr;
    std::vector<int> inputs;
    std::vector<const CExpressionNode*> valueArguments;
    std::unique_ptr<FormulaBlockStep> step;
    // An element-wise operator of single values gives a single value.
    bool elementWise = false;

    // A run: the records of the evaluations it makes (the name, each value
    // argument, or the folded operator), kept while it reads their series.
    std::vector<std::unique_ptr<EvalValue>> records;
    std::vector<FormulaCall::Operand> values;
    bool isSeries = false;
    double single = 0.0;
    // A name's whole series.
    const double* series = nullptr;
    // A step's output: lookback elements its readers look back at, then
    // the block.
    int lookback = 0;
    double* buffer = nullptr;
    // Whether every element from validFrom to the end of the blocks done
    // is known to have a value: a name's series tells, a step tells block
    // by block.
    bool validityKnown = false;
    int validFrom = 0;
};

// One evaluation of the plan.
class FormulaBlockPlan::Run {
public:
    Run(FormulaBlockPlan& plan, CExpression& expression, const EvalValue& record)
        : plan_(plan), nodes_(plan.nodes_), expression_(expression), record_(record) {
        plan_.running_ = true;
    }
    ~Run() {
        for (Node& node : nodes_) {
            for (auto& record : node.records) record->Reset(record_);
        }
        plan_.running_ = false;
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Evaluates names and arguments and prepares the steps; false when a
    // step cannot take them or the series differ in length.
    bool Prepare() {
        for (Node& node : nodes_) {
            if (!Resolve(node)) return false;
        }
        return nodes_[plan_.root_].isSeries;
    }
    int Count() const { return n_; }
    // Whether a name's series is series.
    bool Reads(const FormulaSeries& series) const {
        for (const Node& node : nodes_) {
            if (node.kind == Node::Kind::Name && node.isSeries && node.records[0]->Series() == &series) return true;
        }
        return false;
    }
    // Whether the root is the one step with a series.
    bool RootIsOnlyStep() const { return OnlyStep(nodes_[plan_.root_]); }
    // The room of the steps' outputs of blocks of block elements, and
    // placing them in memory; rootInTarget: the root writes into the
    // target only, so it takes no room.
    std::size_t Room(int block, bool rootInTarget) { return PlaceBuffers(nullptr, block, rootInTarget); }
    void Place(double* memory, int block, bool rootInTarget) { PlaceBuffers(memory, block, rootInTarget); }

    // Computes the block of count elements from first, after the blocks
    // before it: the root's result goes to target, or to a buffer when it
    // is null. Where the result is.
    const double* ComputeBlock(int first, int count, double* target) {
        Node& root = nodes_[plan_.root_];
        ComputeInputs(first, count);
        double* out = target != nullptr ? target : root.buffer;
        NoteValidity(root, first, RunStep(root, first, count, out));
        KeepHistory(count);
        return out;
    }

    // The root's step when it is the one step and reads series, a name's,
    // first; else null.
    FormulaBlockStep* LoneStepReading(const FormulaSeries& series) const {
        const Node& root = nodes_[plan_.root_];
        if (!OnlyStep(root) || root.inputs.empty()) return nullptr;
        const Node& read = nodes_[root.inputs[0]];
        const bool reads = read.kind == Node::Kind::Name && read.isSeries && read.records[0]->Series() == &series;
        return reads ? root.step.get() : nullptr;
    }
    const FormulaBlockStep& RootStep() const { return *nodes_[plan_.root_].step; }

    // ComputeBlock into target with follower's lone step, which reads the
    // root's output, computed into followerTarget in the same loop.
    void ComputeBlockWith(Run& follower, int first, int count, double* target, double* followerTarget) {
        Node& root = nodes_[plan_.root_];
        Node& next = follower.nodes_[follower.plan_.root_];
        ComputeInputs(first, count);
        FormulaBlockStep::Block followerBlock = follower.BlockOf(next, first, count);
        followerBlock.inputs[0] = target;
        root.step->RunWith(BlockOf(root, first, count), target, *next.step, followerBlock, followerTarget);
        NoteValidity(root, first, FormulaBlockStep::kValidityUnknown);
        NoteValidity(next, first, FormulaBlockStep::kValidityUnknown);
        KeepHistory(count);
        follower.KeepHistory(count);
    }

    // False after blocks in which an element-wise step computed nothing.
    bool Started() const {
        return std::all_of(nodes_.begin(), nodes_.end(), [](const Node& node) {
            return node.kind != Node::Kind::Step || !node.isSeries || node.step->Started();
        });
    }

    // The names that borrow series know from now on which of its elements
    // have a value as the blocks of another run's root told.
    void Follow(const FormulaSeries& series, std::optional<int> validFrom) {
        for (Node& node : nodes_) {
            if (node.kind != Node::Kind::Name || !node.isSeries || node.records[0]->Series() != &series) continue;
            node.validityKnown = validFrom.has_value();
            node.validFrom = validFrom.value_or(0);
        }
    }

    // Where the root's elements that all have a value begin, when every
    // block of it told.
    std::optional<int> RootValidFrom() const {
        const Node& root = nodes_[plan_.root_];
        if (!root.validityKnown) return std::nullopt;
        return root.validFrom;
    }

    // The block length for the series the blocks read and write.
    int BlockLength() const {
        const auto series = std::count_if(nodes_.begin(), nodes_.end(), [](const Node& node) {
            return node.isSeries && node.kind != Node::Kind::Constant;
        });
        int length = kBlockSize;
        while (length > kMinBlockSize && length * series > kCachedElements) length /= 2;
        return length;
    }

private:
    bool Resolve(Node& node) {
        node.lookback = 0;
        node.validityKnown = node.kind == Node::Kind::Step;
        node.validFrom = 0;
        switch (node.kind) {
            case Node::Kind::Constant:
                node.isSeries = false;
                node.single = node.tree->constant;
                return true;
            case Node::Kind::Name: return Evaluate(node, *node.tree, *node.records[0]);
            case Node::Kind::Step: break;
        }
        const bool anySeries = std::any_of(node.inputs.begin(), node.inputs.end(),
                                           [this](int input) { return nodes_[input].isSeries; });
        // An operator of single values is one; the tree evaluation gives it.
        if (node.elementWise && !anySeries) return Evaluate(node, *node.tree, *node.records.back()) && !node.isSeries;
        for (std::size_t i = 0; i < node.valueArguments.size(); ++i) {
            EvalValue& record = *node.records[i];
            record.Reset(record_);
            node.values[i] = FormulaCall::OperandOf(expression_.Evaluate(node.valueArguments[i], &record), record);
        }
        std::array<FormulaBlockStep::Input, FormulaBlockStep::kMaxInputs> inputs{};
        for (std::size_t i = 0; i < node.inputs.size(); ++i) {
            const Node& input = nodes_[node.inputs[i]];
            inputs[i] = {input.isSeries, input.single, input.kind == Node::Kind::Name ? input.series : nullptr};
        }
        node.isSeries = true;
        return n_ > 0 && node.step->Prepare(n_, inputs.data(), node.values.data());
    }

    // The tree's value into the node: a series of the run's length, or a
    // single value.
    bool Evaluate(Node& node, const CExpressionNode& tree, EvalValue& record) {
        record.Reset(record_);
        const double value = expression_.Evaluate(&tree, &record);
        node.isSeries = record.Data() != nullptr;
        node.single = value;
        node.series = record.Data();
        if (!node.isSeries) return true;
        if (n_ == 0) n_ = record.Count();
        const FormulaSeries::ValidSpan& valid = record.Series()->Valid();
        node.validityKnown = valid.last >= n_;
        node.validFrom = valid.first;
        return record.Count() == n_;
    }

    // Whether node is the one step with a series.
    bool OnlyStep(const Node& node) const {
        return std::none_of(nodes_.begin(), nodes_.end(), [&node](const Node& other) {
            return &other != &node && other.kind == Node::Kind::Step && other.isSeries;
        });
    }

    // The room of the steps' outputs of blocks of block elements from
    // memory, and the total; the history a step keeps is the most any
    // reader looks back. rootInTarget: the root writes into the target
    // only, so it takes no room.
    std::size_t PlaceBuffers(double* memory, int block, bool rootInTarget) {
        for (Node& node : nodes_) {
            if (node.kind != Node::Kind::Step || !node.isSeries) continue;
            for (int input : node.inputs) {
                Node& read = nodes_[input];
                read.lookback = std::max(read.lookback, node.step->Lookback());
            }
        }
        const Node* root = rootInTarget ? &nodes_[plan_.root_] : nullptr;
        std::size_t used = 0;
        for (Node& node : nodes_) {
            if (node.kind != Node::Kind::Step || !node.isSeries) continue;
            node.buffer = memory != nullptr && &node != root ? memory + used : nullptr;
            if (&node != root) used += static_cast<std::size_t>(node.lookback + block);
        }
        return used;
    }

    int RunStep(Node& node, int first, int count, double* out) { return node.step->Run(BlockOf(node, first, count), out); }

    FormulaBlockStep::Block BlockOf(const Node& node, int first, int count) const {
        FormulaBlockStep::Block block;
        block.first = first;
        block.count = count;
        // The elements a step reads before element 0 are never read.
        const int reachedBack = std::max(first - node.step->Lookback(), 0);
        for (std::size_t i = 0; i < node.inputs.size(); ++i) {
            const Node& input = nodes_[node.inputs[i]];
            if (!input.isSeries) continue;
            block.inputs[i] = input.kind == Node::Kind::Name ? input.series + first : input.buffer + input.lookback;
            block.valid[i] = input.validityKnown && input.validFrom <= reachedBack;
        }
        return block;
    }

    // The steps but the root over the block.
    void ComputeInputs(int first, int count) {
        const Node& root = nodes_[plan_.root_];
        for (Node& node : nodes_) {
            if (node.kind != Node::Kind::Step || !node.isSeries || &node == &root) continue;
            double* out = node.buffer + node.lookback;
            NoteValidity(node, first, RunStep(node, first, count, out));
        }
    }

    // What a step told of the elements with a value of the block from
    // first: where those that all have one begin, or not known.
    static void NoteValidity(Node& node, int first, int validFrom) {
        if (validFrom == FormulaBlockStep::kValidityUnknown) node.validityKnown = false;
        if (validFrom > first) node.validFrom = validFrom;
    }

    // Moves the last elements of each output before its next block.
    void KeepHistory(int count) {
        for (Node& node : nodes_) {
            if (node.lookback == 0 || node.buffer == nullptr) continue;
            std::memmove(node.buffer, node.buffer + count, static_cast<std::size_t>(node.lookback) * sizeof(double));
        }
    }

    FormulaBlockPlan& plan_;
    std::vector<Node>& nodes_;
    CExpression& expression_;
    const EvalValue& record_;
    int n_ = 0;
};

FormulaBlockPlan::FormulaBlockPlan(const CExpressionNode& root, bool fuse) : fuse_(fuse) {
    root_ = Build(&root);
    // A statement that is a name or a constant has nothing to compute.
    if (root_ >= 0 && nodes_[root_].kind != Node::Kind::Step) root_ = -1;
    if (root_ < 0) nodes_.clear();
    const bool fused = std::any_of(nodes_.begin(), nodes_.end(), [](const Node& node) {
        return dynamic_cast<const FormulaAverageCrossStep*>(node.step.get()) != nullptr;
    });
    if (fused) unfused_.reset(new FormulaBlockPlan(root, false));
}

FormulaBlockPlan::~FormulaBlockPlan() = default;

int FormulaBlockPlan::Find(const CExpressionNode* tree) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (formula_block_plan::SameTree(nodes_[i].tree, tree)) return static_cast<int>(i);
    }
    return -1;
}

std::optional<int> FormulaBlockPlan::BuildFused(const CExpressionNode& tree) {
    // Operators whose result another node reads too keep steps of their own.
    auto product = [this](const CExpressionNode* operand) {
        auto found = formula_block_plan::ConstantProductOf(operand);
        return found && Find(operand) < 0 ? found : std::nullopt;
    };
    auto difference = [this](const CExpressionNode* operand) {
        return operand != nullptr && operand->op == FormulaOp::Minus && Find(operand) < 0 &&
               !formula_block_plan::HasConstantChild(*operand);
    };
    FormulaFusedArithmeticStep::Operands shape;
    const CExpressionNode* core = &tree;
    if (auto scaled = formula_block_plan::ConstantProductOf(&tree);
        scaled && formula_block_plan::IsArithmetic(*scaled->other) && Find(scaled->other) < 0) {
        shape.result = scaled->factor;
        core = scaled->other;
    }
    if (!formula_block_plan::IsArithmetic(*core)) return std::nullopt;
    std::vector<const CExpressionNode*> inputs;
    const CExpressionNode* operands[2] = {core->Left(), core->Right()};
    std::optional<double>* factors[2] = {&shape.left, &shape.right};
    bool* differences[2] = {&shape.leftDifference, &shape.rightDifference};
    for (int k = 0; k < 2; ++k) {
        if (auto scaled = product(operands[k])) {
            *factors[k] = scaled->factor;
            inputs.push_back(scaled->other);
        } else if (difference(operands[k])) {
            *differences[k] = true;
            inputs.push_back(operands[k]->Left());
            inputs.push_back(operands[k]->Right());
        } else {
            inputs.push_back(operands[k]);
        }
    }
    if (!shape.left && !shape.right && !shape.result && !shape.leftDifference && !shape.rightDifference) {
        return std::nullopt;
    }
    return BuildStep(tree, inputs, {}, FormulaFusedArithmeticStep::Make(core->op, shape), true);
}

int FormulaBlockPlan::Build(const CExpressionNode* tree) {
    if (tree == nullptr) return -1;
    if (const int built = Find(tree); built >= 0) return built;
    if (tree->op == FormulaOp::Constant || tree->op == FormulaOp::Name) {
        Node& node = nodes_.emplace_back();
        node.kind = tree->op == FormulaOp::Constant ? Node::Kind::Constant : Node::Kind::Name;
        node.tree = tree;
        node.records.push_back(std::make_unique<EvalValue>());
        return static_cast<int>(nodes_.size()) - 1;
    }
    if (const std::optional<int> fused = BuildFused(*tree)) return *fused;
    const FormulaOperatorTable::BlockOperator& element = FormulaOperatorTable::Instance().GetBlockStep(tree->op);
    if (element.make != nullptr) {
        std::vector<const CExpressionNode*> inputs;
        if ((element.children & FormulaOperatorTable::kLeftChild) != 0) inputs.push_back(tree->Left());
        if ((element.children & FormulaOperatorTable::kRightChild) != 0) inputs.push_back(tree->Right());
        return BuildStep(*tree, inputs, {}, element.make(), true);
    }
    const auto crossing = fuse_ ? FormulaAverageCrossStep::Of(*tree, &formula_block_plan::SameTree) : std::nullopt;
    if (crossing) {
        return BuildStep(*tree, {crossing->series}, {crossing->periods[0], crossing->periods[1]},
                         std::make_unique<FormulaAverageCrossStep>(), false);
    }
    const FormulaBlockFunction* function = formula_block_plan::BlockFunctionOf(*tree);
    if (function == nullptr) return -1;
    const auto split = tree->arguments.begin() + function->seriesArguments;
    return BuildStep(*tree, {tree->arguments.begin(), split}, {split, tree->arguments.end()}, function->make(), false);
}

int FormulaBlockPlan::BuildStep(const CExpressionNode& tree, const std::vector<const CExpressionNode*>& inputs,
                                const std::vector<const CExpressionNode*>& values,
                                std::unique_ptr<FormulaBlockStep> step, bool elementWise) {
    if (inputs.size() > FormulaBlockStep::kMaxInputs) return -1;
    std::vector<int> built;
    for (const CExpressionNode* input : inputs) {
        const int index = Build(input);
        if (index < 0) return -1;
        built.push_back(index);
    }
    Node& node = nodes_.emplace_back();
    node.kind = Node::Kind::Step;
    node.tree = &tree;
    node.inputs = std::move(built);
    node.valueArguments = values;
    node.step = std::move(step);
    node.elementWise = elementWise;
    node.values.resize(values.size());
    // One record per value argument, and one for the folded operator.
    for (std::size_t i = 0; i <= values.size(); ++i) node.records.push_back(std::make_unique<EvalValue>());
    return static_cast<int>(nodes_.size()) - 1;
}

bool FormulaBlockPlan::CalculateLine(CExpression& expression, const EvalValue& record, FormulaLineResult& line,
                                     int start, int end, EvalValue* extra) {
    const std::unique_ptr<LineRun> run = StartLine(expression, record, line, start, end, extra);
    return run != nullptr && run->ComputeAll();
}

std::unique_ptr<FormulaBlockPlan::LineRun> FormulaBlockPlan::StartLine(CExpression& expression,
                                                                       const EvalValue& record,
                                                                       FormulaLineResult& line, int start, int end,
                                                                       EvalValue* extra) {
    if (!IsUsable() || running_) return nullptr;
    std::unique_ptr<LineRun> run(new LineRun(*this, expression, record, line, start, end, extra));
    bool prepared = false;
    if (run->Start(prepared)) return run;
    run.reset();
    if (prepared || unfused_ == nullptr) return nullptr;
    return unfused_->StartLine(expression, record, line, start, end, extra);
}

bool FormulaBlockPlan::ReadsBeforeBlocks(const CExpression& expression, const CObject* symbol) const {
    const bool read = std::any_of(nodes_.begin(), nodes_.end(), [&](const Node& node) {
        return std::any_of(node.valueArguments.begin(), node.valueArguments.end(),
                           [&](const CExpressionNode* tree) { return expression.NamesVariable(tree, symbol); });
    });
    return read || (unfused_ != nullptr && unfused_->ReadsBeforeBlocks(expression, symbol));
}

FormulaBlockPlan::LineRun::LineRun(FormulaBlockPlan& plan, CExpression& expression, const EvalValue& record,
                                   FormulaLineResult& line, int start, int end, EvalValue* extra)
    : record_(&record),
      run_(std::make_unique<Run>(plan, expression, record_)),
      line_(line),
      start_(start),
      end_(end),
      extra_(extra) {}

FormulaBlockPlan::LineRun::~LineRun() = default;

bool FormulaBlockPlan::LineRun::Start(bool& prepared) {
    prepared = run_->Prepare();
    // A line read by its own statement would see its new values.
    if (!prepared || run_->Reads(line_.values)) return false;
    const int n = run_->Count();
    wholeLine_ = line_.IsEmpty() && start_ == 0 && end_ == 0;
    if (wholeLine_) {
        // Every element of it is written by the blocks.
        if (extra_ != nullptr && extra_->PrepareSeries(n) != nullptr) extraSeries_ = extra_->Series();
        line_.Resize(n, 0);
    }
    first_ = wholeLine_ ? 0 : start_;
    last_ = std::min({n, wholeLine_ ? n : end_, line_.values.Count()});
    direct_ = line_.values.HasExtensions() ? nullptr : line_.values.Values();
    // Blocks written in place leave what the line knew of its values behind.
    line_.values.ForgetValid();
    return true;
}

int FormulaBlockPlan::LineRun::Count() const { return run_->Count(); }

int FormulaBlockPlan::LineRun::BlockLength() const { return std::min(run_->Count(), run_->BlockLength()); }

std::size_t FormulaBlockPlan::LineRun::Room(int block) const { return run_->Room(block, false); }

void FormulaBlockPlan::LineRun::Place(double* memory, int block) { run_->Place(memory, block, false); }

void FormulaBlockPlan::LineRun::Follow(const LineRun& upstream) {
    run_->Follow(upstream.line_.values, upstream.run_->RootValidFrom());
}

bool FormulaBlockPlan::LineRun::RunsWith(const LineRun& follower) const {
    const FormulaBlockStep* step = follower.run_->LoneStepReading(line_.values);
    return step != nullptr && TakesInPlace() && follower.TakesInPlace() && run_->RootStep().RunsWith(*step);
}

bool FormulaBlockPlan::LineRun::TakesInPlace() const {
    return direct_ != nullptr && extraSeries_ == nullptr && first_ == 0 && last_ == run_->Count();
}

void FormulaBlockPlan::LineRun::ComputeBlockWith(LineRun& follower, int first, int count) {
    run_->ComputeBlockWith(*follower.run_, first, count, direct_ + first, follower.direct_ + first);
}

void FormulaBlockPlan::LineRun::ComputeBlock(int first, int count) {
    // Blocks that the line takes whole are computed in place.
    const bool inPlace = direct_ != nullptr && first >= first_ && first + count <= last_;
    const double* values = run_->ComputeBlock(first, count, inPlace ? direct_ + first : nullptr);
    if (extraSeries_ != nullptr) extraSeries_->WriteValues(first, values, count);
    const int low = std::max(first, first_);
    const int high = std::min(first + count, last_);
    if (low < high && !inPlace) line_.values.WriteValues(low, values + (low - first), high - low);
}

bool FormulaBlockPlan::LineRun::ComputeAll() {
    const int n = run_->Count();
    // Blocks keep the outputs of the steps in the cache for their readers.
    // A root that is the only step and writes the whole run into the line
    // has no reader: one block, with no per-block work between the
    // elements.
    const bool single = run_->RootIsOnlyStep() && direct_ != nullptr && first_ == 0 && last_ == n;
    const int block = single ? n : BlockLength();
    FormulaBlockScratch scratch(run_->Room(block, single));
    run_->Place(scratch.Data(), block, single);
    for (int first = 0; first < n; first += block) ComputeBlock(first, std::min(block, n - first));
    return Finish();
}

bool FormulaBlockPlan::LineRun::Finish() {
    if (!run_->Started()) {
        Abandon();
        return false;
    }
    const std::optional<int> validFrom = run_->RootValidFrom();
    if (validFrom && first_ == 0 && last_ == run_->Count()) line_.values.NoteValid(*validFrom, run_->Count());
    return true;
}

void FormulaBlockPlan::LineRun::Abandon() {
    if (wholeLine_) line_.FreeValues();
}
