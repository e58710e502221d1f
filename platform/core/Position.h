#pragma once
// The framework's opaque walk position over maps and lists: null ends a
// walk.

struct PositionTag;
using POSITION = PositionTag*;
