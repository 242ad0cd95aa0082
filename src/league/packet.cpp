/*
 * Writes and reads the two layers of a packet: the body, and the envelope that carries the body's
 * text as one JSON string beside its signature. On the way out bodyText makes the text and
 * envelopeText wraps it with the signature in hex. On the way in parseEnvelope gives the body's
 * text back unparsed, claimOf reads whose it says it is, and parseBody then reads the whole of it,
 * ending in doc.fail with the field's path at the first fault. No signature is made or checked
 * here, so callers do that between the two layers. The functions at the end convert between
 * calendar dates and day numbers.
 */
#include "league/packet.hpp"

#include <charconv>
#include <cstdio>
#include <utility>

#include "league/roster.hpp"
#include "league/wire_text.hpp"

namespace realm::league {

namespace {

// Well above a full body: 20 nations of 6 fields and 300 headlines make 420 values, 300 letters of
// 5 fields make 1500.
constexpr JsonLimits kBodyLimits{.maxBytes = kMaxPacketBytes, .maxDepth = 5, .maxValues = 20000};
constexpr JsonLimits kEnvelopeLimits{.maxBytes = kMaxPacketBytes + 1024, .maxDepth = 2, .maxValues = 10};

// A leaderless nation goes out with an explicit null, because parseNation looks the "ruler" key up
// before it tests for null.
Json nationJson(const ReportNation& nation) {
  return Json{{"number", nation.number},
              {"name", toWireText(nation.name)},
              {"ruler", nation.ruler ? Json(toWireText(*nation.ruler)) : Json(nullptr)},
              {"regions", nation.regions},
              {"worth", nation.worth},
              {"population", nation.population}};
}

// `at` is the nation's path in the document, such as "/report/nations/3", and goes into the error
// of a bad field. The ranges are checked on the wide integer, so the casts to int lose nothing.
ReportNation parseNation(const JsonDocument& doc, const std::string& at) {
  ReportNation nation;
  nation.number = static_cast<int>(integerMember(doc, at, "number", 1, 20));
  nation.name = fromWireText(textMember(doc, at, "name"), kNameWidth);
  const Json& ruler = member(doc, at, "ruler");
  if (!ruler.is_null()) nation.ruler = fromWireText(textMember(doc, at, "ruler"), kNameWidth);
  nation.regions = static_cast<int>(integerMember(doc, at, "regions", 0, 80));
  // Worth may be negative, unlike the other figures. Twenty nations at the bound add up to 2 *
  // 10^16, which long long holds easily.
  nation.worth = integerMember(doc, at, "worth", -1'000'000'000'000'000LL, 1'000'000'000'000'000LL);
  nation.population = integerMember(doc, at, "population", 0, 1'000'000'000'000'000LL);
  return nation;
}

// The reference points into `doc`, which must outlive it. The count is checked before the caller
// reads a single entry.
const Json& listMember(const JsonDocument& doc, const std::string& at, const char* key, std::size_t most) {
  const Json& list = member(doc, at, key);
  if (!list.is_array()) doc.fail(at + "/" + key, "not a list");
  if (list.size() > most) doc.fail(at + "/" + key, "more than " + std::to_string(most) + " entries");
  return list;
}

std::string tagIn(const JsonDocument& doc, const std::string& at, const char* key) {
  std::string tag = textMember(doc, at, key);
  if (!isLeagueTag(tag)) doc.fail(at + "/" + key, "not a tag");
  return tag;
}

}  // namespace

// A body with a report is written as a report even if it holds letters too, since parseBody
// accepts just one of the two. The signature covers these exact bytes, so pass the text on as it
// is and do not build it a second time.
std::string bodyText(const PacketBody& body) {
  Json out{{"league", body.league}, {"world", body.world}, {"sequence", body.sequence}, {"date", body.date}};
  if (body.report) {
    Json nations = Json::array();
    for (const ReportNation& nation : body.report->nations) nations.push_back(nationJson(nation));
    Json headlines = Json::array();
    for (const std::string& line : body.report->headlines) headlines.push_back(toWireText(line));
    out["report"] = Json{{"month", body.report->month}, {"year", body.report->year}, {"nations", nations},
                         {"headlines", headlines}};
  } else {
    Json letters = Json::array();
    for (const Letter& letter : body.letters)
      letters.push_back(Json{{"fromNation", letter.fromNation},
                             {"fromName", toWireText(letter.fromName)},
                             {"toWorld", letter.toWorld},
                             {"toNation", letter.toNation},
                             {"text", toWireText(letter.text)}});
    out["letters"] = letters;
  }
  return out.dump();
}

// parseBody takes these three fields through here as well, so the claim read before the signature
// check and the body read after it follow the same rules.
BodyClaim claimOf(const JsonDocument& doc) {
  if (!doc.value.is_object()) doc.fail("", "not an object");
  BodyClaim claim;
  claim.league = tagIn(doc, "", "league");
  claim.world = tagIn(doc, "", "world");
  claim.sequence = integerMember(doc, "", "sequence", 1, 1'000'000'000'000LL);
  return claim;
}

PacketBody parseBody(std::string_view text, const std::string& name) {
  const JsonDocument doc = parseJsonDocument(text, name, kBodyLimits);
  const BodyClaim claim = claimOf(doc);
  PacketBody body;
  body.league = claim.league;
  body.world = claim.world;
  body.sequence = claim.sequence;
  body.date = textMember(doc, "", "date");
  if (!dayNumber(body.date)) doc.fail("/date", "not a date such as 2026-12-26");
  const bool isReport = doc.value.contains("report");
  // The two are equal when both keys are present as well as when both are missing, so either case
  // is refused.
  if (isReport == doc.value.contains("letters")) doc.fail("", "neither a report nor letters");
  if (isReport) {
    WorldReport report;
    report.month = static_cast<int>(integerMember(doc, "/report", "month", 1, 12));
    report.year = static_cast<int>(integerMember(doc, "/report", "year", 0, 65535));
    const Json& nations = listMember(doc, "/report", "nations", 20);
    // Indexed by the nation's number itself, 1 to 20, which parseNation has already checked; slot
    // 0 stays unused.
    std::array<bool, 21> listed{};
    for (std::size_t i = 0; i < nations.size(); ++i) {
      const std::string at = "/report/nations/" + std::to_string(i);
      ReportNation nation = parseNation(doc, at);
      // Each nation once: the standings would show a world's nation twice.
      if (std::exchange(listed[static_cast<std::size_t>(nation.number)], true))
        doc.fail(at + "/number", "nation " + std::to_string(nation.number) + " is listed twice");
      report.nations.push_back(std::move(nation));
    }
    const Json& headlines = listMember(doc, "/report", "headlines", kMaxHeadlines);
    for (std::size_t i = 0; i < headlines.size(); ++i) {
      if (!headlines[i].is_string()) doc.fail("/report/headlines/" + std::to_string(i), "not a text in quotes");
      report.headlines.push_back(fromWireText(headlines[i].get<std::string>(), kHeadlineWidth));
    }
    // The report is moved in once all its fields have passed; until then body.report stays empty,
    // and parseBody tells a report from letters by the key alone.
    body.report = std::move(report);
  } else {
    const Json& letters = listMember(doc, "", "letters", kMaxLetters);
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const std::string at = "/letters/" + std::to_string(i);
      Letter letter;
      letter.fromNation = static_cast<int>(integerMember(doc, at, "fromNation", 1, 20));
      letter.fromName = fromWireText(textMember(doc, at, "fromName"), kNameWidth);
      letter.toWorld = tagIn(doc, at, "toWorld");
      letter.toNation = static_cast<int>(integerMember(doc, at, "toNation", 1, 20));
      letter.text = fromWireText(textMember(doc, at, "text"), kLetterWidth);
      body.letters.push_back(std::move(letter));
    }
  }
  return body;
}

std::string envelopeText(const Envelope& envelope) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string signature;
  for (std::uint8_t byte : envelope.signature) {
    // High half first, the order parseEnvelope reads: the byte 0xa7 becomes "a7".
    signature += kDigits[byte >> 4];
    signature += kDigits[byte & 15];
  }
  // As a JSON string the body has its quotes escaped, and parsing undoes this to the same bytes,
  // which the signature depends on.
  return Json{{"body", envelope.body}, {"signature", signature}}.dump() + "\n";
}

