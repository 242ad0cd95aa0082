#include "departments/civil/picker.hpp"

namespace realm {

// Placeholders until the pickers are built: nothing can be chosen.
void pickNation(Game& game, std::string_view, int&, char, char) {
  game.commandAborted = true;
  game.reverseFilter = false;
}
void pickRegion(Game& game, std::string_view, int&, char, char) {
  game.commandAborted = true;
  game.reverseFilter = false;
}
bool matchesFilter(char, char, bool) { return false; }
void reportNoCandidates(Game&, char, bool) {}

}  // namespace realm
