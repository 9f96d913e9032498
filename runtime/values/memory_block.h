// The block a MEMORY variable holds: its address is the variable's storage word, and beside it the variable
// keeps the size recorded for the block, in bytes (0 when unknown). The recorded size lives in the record's
// `width`, a field only texts, labels and FOR counters use otherwise. Every reader and writer of the size
// goes through these two functions.
#pragma once

#include <cstdint>

#include "values/type_codes.h"
#include "values/variable.h"

namespace basalt {

inline std::uint32_t recordedBlockSize(const Variable& v) {
    return v.typeCode == kTypeMemory && v.recordedSize <= 0x7FFFFFFFu ? v.recordedSize : 0;
}

inline void setRecordedBlockSize(Variable& v, std::uint32_t size) {
    v.recordedSize = size > 0x7FFFFFFFu ? 0x7FFFFFFFu : size;
}

}  // namespace basalt