Envelope parseEnvelope(std::string_view text, const std::string& name) {
  const JsonDocument doc = parseJsonDocument(text, name, kEnvelopeLimits);
  if (!doc.value.is_object()) doc.fail("", "not an object");
  Envelope envelope;
  envelope.body = textMember(doc, "", "body");
  const std::string hex = textMember(doc, "", "signature");
  // A signature is two keys' worth of hex digits.
  std::optional<PublicKey> first = hex.size() == 128 ? parseKeyHex(hex.substr(0, 64)) : std::nullopt;
  // The length is tested before the cut because substr(64) throws on a text shorter than 64.
  std::optional<PublicKey> second = hex.size() == 128 ? parseKeyHex(hex.substr(64)) : std::nullopt;
  if (!first || !second) doc.fail("/signature", "not a signature of 128 hex digits");
  std::copy(first->begin(), first->end(), envelope.signature.begin());
  std::copy(second->begin(), second->end(), envelope.signature.begin() + 32);
  return envelope;
}

// Sequence 42 of world ONE in ATLAS gives "ATLAS_ONE_00000042.rlp". The zeros make a world's files
// sort by name in sequence order up to 99999999; longer numbers are written in full, and 24 bytes
// hold any long long.
std::string packetFileName(const std::string& league, const std::string& world, long long sequence) {
  char number[24];
  std::snprintf(number, sizeof number, "%08lld", sequence);
  return league + "_" + world + "_" + number + ".rlp";
}

