#include "platform/net/detail/FramePayload.h"

namespace plat::detail {

// Not zero-filled: a claimed length costs address space only until the
// bytes really arrive.
FramePayload::FramePayload(std::size_t size) : bytes_(new BYTE[size + 1]), size_(size) { bytes_[size] = 0; }

}  // namespace plat::detail
