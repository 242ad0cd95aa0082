#pragma once
#include "high/plan.hpp"
