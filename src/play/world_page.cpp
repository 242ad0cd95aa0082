#include "play/world_page.hpp"

#include <algorithm>

#include "console/numbers.hpp"
#include "departments/civil/world_status.hpp"
#include "platform/cp437.hpp"
#include "world/tables.hpp"

namespace realm {

namespace {

// Game text (code page 437) as HTML text: UTF-8, markup characters escaped.
std::string html(std::string_view text) {
  std::string out;
  for (char c : cp437HighToUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Control characters have no place in a page.
        out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    }
  }
  return out;
}

std::string number(double value) { return html(formatNumber(value, 0)); }

constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:0 auto;max-width:46em;padding:0 .5em;color:#222}"
    "h1{font-size:1.6em}h2{font-size:1.2em;margin-top:1.5em}"
    "table{border-collapse:collapse;width:100%}th,td{padding:.2em .4em;border-bottom:1px solid #ccc}"
    "td.n,th.n{text-align:right}th{text-align:left}"
    "svg{width:100%;height:auto}rect.worth{fill:#3a6ea5}text{font-size:12px;fill:#222}";

// One bar per nation, its length the nation's worth against the largest
// (a nation worth nothing or in debt gets none).
std::string worthChart(const GameState& state) {
  constexpr int kRow = 18, kLabel = 150, kBar = 330, kWidth = kLabel + kBar + 10;
  double most = 0;
  for (int n = 1; n <= kNations; ++n) most = std::max(most, nationWorth(state, n));
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
                    std::to_string(kRow * kNations) + "\" role=\"img\" aria-label=\"Economic worth of each nation\">\n";
  for (int n = 1; n <= kNations; ++n) {
    const double worth = nationWorth(state, n);
    const int length = most > 0 && worth > 0 ? static_cast<int>(worth / most * kBar + 0.5) : 0;
    const int y = (n - 1) * kRow;
    svg += "<g><title>" + html(state.nation(n).nationName()) + ": $" + number(worth) + "</title>";
    svg += "<text x=\"0\" y=\"" + std::to_string(y + 13) + "\">" + html(state.nation(n).nationName()) + "</text>";
    svg += "<rect class=\"worth\" x=\"" + std::to_string(kLabel) + "\" y=\"" + std::to_string(y + 3) + "\" width=\"" +
           std::to_string(length) + "\" height=\"" + std::to_string(kRow - 6) + "\"/></g>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace

std::string worldPage(const GameState& state, const std::vector<std::string>& news) {
  const WorldRecord& world = state.world;
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                     "<title>Realmholds: the world as of " + html(state.gameDate) + "</title>\n"
                     "<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
  page += "<h1>Realmholds</h1>\n<p>World status as of " + html(state.gameDate) + "</p>\n";
  page += "<table>\n";
  page += "<tr><th scope=\"row\">World population</th><td class=\"n\">" + number(world.worldPopulation()) + "</td></tr>\n";
  page += "<tr><th scope=\"row\">Radiation levels</th><td class=\"n\">" + number(world.radiationLevel()) + "%</td></tr>\n";
  page += "<tr><th scope=\"row\">Fallout cloud cover</th><td class=\"n\">" + number(world.falloutCover()) + "%</td></tr>\n";
  page += "</table>\n<h2>World market report</h2>\n<table>\n";
  page += "<tr><th>Commodity</th><th class=\"n\">Volume</th><th class=\"n\">Development</th></tr>\n";
  for (int k = 1; k <= kCommodities; ++k)
    page += "<tr><td>" + html(kCommodityNames[static_cast<std::size_t>(k)]) + "</td><td class=\"n\">" +
            number(marketVolume(state, k)) + "</td><td class=\"n\">" + number(worldDevelopment(state, k)) + "</td></tr>\n";
  page += "</table>\n<h2>Nations</h2>\n<table>\n";
  page += "<tr><th class=\"n\">No.</th><th>Nation</th><th class=\"n\">Regions</th><th class=\"n\">Economic worth ($)</th></tr>\n";
  for (int n = 1; n <= kNations; ++n)
    page += "<tr><td class=\"n\">" + std::to_string(n) + "</td><td>" + html(state.nation(n).nationName()) +
            "</td><td class=\"n\">" + number(countRegions(state, n)) + "</td><td class=\"n\">" +
            number(nationWorth(state, n)) + "</td></tr>\n";
  page += "</table>\n<h2>Economic worth</h2>\n" + worthChart(state);
  page += "<h2>This month's news</h2>\n";
  if (news.empty()) {
    page += "<p>No news yet this month.</p>\n";
  } else {
    page += "<ul>\n";
    for (const std::string& line : news) page += "<li>" + html(line) + "</li>\n";
    page += "</ul>\n";
  }
  return page + "</body>\n</html>\n";
}

}  // namespace realm
