#include "league/board_settings_text.hpp"

#include <nlohmann/json.hpp>

namespace realm::league {

std::string boardSettingsText(const BoardSettings& settings) {
  // In the order of the reader's example, so a sysop finds each where the
  // manual shows it.
  const nlohmann::ordered_json json{{"league", settings.league},
                                    {"world", settings.world},
                                    {"roster", settings.roster.string()},
                                    {"secretKey", settings.secretKey.string()},
                                    {"inbound", settings.inbound.string()},
                                    {"outbound", settings.outbound.string()},
                                    {"spool", settings.spool.string()},
                                    {"silentDays", settings.silentDays},
                                    {"lettersPerRun", settings.lettersPerRun},
                                    {"lettersPerDay", settings.lettersPerDay}};
  return json.dump(2) + "\n";
}

}  // namespace realm::league
