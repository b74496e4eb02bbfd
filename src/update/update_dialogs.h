// What the screens of the firmware update share.
#pragma once

#include <span>

#include "gui/core/listeners.h"
#include "pages/dialogs/dialog.h"

// One pass of the modal loop, so that the screen is up to date during a long operation.
void RepaintOnce();

// For a root's onKey. The screen can still be captured.
bool KeepFromFunctionKeys(const WidgetEvent& event);
void IgnoreInput(MenuNode& root);

// Hears Esc while it lives, whether the keys are read by Pressed or by a pass of the modal loop in between.
class EscapeWatch : public CKeyListener {
 public:
  EscapeWatch();
  EscapeWatch(const EscapeWatch&) = delete;
  EscapeWatch& operator=(const EscapeWatch&) = delete;
  ~EscapeWatch();

  bool OnKey(ActionCode action) override;
  // Reads the keyboard first; the other keys go where they would have gone.
  bool Pressed();

 private:
  bool pressed_ = false;
};

// Shows the dialog in the place of the last one and returns at once. Escape runs `onEscape`, which by default returns
// to the page beneath.
void ShowUpdateDialog(Dialog& dialog, MenuNode* focus, void (*onEscape)() = GoBackToPreviousPage);
// The same for a card without buttons, which is drawn before this returns.
void ShowWaitDialog(uint16_t titleId, uint16_t textId);

struct Choice {
  uint16_t textId;
  uint32_t pictureId;
  void (*proceed)();
};

enum class Cancellable { No, Yes };
// A tile for each choice. The first press of a tile selects it; a second, or Next, proceeds. Escape runs `onEscape`.
void ShowChoiceDialog(uint16_t titleId, uint16_t promptId, std::span<const Choice> choices, Cancellable cancellable,
                      void (*onEscape)() = GoBackToPreviousPage);
