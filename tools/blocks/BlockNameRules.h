#pragma once
// The names the block dialogs take for a new or renamed block: a name
// becomes a file of the blocks folder and a key of the definition files.

#include "comm/BlockEdits.h"
#include "platform/base/CString.h"

inline constexpr int kMaxBlockNameBytes = 32;
inline constexpr char kBlockNameTooLongFormat[] = " 板块名称长度超过最大数: %i 个字符,输入将被自动取消! ";
inline constexpr char kUnsafeBlockNameText[] = "板块名称不能含有\"\\\"、\"/\"、\":\"或\"..\"，输入将被自动取消!";

// Whether the blocks folder holds a block file of the name, without regard
// to case.
bool BlockFileExists(const CString& name);
