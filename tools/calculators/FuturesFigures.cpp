/*
 * Computes one futures trade in a single pass without kept state. The amounts come first, margins
 * and fee are taken from them, and profit, price levels and rate follow, so the order of the
 * statements matters.
 */
#include "tools/calculators/FuturesFigures.h"

#include "tools/calculators/FuturesSettings.h"

namespace {

constexpr std::uint8_t kFeePerLot = 1;

}  // namespace

FuturesFigures ComputeFutures(const FuturesProduct& product, const FuturesTrade& trade) {
    FuturesFigures out;
    const float lots = static_cast<float>(trade.lots);
    const float units = lots * product.unitsPerLot;
    out.openAmount = trade.openPrice * lots * product.unitsPerLot;
    out.closeAmount = trade.closePrice * lots * product.unitsPerLot;
    out.openMargin = product.margin * out.openAmount * 0.01f;
    out.closeMargin = out.closeAmount * product.margin * 0.01f;
    // A per-lot fee is paid at opening and at closing, hence the 2: fee 5 on 3 lots gives 30.
    // Otherwise it is per mille of both amounts: 0.1 on 300000 and 310000 gives 61.
    out.fee = product.feeKind == kFeePerLot ? product.fee * lots * 2.0f
                                            : (out.closeAmount + out.openAmount) * product.fee * 0.001f;
    const bool isLong = trade.direction == 0;
    out.netProfit = isLong ? out.closeAmount - out.openAmount - out.fee : out.openAmount - out.closeAmount - out.fee;
    // The fee per ton moves the break-even; with no tons traded there is
    // nothing to spread.
    const float feePerUnit = units != 0.0f ? out.fee / units : 0.0f;
    out.breakEven = isLong ? trade.openPrice + feePerUnit : trade.openPrice - feePerUnit;
    const float profitStep = trade.minProfit * trade.openPrice * 0.01f;
    const float stopStep = trade.maxLoss * trade.openPrice * 0.01f;
    out.minProfitPrice = isLong ? out.breakEven + profitStep : out.breakEven - profitStep;
    out.maxStopPrice = isLong ? out.breakEven - stopStep : out.breakEven + stopStep;
    // The rate relates the profit to both margins plus the fee; a sum of 0 gives a rate of 0.
    const float committed = out.fee + out.openMargin + out.closeMargin;
    out.profitRate = committed != 0.0f ? out.netProfit / committed * 100.0f : 0.0f;
    return out;
}
