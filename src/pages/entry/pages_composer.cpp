/*
 * Implements the SetupComposer interface by forwarding each method to the free function of the
 * same name. Code beneath the pages can call them through the interface without including their
 * headers. GraphicalSetupEntry puts the object's address into the session before a run starts, and
 * the calls go through it from then on. The object holds no data of its own, so one constant
 * instance serves each run.
 */
#include "pages/entry/pages_composer.h"

#include "pages/actions/change_pages.h"
#include "pages/actions/exit_action_table.h"
#include "pages/actions/function_keys.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/advanced/setup_pages.h"
#include "pages/zy/zy_mode.h"

namespace {

// Keep the leading :: in each body: inside the class the plain name finds the method first, which
// would then call itself without end. The override marks make the build fail when a signature here
// no longer matches the interface.
class EntryComposer final : public SetupComposer {
 public:
  bool IsAdvancedPageShown() const override { return ::IsAdvancedPageShown(); }
  void ShowAdvancedPageById(uint16_t pageIndex) const override { ::ShowAdvancedPageById(pageIndex); }
  void RefreshCurrentPage() const override { ::RefreshCurrentPage(); }
  void SyncShownPageRows() const override { ::SyncShownPageRows(); }
  void FocusTab(uint16_t formId) const override { ::FocusTab(formId); }
  bool FocusQuestionRow(const QuestionRecord& question) const override { return ::FocusQuestionRow(question); }
  void GoToLinkedPage(uint16_t leftPage, uint16_t targetPage) const override { ::GoToLinkedPage(leftPage, targetPage); }
  void OnRowFocus(const ControlRow& row, bool gained) const override { ::OnRowFocus(row, gained); }

  void FillZyInfoPanel() const override { ::FillZyInfoPanel(); }
  bool OpensOnZyMode() const override { return ::OpensOnZyMode(); }
  void SwitchToZyMode() const override { ::SwitchToZyMode(); }
  bool IsZyPageShown() const override { return ::IsZyPageShown(); }

  void OnHelpKey() const override { ::OnHelpKey(); }
  void OnSaveKey() const override { ::OnSaveKey(); }
  void OnDefaultsKey() const override { ::OnDefaultsKey(); }
  void OpenLastModifiedPage() const override { ::OpenLastModifiedPage(); }
  void RunExitAction(uint16_t code) const override { ::RunExitAction(code); }
  void OnSaveExitAction() const override { ::OnSaveExitAction(); }
  void OnDiscardExitAction() const override { ::OnDiscardExitAction(); }
  void OnResetNoSaveAction() const override { ::OnResetNoSaveAction(); }
  void ConfirmSaveAndReset() const override { ::ConfirmSaveAndReset(); }
  void ConfirmLeaveAdvancedMode() const override { ::ConfirmLeaveAdvancedMode(); }
  bool SaveAllSettings() const override { return ::SaveAllSettings(); }
  void RefreshPagesAfterAction() const override { ::RefreshPagesAfterAction(); }
};

// Lives as long as the driver's image, so the pointer in a session stays valid for the whole run.
const EntryComposer composer;

}  // namespace

const SetupComposer& PagesComposer() { return composer; }
