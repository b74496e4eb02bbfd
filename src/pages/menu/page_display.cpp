/*
 * Puts one page tree at a time in front and moves the timer, the key fallback and the focus to it.
 * The session keeps two pages apart: the active one, to which the user returns, and the shown one,
 * which may be a dialog above it. ShowNodePage changes only the shown page, while ActivateNodePage
 * sets the active page and focus and then shows them. Handlers that run on the way may destroy
 * either tree, so items are held by reference and their node pointers tested again.
 */
#include "pages/menu/page_display.h"

#include "gui/containers/root_control/root_control.h"
#include "gui/core/paint_manager.h"
#include "gui/core/timer_manager.h"
#include "pages/hosted_window/hosted_window.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/tool_tips.h"
#include "pages/run_state.h"

namespace {

constexpr uint32_t PAGE_TIMER_TICKS = 10;
constexpr AttributeRecord BLACK_PAGE[] = {{ATTR_BACKGROUND, kit::BLACK}};

struct DisplayState {
  ~DisplayState() { GetTimerManager().RemoveTimer(pageTimer); }

  MenuNode blankPage{WidgetType::Page, FULL_SCREEN, BLACK_PAGE};
  TimerHandle pageTimer = NO_TIMER;
  // Null once that element is destroyed, which makes MovePageTimer add a new timer.
  WeakElement timedPage;
  WeakElement coveredFocus;  // where the focus was on the active page
};

// One timer serves whichever page is shown.
void MovePageTimer(CElement* page) {
  DisplayState& state = RunState<DisplayState>();
  // The slot of a destroyed element may since have been given to another.
  if (state.timedPage && state.pageTimer != NO_TIMER) {
    GetTimerManager().SetTimerElement(state.pageTimer, page);
  } else {
    state.pageTimer = GetTimerManager().AddElementTimer(page, PAGE_TIMER_TICKS);
  }
  state.timedPage = page;
}

void LeaveShownPage() {
  CApplication& application = GetApplication();
  // Going from one dialog to another leaves the remembered focus alone. It has to be read before
  // the focus items are cleared below.
  if (RunningSetup->shownPage && RunningSetup->shownPage == RunningSetup->activePage) {
    RunState<DisplayState>().coveredFocus = application.GetFocusItem(FOCUS_CURRENT);
  }
  application.CancelPointerCapture();
  application.ClearFocusItemsAll();
  StopGopClient();
}

// Tries the wanted item first, then the focus that the active page had when it was covered, and
// leaves the rest to EnsureFocusAll. The page's own item counts as no wish.
void GiveFocus(MenuNode& page, const MenuItem* focusItem) {
  MenuNode* wanted = FindNodeByItem(focusItem, page);
  if (wanted && wanted != &page && FocusNode(*wanted)) return;
  CApplication& application = GetApplication();
  if (&page == RunningSetup->activePage && !application.GetFocusItem(FOCUS_CURRENT)) {
    application.SetFocusAll(RunState<DisplayState>().coveredFocus);
  }
  application.EnsureFocusAll();
}

}  // namespace

MenuItem* ShowNodePage(MenuNode* node, MenuItem* focusItem) {
  if (!node) return nullptr;
  // Leaving the old page can destroy this node, so from there on the item tells whether it still
  // exists.
  const Ref<MenuItem> item = node->item;
  const Ref<MenuItem> focus = focusItem;
  const bool switching = node != RunningSetup->shownPage || !node->element;
  // An edit box that commits as it loses the focus can have any page shown or rebuilt.
  if (switching) LeaveShownPage();
  HideToolTip();
  if (!item->node) return nullptr;

  CreateNodeTreeWidgets(*node);
  if (!node->element) return nullptr;
  RunningSetup->shownPage = node;
  // After a switch the clean nodes are refreshed too, as their widgets must rejoin the focus
  // order. Showing the same page again does only what is dirty.
  RefreshNodeTree(*node, switching ? CleanNodes::Refresh : CleanNodes::Skip);
  CElement* page = node->Element();
  if (page->GetNextSibling()) page->BringToFront();
  PlaceClientWindowOver(node->hidesClientWindow);
  MovePageTimer(page);
  GetPaintManager().SetKeyFallbackElement(page);
  GiveFocus(*node, focus);
  // Giving the focus may have run a handler that destroyed the page.
  return item->node ? item.get() : nullptr;
}

void ShowActivePage() {
  SetupSession& setup = *RunningSetup;
  ShowNodePage(setup.activePage ? setup.activePage : &BlankPageNode(), setup.activeFocus);
}

void ActivateNodePage(MenuNode& page, MenuItem* focusItem) {
  RunningSetup->activePage = &page;
  RunningSetup->activeFocus = focusItem;
  ShowActivePage();
}

// The view holds its items by reference, so it can outlast the tree. RestoreActiveView then finds
// a null node and returns false.
ActiveView CurrentActiveView() {
  const SetupSession& setup = *RunningSetup;
  return {setup.activePage ? setup.activePage->item : nullptr, setup.activeFocus};
}

// Sets only the session's pointers, and the caller has to show the page. On false the session is
// unchanged. If just the focus item's node is gone, the page is restored without it.
bool RestoreActiveView(const ActiveView& view) {
  if (!view.page || !view.page->node) return false;
  RunningSetup->activePage = view.page->node;
  RunningSetup->activeFocus = view.focus && view.focus->node ? view.focus.get() : nullptr;
  return true;
}

void DismissDialog() {
  if (GetApplication().IsDialogOpen()) {
    GetApplication().EndModalLoop();
  } else {
    ShowActivePage();
  }
}

MenuNode& BlankPageNode() { return RunState<DisplayState>().blankPage; }

// Only marks the trees. Their items are asked again at each page's next refresh.
void RefreshMainPageTrees() {
  // The element of a root carries its node as its id.
  for (const CElement* page : GetRootControl().GetPageLayer()->Children()) {
    if (page->GetId() != 0) MarkNodeTreeDirty(*reinterpret_cast<MenuNode*>(page->GetId()));
  }
}
