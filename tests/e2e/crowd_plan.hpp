#pragma once
// The seeded plan of a crowd's caller, one action at a time: a command
// (a tax rate, a stockpile, a message) and the way back to its menu, one
// in five cut at a drawn moment; the quit once the count is done. Each
// command's record says how it ended, so the checks know what to find.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "crowd_caller.hpp"
#include "crowd_start.hpp"
#include "shared_game.hpp"

namespace realm::e2e {

class CrowdPlan {
 public:
  CrowdPlan(const std::vector<CrowdCaller>& crowd, const CrowdStart& start) : crowd_(crowd), start_(start) {}

  void planNextAction(CrowdCaller& caller) const {
    caller.steps.clear();
    caller.next = 0;
    if (caller.commandsLeft <= 0) {
      caller.steps.push_back({.expect = kMainPrompt, .keys = [] { return "Q"; }, .beginsCommand = true});
      caller.steps.push_back({.expect = "sure? ", .keys = [] { return "Y"; }, .ends = true});
      return;
    }
    --caller.commandsLeft;
    // One action in five, drawn, is cut: killed or hung up, at one of the
    // four moments.
    Cut cut = Cut::none;
    Moment moment = Moment::between;
    if (caller.random() % 5 == 0) {
      const unsigned which = caller.random() % 8;
      cut = which % 2 == 0 ? Cut::kill : Cut::hangUp;
      moment = static_cast<Moment>(which / 2);
    }
    switch (caller.random() % 3) {
      case 0: planTax(caller, cut, moment); break;
      case 1: planStock(caller, cut, moment); break;
      default: planNote(caller, cut, moment); break;
    }
  }

 private:
  // The department's key at the main menu, the command's at its menu.
  static void openCommand(std::vector<Step>& steps, char department, const char* departmentPrompt, char command) {
    steps.push_back({.expect = kMainPrompt, .keys = [department] { return std::string(1, department); },
                     .beginsCommand = true});
    steps.push_back({.expect = departmentPrompt, .keys = [command] { return std::string(1, command); },
                     .beginsCommand = true});
  }

  // The command's last answer and, unless the run is cut just after it,
  // the department's menu again (the command confirmed) and its quit.
  static void closeCommand(std::vector<Step>& steps, const std::string& prompt, const std::string& keys,
                           const char* departmentPrompt, Cut cut, Moment moment, std::function<void()> confirm) {
    steps.push_back({.expect = prompt,
                     .keys = [keys] { return keys; },
                     .cut = moment == Moment::inFlight ? cut : Cut::none,
                     .moment = moment});
    if (cut != Cut::none && moment == Moment::inFlight) return;
    steps.push_back({.expect = departmentPrompt,
                     .keys = [] { return "Q"; },
                     .beginsCommand = true,
                     .cut = cut,
                     .moment = moment,
                     .reached = std::move(confirm)});
  }

  // The command's last answer: typed but never sent when the run is cut
  // inside the command, so nothing of it is committed; else sent, and the
  // command closed.
  static void answerLast(std::vector<Step>& steps, const std::string& prompt, const std::string& answer,
                         const char* departmentPrompt, Cut cut, Moment moment, Done& done,
                         std::function<void()> confirm) {
    if (cut != Cut::none && moment == Moment::inside) {
      done = Done::cutInside;
      steps.push_back({.expect = prompt, .keys = [answer] { return answer; }, .cut = cut, .moment = moment});
      return;
    }
    closeCommand(steps, prompt, answer + "\r", departmentPrompt, cut, moment, std::move(confirm));
  }

  void planTax(CrowdCaller& caller, Cut cut, Moment moment) const {
    const double rate = static_cast<double>(1 + caller.random() % 99);
    const std::size_t record = caller.taxes.size();
    caller.taxes.push_back({rate, Done::maybe});
    openCommand(caller.steps, 'S', kDomesticPrompt, 'T');
    const std::string answer = std::to_string(static_cast<int>(rate));
    answerLast(caller.steps, "Enter new rate:  ", answer, kDomesticPrompt, cut, moment, caller.taxes[record].done,
               [&caller, record] { caller.taxes[record].done = Done::confirmed; });
  }

