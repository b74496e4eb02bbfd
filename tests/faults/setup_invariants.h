// What must hold of setup after every event, whatever a user did: a picture on the screen, a focus that is seen where
// it moves to, texts inside their elements and every setting inside its question's range. The random user checks these.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

class SetupInvariants {
 public:
  // Values that are outside their ranges already, before any user touched them, come from the board's own data and are
  // not this run's findings: they are noted here once, at the first power-on.
  void NoteStartingValues();

  // Each finding is one line of text; none when all holds. `pixels` is the frame buffer, row by row; `tabbed` tells
  // that the event was a plain Tab.
  std::vector<std::string> Check(std::span<const uint32_t> pixels, bool tabbed = false);

 private:
  // A question, as it stays the same across restarts of the machine: its variable, offset and prompt.
  using QuestionKey = std::tuple<std::u16string, size_t, uint16_t>;

  void CheckScreen(std::span<const uint32_t> pixels, std::vector<std::string>& findings) const;
  void CheckFocus(bool tabbed, std::vector<std::string>& findings);
  void CheckTexts(std::vector<std::string>& findings) const;
  std::set<QuestionKey> ValuesOutOfRange(std::vector<std::string>* findings);

  std::set<QuestionKey> startingValues_;
  // Only compared, never followed: the elements may be gone.
  const void* lastFocus_ = nullptr;
  std::vector<const void*> earlierFocus_;
  // The cache as the last check saw it; only questions of variables that changed are checked again.
  std::vector<std::vector<uint8_t>> lastCache_;
};
