#include "play/message_of_the_day.hpp"

namespace realm {

void showMessageOfTheDay(Console& con) {
  if (!con.showTextFileIfAny(kMessageOfTheDayFile)) return;
  // The loading line that follows starts on a cleared screen, as it does
  // after the title alone.
  con.pauseForKey();
  con.clearScreen();
}

}  // namespace realm
