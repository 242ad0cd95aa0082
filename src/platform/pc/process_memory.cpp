/*
 * Raises glibc malloc's mmap and trim thresholds.
 */
#include "platform/pc/process_memory.hpp"

#include <malloc.h>

namespace realm {

void keepFreedMemory() {
  constexpr int kKeptBytes = 8 << 20;
  // Setting this also stops glibc adjusting both thresholds itself.
  mallopt(M_MMAP_THRESHOLD, kKeptBytes);
  mallopt(M_TRIM_THRESHOLD, kKeptBytes);
}

}  // namespace realm
