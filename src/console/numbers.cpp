#include "console/numbers.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "world/arithmetic.hpp"

namespace realm {

namespace {

std::string label(const std::string& name, int number) {
  return padLeft(name + "(" + formatNumber(number, 2) + ")", 29);
}

// The number of digits from text[i] on; i moves past them.
std::size_t skipDigits(const std::string& text, std::size_t& i) {
  std::size_t from = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  return i - from;
}

// A decimal number: optional sign, digits, optional fraction (a point and
// digits) and exponent, nothing else.
bool parseDecimal(const std::string& text, double& value) {
  std::size_t i = 0, n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  // Mended: the digits before the point were optional, so ".5" passed as a
  // number; now it is asked again like any other answer that is no number.
  if (skipDigits(text, i) == 0) return false;
  if (i < n && text[i] == '.') {
    ++i;
    if (skipDigits(text, i) == 0) return false;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (skipDigits(text, i) == 0) return false;
  }
  if (i != n) return false;
  value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value);
}

}  // namespace

std::string nationLabel(const GameState& state, int n) { return label(state.nation(n).nationName(), n); }

std::string regionLabel(const GameState& state, int r) { return label(state.region(r).regionName(), r); }

std::string estimateNumber(Game& game, double value, int width) {
  int spread = clampToInt(nearest(100 - game.player().intelligenceAccuracy()));
  double sign = game.random.real() < 0.5 ? 1 : -1;
  int k = game.random.below(spread);
  return formatNumber(wholePart(value + sign * value * k / 100), width);
}

std::string todayText(Clock& clock) {
  CalendarDate date = clock.today();
  return twoDigits(std::to_string(date.year)) + "/" + twoDigits(std::to_string(date.month)) + "/" +
         twoDigits(std::to_string(date.day));
}

void askNumber(Game& game, double& result, double low, double high) {
  low = wholePart(low);
  high = wholePart(high);
  double old = result;
  if (low == high) {
    game.console.printLine(formatNumber(low, 0));
    result = low;
    return;
  }
  for (;;) {
    std::string answer = game.console.readTextLine(20);
    if (answer.empty()) answer = "0";
    if (answer[0] == 'Q' || answer[0] == 'q') {
      result = old;
      game.commandAborted = true;
      return;
    }
    double value = 0;
    bool valid = parseDecimal(answer, value);
    // Adding 0.0 turns the -0 of an answer like -0.5 into 0.
    if (valid) value = wholePart(value) + 0.0;
    if (valid && value >= low && value <= high) {
      result = value;
      return;
    }
    game.console.question("Numbers from " + formatNumber(low, 0) + " to " + formatNumber(high, 0) +
                          " only (Q aborts):  ");
  }
}

}  // namespace realm
