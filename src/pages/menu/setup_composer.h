// What the features and the rows reach of the pages that are assembled on top of them: the Advanced Mode's
// navigation, ZY Mode, the function keys and the actions of the Exit form. Those pages lie above their callers, so the
// setup entry, which assembles the front end, implements this and hands it to each run in its SetupSession.
#pragma once

#include <cstdint>

#include "pages/menu/page_display.h"

struct ControlRow;
struct QuestionRecord;

class SetupComposer {
 public:
  // The Advanced Mode page and the forms on it.
  virtual bool IsAdvancedPageShown() const = 0;
  virtual void ShowAdvancedPageById(uint16_t pageIndex) const = 0;
  virtual void RefreshCurrentPage() const = 0;
  virtual void SyncShownPageRows() const = 0;
  virtual void FocusTab(uint16_t formId) const = 0;
  virtual bool FocusQuestionRow(const QuestionRecord& question) const = 0;
  virtual void GoToLinkedPage(uint16_t leftPage, uint16_t targetPage) const = 0;
  virtual void OnRowFocus(const ControlRow& row, bool gained) const = 0;

  // ZY Mode.
  virtual void FillZyInfoPanel() const = 0;
  virtual bool OpensOnZyMode() const = 0;
  virtual void SwitchToZyMode() const = 0;
  virtual bool IsZyPageShown() const = 0;

  // The function keys and the actions that save, reload or leave.
  virtual void OnHelpKey() const = 0;
  virtual void OnSaveKey() const = 0;
  virtual void OnDefaultsKey() const = 0;
  virtual void OpenLastModifiedPage() const = 0;
  virtual void RunExitAction(uint16_t code) const = 0;
  virtual void OnSaveExitAction() const = 0;
  virtual void OnDiscardExitAction() const = 0;
  virtual void OnResetNoSaveAction() const = 0;
  virtual void ConfirmSaveAndReset() const = 0;
  virtual void ConfirmLeaveAdvancedMode() const = 0;
  [[nodiscard]] virtual bool SaveAllSettings() const = 0;
  virtual void RefreshPagesAfterAction() const = 0;

 protected:
  ~SetupComposer() = default;
};

// The composer of the running setup; only code that runs inside a run calls it.
inline const SetupComposer& Composer() { return *RunningSetup->composer; }

// Outside a run no page is shown.
inline bool IsAdvancedPageShownNow() { return RunningSetup && Composer().IsAdvancedPageShown(); }
inline bool IsZyPageShownNow() { return RunningSetup && Composer().IsZyPageShown(); }
