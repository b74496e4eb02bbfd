/*
 * Runs a clickable keyboard window through callbacks that setup calls, with all of its state in
 * one global. RegisterGop supplies the screen and SetInputMode the kind of keys; Activate then
 * lays them out and picks a place, and SetPointer follows the mouse from there. A press and
 * release on the same key strikes it, which leaves a character for TakeScreenKey, toggles shift or
 * closes the window. Activation needs the screen first, and SetPointer does nothing while the
 * client is inactive.
 */
#include "board/screen_keyboard/screen_keyboard.h"

#include <algorithm>
#include <utility>

#include "board/screen_keyboard/key_layout.h"
#include "platform/firmware.h"

namespace board {
namespace {

// From the top or bottom of the screen. The window's title strip has to fit in above.
constexpr int TOP_CLEARANCE = 40;
constexpr int BOTTOM_CLEARANCE = 8;

struct Keyboard {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = nullptr;
  GopClientInputMode mode = GopClientInputMode::OFF;
  bool shifted = false;
  KeyLayout layout = {};
  int left = 0;
  int top = 0;
  // Both point into layout.keys, so they are valid only until the layout is replaced.
  const ScreenKey* hovered = nullptr;
  const ScreenKey* pressed = nullptr;
  bool buttonDown = false;
  // Room for one character: a second strike before TakeScreenKey overwrites the first.
  std::optional<char16_t> typed = {};
};

Keyboard keyboard;
GopClientProtocol client;

std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> Picture() {
  // With the button held, a key that the pointer has moved onto since the press looks merely
  // hovered, as releasing there strikes nothing. If both are null, no key is marked and the look
  // does not matter.
  return DrawKeys(keyboard.layout, keyboard.hovered,
                  keyboard.hovered == keyboard.pressed ? KeyLook::Pressed : KeyLook::Hovered);
}

// Null takes the window away.
void Show(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels) {
  if (!keyboard.graphics) return;
  keyboard.graphics->Blt(keyboard.graphics, pixels, EfiBltBufferToVideo, 0, 0, keyboard.left, keyboard.top,
                         keyboard.layout.width, keyboard.layout.height, 0);
}

void SetKeys(bool shifted) {
  keyboard.shifted = shifted;
  keyboard.layout = LayOutKeys(keyboard.mode, shifted);
  // The old keys are gone, and pointers to them with them.
  keyboard.hovered = keyboard.pressed = nullptr;
}

// The pointer is on the edit box that has just been clicked.
void MoveClearOfPointer() {
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& screen = *keyboard.graphics->Mode->Info;
  int32_t x = 0, y = 0, buttons = 0;
  if (auto* pointer = LocateProtocol<PointerCursorProtocol>()) pointer->GetPosition(pointer, &x, &y, &buttons);
  // On a screen of 1920 by 1080 the full keyboard, 544 by 132, gets left = 688 and lowTop = 940. A
  // pointer above y = 860 leaves it there; from 860 down it goes to the top, at 40. If the
  // position can't be read, y stays 0, which counts as high up.
  const int lowTop = static_cast<int>(screen.VerticalResolution) - keyboard.layout.height - BOTTOM_CLEARANCE;
  keyboard.left = (static_cast<int>(screen.HorizontalResolution) - keyboard.layout.width) / 2;
  keyboard.top = y < lowTop - 2 * TOP_CLEARANCE ? lowTop : TOP_CLEARANCE;
}

const ScreenKey* KeyAt(int x, int y) {
  // Key areas are relative to the picture, the pointer to the screen. A point in a gap belongs to
  // no key.
  const auto key = std::ranges::find_if(keyboard.layout.keys, [&](const ScreenKey& each) {
    return each.area.Contains(x - keyboard.left, y - keyboard.top);
  });
  return key == keyboard.layout.keys.end() ? nullptr : &*key;
}

void Strike(const ScreenKey& key) {
  if (key.role == ScreenKey::Role::Close) return DismissScreenKeyboard();
  if (key.role == ScreenKey::Role::Type) keyboard.typed = key.character;
  // Shift holds for one key.
  SetKeys(key.role == ScreenKey::Role::Shift && !keyboard.shifted);
}

// Setup calls this on every pass of its loop, which spares the keyboard a timer.
EFI_STATUS EFIAPI SetPointer(GopClientProtocol*, PointerCursorProtocol* pointer) {
  if (!client.active) return EFI_SUCCESS;
  int32_t x = 0, y = 0, buttons = 0;
  PointerButtonState state = PointerButtonState::NONE;
  const bool inside = pointer && !IsError(pointer->GetPosition(pointer, &x, &y, &buttons)) &&
                      !IsError(pointer->GetButtonState(pointer, &state));
  const bool down = state == PointerButtonState::LEFT;
  const ScreenKey* key = inside ? KeyAt(x, y) : nullptr;
  // Redrawing is needed only when the key under the pointer or the button has changed.
  if (key == keyboard.hovered && down == keyboard.buttonDown) return EFI_SUCCESS;

  // A key acts on the release: Enter closes the window, and the page beneath must not find the button held.
  const bool wasDown = std::exchange(keyboard.buttonDown, down);
  if (down && !wasDown) keyboard.pressed = key;
  // The press is forgotten on any release, even one elsewhere. The last test is for a press and
  // release both off the keys, where null equals null.
  if (!down && std::exchange(keyboard.pressed, nullptr) == key && key) Strike(*key);
  // Strike may have rebuilt the layout, which leaves the earlier key pointer dangling, so the key
  // is looked up again.
  keyboard.hovered = inside ? KeyAt(x, y) : nullptr;
  // Strike may also have closed the window; drawing now would bring it back.
  if (client.active) Show(Picture().data());
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Start(GopClientProtocol*) { return keyboard.graphics ? EFI_SUCCESS : EFI_NOT_READY; }

EFI_STATUS EFIAPI Activate(GopClientProtocol*) {
  if (!keyboard.graphics) return EFI_NOT_READY;
  // The keys come first, since the place depends on their size.
  SetKeys(false);
  MoveClearOfPointer();
  keyboard.buttonDown = false;
  client.active = true;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Stop(GopClientProtocol*) {
  DismissScreenKeyboard();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Release(GopClientProtocol*) {
  // This drops the screen too, so Start and Activate answer not ready until RegisterGop gives one
  // again.
  keyboard = {};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetInputMode(GopClientProtocol*, GopClientInputMode mode) {
  // The keys change only at the next SetKeys, on activation or after a strike.
  keyboard.mode = mode;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetSize(GopClientProtocol*, uint32_t* width, uint32_t* height) {
  *width = keyboard.layout.width;
  *height = keyboard.layout.height;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPosition(GopClientProtocol*, uint32_t, uint32_t y, uint32_t x) {
  keyboard.left = static_cast<int>(x);
  keyboard.top = static_cast<int>(y);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPosition(GopClientProtocol*, uint32_t, uint32_t* y, uint32_t* x) {
  *x = keyboard.left;
  *y = keyboard.top;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RegisterGop(GopClientProtocol*, EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, bool given) {
  keyboard.graphics = given ? graphics : nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPicture(GopClientProtocol*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** buffer) {
  // The caller's buffer must hold width times height pixels, as GetSize reports them.
  std::ranges::copy(Picture(), *buffer);
  return EFI_SUCCESS;
}

}  // namespace

void InstallScreenKeyboard() {
  client = {
      .ClientStart = Start,
      .ClientActivate = Activate,
      .ClientStop = Stop,
      .ClientSetInputMode = SetInputMode,
      .ClientGetSize = GetSize,
      .ClientSetPosition = SetPosition,
      .ClientGetPosition = GetPosition,
      .ClientSetPointer = SetPointer,
      .ClientRelease = Release,
      .ClientRegisterGop = RegisterGop,
      .ClientGetPicture = GetPicture,
  };
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &client);
}

std::optional<char16_t> TakeScreenKey() { return std::exchange(keyboard.typed, std::nullopt); }

void DismissScreenKeyboard() {
  // Clearing the flag first-hand here makes a repeated call harmless: the window is taken away
  // once. A typed character stays for TakeScreenKey.
  if (std::exchange(client.active, false)) Show(nullptr);
}

}  // namespace board
