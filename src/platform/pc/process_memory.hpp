#pragma once

// How the program's freed memory is kept, set once at its start.

namespace realm {

// Blocks up to 8 MiB come from the heap, and up to 8 MiB freed at its top
// stay with the process: a long delivery or toss frees and makes the same
// few megabytes (a save's held records and its journal) at every save,
// and handing them back to the kernel each time cost more than the work.
void keepFreedMemory();

}  // namespace realm
