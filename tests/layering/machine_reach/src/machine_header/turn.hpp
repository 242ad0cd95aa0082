#pragma once
#include <string>
#include <chrono>