  void planStock(CrowdCaller& caller, Cut cut, Moment moment) const {
    const int k = 1 + static_cast<int>(caller.random() % kCommodities);
    const double total = start_.total[static_cast<std::size_t>(caller.nation)][static_cast<std::size_t>(k)];
    const double most = std::floor(std::max(0.0, total));
    const double domestic = most <= 0 ? 0 : static_cast<double>(caller.random() % (static_cast<unsigned>(most) + 1));
    const std::size_t record = caller.stocks.size();
    caller.stocks.push_back({k, domestic, Done::maybe});
    std::vector<Step>& steps = caller.steps;
    openCommand(steps, 'E', kEconomyPrompt, 'O');
    const std::string key(1, kCommodityKeys[k - 1]);
    steps.push_back({.expect = kCommodityPrompt, .keys = [key] { return key; }});
    const std::string answer = std::to_string(static_cast<long long>(domestic));
    const std::string question = "Place how many in domestic stockpile? ";
    if (cut != Cut::none && moment == Moment::inside) {
      caller.stocks[record].done = Done::cutInside;
      // Half of these after the answer was taken, at the next commodity's
      // question: the command has not ended, so nothing of it is committed.
      if (caller.random() % 2 == 0) {
        steps.push_back(
            {.expect = question, .keys = [answer] { return answer.substr(0, 1); }, .cut = cut, .moment = moment});
        return;
      }
      steps.push_back({.expect = question, .keys = [answer] { return answer + "\r"; }});
      steps.push_back({.expect = kCommodityPrompt, .keys = [] { return ""; }, .cut = cut, .moment = moment});
      return;
    }
    steps.push_back({.expect = question, .keys = [answer] { return answer + "\r"; }});
    closeCommand(steps, kCommodityPrompt, "Q", kEconomyPrompt, cut, moment,
                 [&caller, record] { caller.stocks[record].done = Done::confirmed; });
  }

  void planNote(CrowdCaller& caller, Cut cut, Moment moment) const {
    // To another caller mostly, now and then to a nation nobody here rules.
    int recipientCaller = -1;
    int recipientNation = 0;
    if (crowd_.size() > 1 && caller.random() % 4 != 0) {
      do recipientCaller = static_cast<int>(caller.random() % crowd_.size());
      while (recipientCaller == caller.index);
      recipientNation = crowd_[static_cast<std::size_t>(recipientCaller)].nation;
    } else {
      std::vector<int> others;
      for (int n = 1; n <= kNations; ++n)
        if (std::none_of(crowd_.begin(), crowd_.end(), [n](const CrowdCaller& c) { return c.nation == n; }))
          others.push_back(n);
      if (others.empty()) {
        planTax(caller, cut, moment);
        return;
      }
      recipientNation = others[caller.random() % others.size()];
    }
    const std::string text = "note " + std::to_string(caller.index) + "." + std::to_string(++caller.notesSent) + " end";
    const std::size_t record = caller.notes.size();
    caller.notes.push_back({text, recipientNation, recipientCaller, Done::maybe});
    openCommand(caller.steps, 'D', kDiplomacyPrompt, 'S');
    const std::string number = std::to_string(recipientNation);
    caller.steps.push_back({.expect = "Send message to what nation? ", .keys = [number] { return number + "\r"; }});
    answerLast(caller.steps, "RETURN to abort):", text, kDiplomacyPrompt, cut, moment, caller.notes[record].done,
               [&caller, record] { caller.notes[record].done = Done::confirmed; });
  }

  const std::vector<CrowdCaller>& crowd_;
  const CrowdStart& start_;
};

}  // namespace realm::e2e
