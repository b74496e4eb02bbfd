// One step of the wizard: the tabs of its two branches, the list of steps, a card with the step's content and a row of
// buttons. Each step is built anew and takes the place of the one before. The page beneath stays the active one.
#pragma once

#include <span>

#include "pages/menu/menu_node.h"

enum class WizardBranch { Overclocking, Raid };

struct WizardChoice {
  uint16_t textId;
  uint16_t pictureId;
  uint8_t value;
  bool available = true;
};

class WizardPage {
 public:
  // Of the room under the card's title, to which all boxes are relative.
  static constexpr int WIDTH = 656;
  static constexpr int HEIGHT = 440;

  WizardPage(WizardBranch branch, std::span<const uint16_t> stepNames, size_t step, uint16_t titleId);

  MenuNode& Add(WidgetType type, Box box, AttributeList style);
  void AddPicture(const Box& box, uint16_t pictureId);
  // A question and its answers, of which the one with the value `chosen` is marked.
  void AddChoices(uint16_t questionId, std::span<const WizardChoice> choices, uint8_t chosen,
                  const std::function<void(uint8_t)>& onChoice);
  // In the row of buttons, where "Cancel" always is. The one that goes on is at the right end.
  MenuNode& AddBackButton(std::function<void()> onClick);
  MenuNode& AddForwardButton(uint16_t textId, std::function<void()> onClick);

  // Unless told otherwise, the focus goes to the chosen answer, the first answer or the first button that works.
  void Show(MenuNode* focus = nullptr);

 private:
  void AddSteps(std::span<const uint16_t> stepNames, size_t current);

  std::unique_ptr<MenuNode> root_;
  std::vector<MenuNode*> focusCandidates_;
};

// Returns to the active page.
void CloseWizard();
// Ends setup and has the machine reset.
void QuitWizardWithReset();
