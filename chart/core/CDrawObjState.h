#pragma once
// The part of a drawable object that replays its data step by step: it
// is started and stopped, steps, and draws the state reached. Figures
// that replay override what the drawable object answers by default.

#include "platform/base/WinStructs.h"

class CDC;

class CDrawObjState {
public:
    CDrawObjState() = default;
    CDrawObjState(const CDrawObjState&) = delete;
    CDrawObjState& operator=(const CDrawObjState&) = delete;
    virtual ~CDrawObjState() = default;

    virtual BOOL IsActive() const = 0;
    virtual int GetPosition() const = 0;
    virtual int GetFirst() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void OnStep() = 0;
    virtual BOOL GetBarValues(int first, int second) = 0;
    virtual int GetStateValue() = 0;
    virtual void DrawState(CDC* dc, const RECT& clip) = 0;
};
