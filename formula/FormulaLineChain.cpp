/*
 * Computes a run of statements block by block instead of line by line. Calculate collects links
 * through Join, which starts a run for each statement that fits, and Compute then drives all the
 * runs through the same blocks. A link reads lines of earlier links, so the order of links_ is the
 * order of calculation. Each run started ends in Finish or Abandon.
 */
#include "formula/FormulaLineChain.h"

#include <algorithm>
#include <numeric>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/EvalValue.h"
#include "formula/FormulaBlockScratch.h"
#include "formula/FormulaLineResult.h"

std::size_t FormulaLineChain::Calculate(const std::vector<CValue*>& symbols,
                                        const std::vector<FormulaLineResult*>& lines, std::size_t first, int start,
                                        int end) {
    const std::size_t count = std::min(symbols.size(), lines.size());
    if (start != 0 || first + 2 > count) return 0;
    // The second has to read the first before the first is started.
    CExpression* second = symbols[first + 1] != nullptr ? symbols[first + 1]->GetCompiledExpression() : nullptr;
    if (second == nullptr || !second->NamesVariable(second->Root(), symbols[first])) return 0;
    FormulaLineChain chain(start, end);
    for (std::size_t i = first; i < count && chain.Join(symbols[i], lines[i]); ++i) {
    }
    if (chain.links_.size() < 2) {
        for (Link& link : chain.links_) link.run->Abandon();
        return 0;
    }
    chain.Compute();
    return chain.links_.size();
}

bool FormulaLineChain::Join(CValue* symbol, FormulaLineResult* line) {
    auto* computed = dynamic_cast<CExpValue*>(symbol);
    CExpression* statement = computed != nullptr ? computed->GetCompiledExpression() : nullptr;
    FormulaBlockPlan* plan = statement != nullptr ? statement->LinePlan() : nullptr;
    if (plan == nullptr || line == nullptr) return false;
    if (std::any_of(links_.begin(), links_.end(), [line](const Link& link) { return link.line == line; })) {
        return false;
    }
    // An empty line joins only with end_ 0, a filled one only when end_ covers it: a line of 100
    // bars is refused for end_ 60 and also for end_ 0.
    const bool whole = line->IsEmpty() && end_ == 0;
    if (!whole && (line->IsEmpty() || end_ < line->Count() || line->values.HasExtensions())) return false;
    if (!links_.empty() && !ReadsLinksInBlocks(*statement)) return false;
    EvalValue record;
    CExpression::PrepareLineRecord(record, *line, start_, end_);
    std::unique_ptr<FormulaBlockPlan::LineRun> run = plan->StartLine(*statement, record, *line, start_, end_, nullptr);
    if (run == nullptr) return false;
    const int n = run->Count();
    // The blocks are shared, so a run whose bar count differs from its line's or from the first
    // link's is given up before it is recorded.
    if (line->Count() != n || (!links_.empty() && n != links_.front().run->Count())) {
        run->Abandon();
        return false;
    }
    // Later statements read the line as it fills.
    computed->SetLineValues(&line->values, n, start_, end_);
    links_.push_back({computed, line, std::move(run)});
    return true;
}

// Join has checked that the statement has a plan. Reading one earlier line is enough, but no
// earlier line may be needed before the blocks, so a first match does not end the loop.
bool FormulaLineChain::ReadsLinksInBlocks(CExpression& statement) const {
    FormulaBlockPlan* plan = statement.LinePlan();
    bool reads = false;
    for (const Link& link : links_) {
        // A period or weight from a line is evaluated before its blocks.
        if (plan->ReadsBeforeBlocks(statement, link.symbol)) return false;
        reads = reads || statement.NamesVariable(statement.Root(), link.symbol);
    }
    return reads;
}

void FormulaLineChain::Compute() {
    const int n = links_.front().run->Count();
    int block = n;
    // The shortest block length rules: with 1000 bars and lengths of 512 and 256, blocks of 256,
    // 256, 256 and 232 are computed.
    for (const Link& link : links_) block = std::min(block, link.run->BlockLength());
    std::vector<std::size_t> rooms;
    for (const Link& link : links_) rooms.push_back(link.run->Room(block));
    FormulaBlockScratch scratch(std::accumulate(rooms.begin(), rooms.end(), std::size_t{0}));
    double* memory = scratch.Data();
    for (std::size_t k = 0; k < links_.size(); ++k) {
        links_[k].run->Place(memory, block);
        memory += rooms[k];
    }
    // A link computed in one loop with the one before it.
    std::vector<bool> follows(links_.size());
    for (std::size_t k = 1; k < links_.size(); ++k) {
        // Links pair up two at a time: when three in a row could run together, the first takes the
        // second and the third is computed alone.
        follows[k] = !follows[k - 1] && links_[k - 1].run->RunsWith(*links_[k].run);
    }
    for (int first = 0; first < n; first += block) {
        const int count = std::min(block, n - first);
        for (std::size_t k = 0; k < links_.size(); ++k) {
            if (follows[k]) continue;
            for (std::size_t upstream = 0; upstream < k; ++upstream) links_[k].run->Follow(*links_[upstream].run);
            if (k + 1 < links_.size() && follows[k + 1]) {
                links_[k].run->ComputeBlockWith(*links_[k + 1].run, first, count);
            } else {
                links_[k].run->ComputeBlock(first, count);
            }
        }
    }
    // Finish is asked in link order and stops at the first failure. Links before it keep their
    // lines; later ones may have read the failed line, so they are abandoned and, once all runs
    // are released, calculated again in order.
    auto failed = std::find_if(links_.begin(), links_.end(), [](Link& link) { return !link.run->Finish(); });
    if (failed == links_.end()) return;
    for (auto link = failed + 1; link != links_.end(); ++link) link->run->Abandon();
    for (Link& link : links_) link.run.reset();
    for (auto link = failed; link != links_.end(); ++link) link->symbol->CalculateLine(link->line, start_, end_, nullptr);
}
