#pragma once
// One element of a formula series or a single formula value: a double and
// an optional extension that the value owns. Copies clone the extension.

class FormulaValueExt;

class FormulaValue {
public:
    FormulaValue() = default;
    explicit FormulaValue(double v) : value(v) {}
    FormulaValue(const FormulaValue& other);
    FormulaValue(FormulaValue&& other) noexcept;
    FormulaValue& operator=(const FormulaValue& other);
    FormulaValue& operator=(FormulaValue&& other) noexcept;
    ~FormulaValue() { Release(); }

    FormulaValueExt* Ext() const { return ext_; }
    // Takes ownership of ext, freeing the extension held before.
    void SetExt(FormulaValueExt* ext);
    // Frees the extension.
    void Release();

    // 1 when the value is not equal to x (NaN differs from everything).
    int Differs(double x) const { return value == x ? 0 : 1; }

    // Logic on two doubles; an unordered comparison counts as "not 0.0".
    static int Or(double a, double b) { return !(a == 0.0) || !(b == 0.0) ? 1 : 0; }
    static int And(double a, double b) { return !(a == 0.0) && !(b == 0.0) ? 1 : 0; }

    double value = 0.0;

private:
    FormulaValueExt* ext_ = nullptr;
};