// The 5 is the underscore and the four characters of ".rlp", so at least one character must stand
// between them: "ATLAS_.rlp" is refused. The world and the number are not looked at.
bool isPacketFileName(std::string_view name, const std::string& league) {
  return name.size() > league.size() + 5 && name.starts_with(league + "_") && name.ends_with(".rlp");
}

std::optional<long long> dayNumber(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  int year = 0, month = 0, day = 0;
  auto number = [&](std::size_t at, std::size_t width, int& out) {
    // from_chars stops quietly at the first character that is no digit, so the end is compared
    // too: "1a" as a month reads 1 but is refused.
    auto [end, error] = std::from_chars(date.data() + at, date.data() + at + width, out);
    return error == std::errc() && end == date.data() + at + width;
  };
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  // Days from the civil date (proleptic Gregorian calendar).
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = y / 400;
  const int yoe = y - era * 400;
  // The year is counted from March, which puts the leap day last and lets one formula give the
  // days before each month: March 1 is 0, December 1 is 275.
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days, and 719468 shifts the count so that 1970-01-01 is 0. For
  // 2026-12-26: era 5, yoe 26, doy 300, doe 9796, and 730485 + 9796 - 719468 = 20813.
  return static_cast<long long>(era) * 146097 + doe - 719468;
}

// The remainders bound each field's length, so the text fits the buffer for any int.
std::string dateText(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year % 10000, month % 100, day % 100);
  return text;
}

std::string dayText(long long day) {
  // The civil date of a day number (proleptic Gregorian calendar).
  const long long z = day + 719468;
  // Division truncates towards zero, so a negative z is first moved down to make the era round
  // down and doe stay within 0 to 146096.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March as 0. Day 20813 gives doe 9796, yoe 26, doy 300 and mp 9, hence
  // December 26, 2026, undoing dayNumber.
  const long long mp = (5 * doy + 2) / 153;
  const long long dayOfMonth = doy - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return dateText(static_cast<int>(year), static_cast<int>(month), static_cast<int>(dayOfMonth));
}

}  // namespace realm::league
