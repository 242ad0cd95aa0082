#pragma once
#include "low/descriptor.hpp"
// Spaced out, as the preprocessor allows.
#  include <unistd.h>
