#include "play/world_page.hpp"

#include <algorithm>
#include <cmath>

#include "departments/civil/world_status.hpp"
#include "play/html_text.hpp"
#include "text/number_format.hpp"
#include "world/tables.hpp"

namespace realm {

namespace {

std::string html(std::string_view text) { return htmlFromCp437(text); }

std::string number(double value) { return html(formatNumber(value, 0)); }

std::string twoDigitNumber(int value) { return twoDigits(std::to_string(value)); }

// "2026-12-26T02:28" for the machine, "2026-12-26 02:28" for the reader.
std::string madeText(const PageTime& made, char between) {
  return std::to_string(made.date.year) + "-" + twoDigitNumber(made.date.month) + "-" +
         twoDigitNumber(made.date.day) + between + twoDigitNumber(made.time.hour) + ":" +
         twoDigitNumber(made.time.minute);
}

// The chart is a grid of names and bars: the name beside its bar, in a
// column as wide as the longest name up to 40% of the page (a longer name
// wraps inside it); on a narrow screen the name on its own line above. A
// name breaks anywhere rather than widen its column (a name of 25 letters
// has no blank to break at), and so does a figure too long for its line.
constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:0 auto;max-width:46em;padding:0 .5em;color:#222;overflow-wrap:break-word}"
    "h1{font-size:1.6em}h2{font-size:1.2em;margin-top:1.5em}"
    "table{border-collapse:collapse;width:100%}th,td{padding:.2em .4em;border-bottom:1px solid #ccc}"
    "td.n,th.n{text-align:right}td.n{white-space:nowrap}th{text-align:left}td.name{overflow-wrap:anywhere}"
    ".chart{display:grid;grid-template-columns:fit-content(40%) minmax(0,1fr);gap:.3em .6em;align-items:center;"
    "margin:0}"
    ".chart dt{overflow-wrap:anywhere}"
    ".chart dd{display:flex;align-items:center;margin:0;min-width:0}"
    "svg.bar{flex:none;height:1em;margin-right:.3em}rect.worth{fill:#3a6ea5}"
    ".figure{min-width:0;overflow-wrap:anywhere;font-variant-numeric:tabular-nums}"
    ".league .label{display:none}"
    "@media (max-width:36em){.chart{grid-template-columns:minmax(0,1fr);gap:0}"
    ".chart dt{margin-top:.4em}"
    ".league tr.head{display:none}.league tr{display:block;border-bottom:1px solid #ccc;padding:.3em 0}"
    ".league td{display:block;border:0;padding:.1em .4em}.league td.n{text-align:left}"
    ".league .label{display:inline}}";

// The top of the league: its counts, then on a wide screen a table of
// one row per nation; on a narrow one each nation's cells stand one under
// the other, each figure named, so the widest name and figure fit a
// phone's screen.
std::string leagueTable(const league::Standings& standings) {
  std::string text = "<h2>The league</h2>\n<p>" + html(standings.title) + "</p>\n<p class=\"counts\">" +
                     html(league::standingsCountLine(standings)) + "</p>\n<table class=\"league\">\n";
  text += "<tr class=\"head\"><th class=\"n\">No.</th><th>Nation</th><th>Board</th><th class=\"n\">Worth</th></tr>\n";
  for (std::size_t i = 0; i < std::min(league::kTopNations, standings.nations.size()); ++i) {
    const league::Standing& nation = standings.nations[i];
    text += "<tr><td class=\"n\"><span class=\"label\">No. </span>" + std::to_string(i + 1) +
            "</td><td class=\"name\">" + html(nation.name) + "</td><td class=\"name\"><span class=\"label\">on </span>" +
            html(nation.board) + "</td><td class=\"n\"><span class=\"label\">Worth </span>" +
            html(wholeNumberText(nation.worth)) + "</td></tr>\n";
  }
  return text + "</table>\n";
}

// One row per nation: its name, its bar, its worth. The bars share the
// width the longest figure leaves, so each bar's length is its nation's
// worth against the largest (a nation worth nothing or in debt gets none)
// and every figure fits beside its bar.
std::string worthChart(const GameState& state) {
  double most = 0;
  std::size_t longestFigure = 0;
  for (int n = 1; n <= kNations; ++n) {
    most = std::max(most, nationWorth(state, n));
    longestFigure = std::max(longestFigure, formatNumber(nationWorth(state, n), 0).size());
  }
  // A figure's digits are 1ch wide each, its commas and sign narrower; one
  // more for the gap before it.
  const std::string room = std::to_string(longestFigure + 1) + "ch";
  std::string chart = "<dl class=\"chart\">\n";
  for (int n = 1; n <= kNations; ++n) {
    const double worth = nationWorth(state, n);
    chart += "<dt>" + html(state.nation(n).nationName()) + "</dt><dd>";
    if (most > 0 && worth > 0) {
      // Its share of the room in ten-thousandths, a whole number (no
      // decimal point of any locale).
      const long share = std::lround(worth / most * 10000);
      chart += "<svg class=\"bar\" style=\"width:calc((100% - " + room + ") * " + std::to_string(share) +
               " / 10000)\" viewBox=\"0 0 1 1\" preserveAspectRatio=\"none\" aria-hidden=\"true\">"
               "<rect class=\"worth\" width=\"1\" height=\"1\"/></svg>";
    }
    chart += "<span class=\"figure\">" + number(worth) + "</span></dd>\n";
  }
  return chart + "</dl>\n";
}

// A settings file may leave the BBS's name blank.
bool named(const BbsSite& site) { return site.name.find_first_not_of(' ') != std::string::npos; }

std::string heading(const GameState& state, const BbsSite& site, const PageTime& made) {
  std::string text = "<h1>Realmholds</h1>\n";
  if (named(site)) text += "<p class=\"bbs\">A door game of world politics on " + html(site.name) + "</p>\n";
  if (!site.connect.empty()) text += "<p class=\"connect\">" + htmlFromUtf8(site.connect) + "</p>\n";
  text += "<p>World status as of " + html(state.gameDate) + "</p>\n";
  text += "<p class=\"made\">Page made <time datetime=\"" + madeText(made, 'T') + "\">" + madeText(made, ' ') +
          "</time></p>\n";
  return text;
}

}  // namespace

std::string worldPageStart(const GameState& state, const BbsSite& site, const PageTime& made) {
  const WorldRecord& world = state.world;
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                     "<title>Realmholds" + (named(site) ? " on " + html(site.name) : "") + ": the world as of " +
                     html(state.gameDate) +
                     "</title>\n<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
  page += heading(state, site, made);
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
    page += "<tr><td class=\"n\">" + std::to_string(n) + "</td><td class=\"name\">" + html(state.nation(n).nationName()) +
            "</td><td class=\"n\">" + number(countRegions(state, n)) + "</td><td class=\"n\">" +
            number(nationWorth(state, n)) + "</td></tr>\n";
  page += "</table>\n<h2>Economic worth ($)</h2>\n" + worthChart(state);
  return page + "<h2>This month's news</h2>\n";
}

std::string worldPageNewsLine(std::string_view line, bool first) {
  return (first ? "<ul>\n<li>" : "<li>") + html(line) + "</li>\n";
}

std::string worldPageEnd(bool anyNews, const league::Standings* league) {
  std::string page = anyNews ? "</ul>\n" : "<p>No news yet this month.</p>\n";
  if (league) page += leagueTable(*league);
  return page + "</body>\n</html>\n";
}

std::string worldPage(const GameState& state, const std::vector<std::string>& news, const BbsSite& site,
                      const PageTime& made, const league::Standings* league) {
  std::string page = worldPageStart(state, site, made);
  for (std::size_t i = 0; i < news.size(); ++i) page += worldPageNewsLine(news[i], i == 0);
  return page + worldPageEnd(!news.empty(), league);
}

}  // namespace realm
