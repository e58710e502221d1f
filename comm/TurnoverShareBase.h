#pragma once
// What the quote tables divide a volume in shares by for their turnover,
// which they keep in ten-thousandths of a percent: circulating shares (as
// GetCirculatingShares gives them) above 10000 count in ten thousands,
// smaller figures as they are.

inline double TurnoverShareBase(double circulatingShares) {
    return circulatingShares > 10000 ? circulatingShares * 0.0001 : circulatingShares;
}
