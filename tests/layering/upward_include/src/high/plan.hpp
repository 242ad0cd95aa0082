#pragma once
#include "low/record.hpp"
