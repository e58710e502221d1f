#pragma once
// What a bar series tells the figure that shows it; the minute figure,
// base of the K-line figures, takes it.

class SeriesFigure {
public:
    // The figure now has count data points.
    virtual void SetDataCount(int count) = 0;

protected:
    ~SeriesFigure() = default;
};
