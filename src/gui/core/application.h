// The message loop, which drives the whole front end on one thread by polling, the tables of those it calls, and the
// state of the run that the front end's parts share.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "gui/core/listeners.h"
#include "gui/core/weak_element.h"
#include "platform/scope_exit.h"
#include "platform/uefi/key_code_input.h"
#include "platform/uefi/simple_text_input.h"
#include "post/keys/pointer_adapter.h"

class CInputPanel;
class CPageHost;
struct MenuItem;
struct MenuNode;

class CApplication {
 public:
  static constexpr int NO_SLOT = -1;

  CApplication();

  // Runs until Quit.
  void RunMessageLoop();
  void Quit() { quit_ = true; }
  bool IsQuitting() const { return quit_; }
  // A nested loop that leaves out page switches and the engine's work. EndModalLoop ends the innermost one, after the
  // pass in progress.
  void RunModalLoop();
  void EndModalLoop() { modalEnd_ = true; }
  // A dialog's modal loop, which an option list's row ends in place of reporting itself. Gives that row, or nothing
  // when something else ended the loop.
  std::optional<uint16_t> RunDialogLoop();
  // A modal loop of a page that a dialog opened: its lists report their rows again.
  void RunPageLoopInDialog();
  bool IsDialogOpen() const { return dialogOpen_; }
  // Ends the innermost modal loop, with the row as the outcome of the dialog that runs it.
  void EndDialogWithRow(uint16_t row);

  // One pass of the message loop.
  void RunPass();

  // While one lives, a progress display is active. Every modal loop then makes one pass only, which is how long
  // operations repaint between their steps.
  [[nodiscard]] ScopedValue<bool> ShowProgress() { return {progressShowing_, true}; }
  bool IsProgressShowing() const { return progressShowing_; }
  void SetProgressShowing(bool showing) { progressShowing_ = showing; }

  // Cleared while a page slides or a popup is open, so that no periodic refresh disturbs it.
  bool IsLiveRefreshAllowed() const { return liveRefreshAllowed_; }
  void SetLiveRefreshAllowed(bool allowed) { liveRefreshAllowed_ = allowed; }

  // What the framework asks of the pages, once they have handed it in. Null without pages.
  CPageHost* GetPageHost() const { return pageHost_; }
  void SetPageHost(CPageHost* host) { pageHost_ = host; }
  // The on-screen keyboard of the edit boxes. Null until the pages offer one.
  CInputPanel* GetInputPanel() const { return inputPanel_; }
  void SetInputPanel(CInputPanel* panel) { inputPanel_ = panel; }

  // The next pass of the message loop shows this page.
  void RequestPageSwitch(MenuNode* node, MenuItem* focusItem) { pageSwitch_ = {node, focusItem}; }

  // The next pass fires the event, once.
  void RequestAppEvent(AppEvent event) { requestedEvents_ |= 1u << event; }
  bool IsAppEventRequested(AppEvent event) const { return (requestedEvents_ & 1u << event) != 0; }
  void FireAppEventIfRequested(AppEvent event);
  void FireAppEvent(AppEvent event);

  // Each gives the entry's index, or NO_SLOT when the table is full; the registrant then hears nothing.
  int AddAppEventHandler(CAppEventHandler* handler, AppEvent event, uint32_t parameter = 0);
  int AddTickHandler(CTickHandler* handler, uint32_t periodMs);
  int AddKeyListener(CKeyListener* listener);
  int AddPointerListener(CPointerListener* listener);
  void RemoveTickHandler(CTickHandler* handler);
  void RemoveKeyListener(CKeyListener* listener);
  void RemovePointerListener(CPointerListener* listener);

  // The focus order, in all key listeners. CKeyListener describes each operation.
  void AddFocusItemAll(CElement* element, bool enabled);
  void ReorderFocusItemsAll(std::span<CElement* const> elements);
  void InsertFocusChainAll(CElement* after, std::span<CElement* const> elements);
  void RemoveFocusChainAll(CElement* after, std::span<CElement* const> elements);
  void ClearFocusItemsAll();
  void SetFocusAll(CElement* element);
  void ClearFocusAll(CElement* element);
  void FocusFirstAll();
  void EnsureFocusAll();
  // The answer of the last listener that has one.
  CElement* GetFocusItem(FocusItemKind kind) const;
  // The outer element of the widget that gained the focus last. A container that passes NOTIFY_FOCUS_GAINED on makes
  // this its active child and puts its own outer element here.
  CElement* GetCurrentFocusElement() const { return currentFocusElement_; }
  void SetCurrentFocusElement(CElement* element) { currentFocusElement_ = element; }

  // The last key read. A turn of the wheel reads as Up or Down.
  const KeyCodeData& GetCurrentKey() const { return currentKey_; }
  bool HasKeyCodeInput() const { return keyCodeInput_ != nullptr; }

  // Without an adapter there is no pointer.
  void SetPointerAdapter(std::unique_ptr<PointerAdapter> adapter);
  PointerAdapter* GetPointerAdapter() const { return pointerAdapter_.get(); }
  int GetPointerX() const { return pointerX_; }
  int GetPointerY() const { return pointerY_; }
  bool IsLeftButtonHeld() const { return leftHeld_; }
  void ClearLeftButtonHeld() { leftHeld_ = false; }
  void ResetPointerHoverAll();
  // Releases whatever is pressed, without a click, and ends all drags.
  void CancelPointerCapture();

  // Steps of a pass. Only the first of the keys that are waiting is used, so a held key builds up no backlog.
  void PollKeyboard();
  void PollPointer();
  void RunTicks();
  void DispatchKey(const KeyCodeData& key);
  void DispatchPointer(const PointerState& state);

 private:
  struct TickEntry {
    CTickHandler* handler = nullptr;
    uint32_t periodMs = 0;
    uint64_t lastMs = 0;
  };
  struct EventEntry {
    CAppEventHandler* handler = nullptr;
    AppEvent event = APP_EVENT_RENDER;
    uint32_t parameter = 0;
  };
  struct PageSwitch {
    MenuNode* node;
    MenuItem* focusItem;
  };

  void PaintAndPoll();
  void OpenKeyboard();
  std::optional<KeyCodeData> ReadKey();
  void DispatchWheel(uint16_t scanCode);
  void DispatchButtons(const PointerState& state);
  void TellPointerListeners(void (CPointerListener::*handler)(int, int));

  bool quit_ = false;
  bool modalEnd_ = false;
  bool dialogOpen_ = false;
  std::optional<uint16_t> dialogRow_;
  bool progressShowing_ = false;
  bool liveRefreshAllowed_ = true;
  CPageHost* pageHost_ = nullptr;
  CInputPanel* inputPanel_ = nullptr;
  WeakElement currentFocusElement_;
  uint32_t requestedEvents_ = 0;
  std::optional<PageSwitch> pageSwitch_;

  KeyCodeInputProtocol* keyCodeInput_ = nullptr;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* textInput_ = nullptr;
  KeyCodeData currentKey_ = {};

  std::unique_ptr<PointerAdapter> pointerAdapter_;
  int pointerX_ = 0;
  int pointerY_ = 0;
  bool leftHeld_ = false;
  bool rightHeld_ = false;

  std::array<CKeyListener*, 5> keyListeners_ = {};
  std::array<CPointerListener*, 5> pointerListeners_ = {};
  std::array<TickEntry, 20> tickHandlers_ = {};
  std::array<EventEntry, 10> eventHandlers_ = {};
};

CApplication& GetApplication();
