#include "pages/advanced/setup_pages.h"

#include <algorithm>
#include <deque>

#include "engine/hii/callback_context.h"
#include "engine/hii/hii_strings.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_pages.h"
#include "engine/setup_data/setup_data.h"
#include "gui/containers/page_container/page_container.h"
#include "gui/core/application.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/advanced/advanced_page.h"
#include "pages/advanced/page_content.h"
#include "pages/advanced/page_history.h"
#include "pages/advanced/tab_bar.h"
#include "pages/advanced_layout.h"
#include "pages/menu/node_events.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "pages/menu/page_lookup.h"
#include "pages/menu/setup_composer.h"
#include "pages/rows/control_actions.h"
#include "pages/rows/control_rows.h"
#include "pages/rows/list_rows.h"
#include "pages/rows/live_refresh.h"
#include "pages/run_state.h"
#include "pages/search/search_page.h"
#include "pages/system_info/board_info.h"
#include "pages/system_info/pcie_slot_page.h"
#include "platform/scope_exit.h"

namespace {

// Names a row across rebuilds of its page.
struct RowIdentity {
  const QuestionRecord* source = nullptr;
  uint16_t entryIndex = 0;
};

struct Content {
  const PageRecord* page;
  MenuNode* node;
  RowIdentity focusedRow = {};
  std::optional<std::vector<uint8_t>> rowSources = {};  // what the rows were last built from, for changing rows
};

struct AdvancedState final : FormPages {
  ~AdvancedState() { Links.formPages = nullptr; }

  EFI_STATUS HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) override;
  void RemovePageTab(const PageRecord& page) override;
  void RebindPageNodes() override { SyncShownPageRows(); }
  void BuildPageContent(uint16_t firstPage, uint16_t endPage) override;
  void ShowAdvancedPageById(uint16_t pageIndex) override { ::ShowAdvancedPageById(pageIndex); }

  std::unique_ptr<MenuNode> root;
  std::vector<Tab> tabs;
  std::deque<Content> contents;
  Content* activeContent = nullptr;
  Content* previousContent = nullptr;
  const PageRecord* currentTab = nullptr;
  const PageRecord* tabBeforeSelection = nullptr;  // the current tab before the last one was selected
  PageHistory history;
  FavoritesDepth favoritesDepth;
  bool slidesHeld = false;
  bool refocusingTab = false;  // the tab takes the focus without being chosen again
};

AdvancedState& State() { return RunState<AdvancedState>(); }

Content* FindContent(uint16_t pageIndex) {
  auto& contents = State().contents;
  const auto found =
      std::ranges::find(contents, pageIndex, [](const Content& content) { return content.page->pageIndex; });
  return found == contents.end() ? nullptr : &*found;
}

Tab* FindTab(const PageRecord* topLevelPage) {
  auto& tabs = State().tabs;
  const auto found = std::ranges::find(tabs, topLevelPage, &Tab::page);
  return found == tabs.end() ? nullptr : &*found;
}

void GoBack();

void ClearRows(Content& content) {
  MenuNode& list = FindListNode(*content.node);
  DestroyNodeWidgets(list);
  list.children.clear();
}

void FillContent(Content& content) {
  const PageRecord& page = *content.page;
  ClearRows(content);
  MenuNode& list = FindListNode(*content.node);
  if (ParentPageOf(page))
    BuildPageHeader(
        list, [&page] { return BuildPageTitlePath(page, State().favoritesDepth); }, GoBack);
  BuildPageRows(list, page);
}

// Rows that are built stay, unless what they are built from has changed since.
void UpdateRows(Content& content) {
  const bool built = !FindListNode(*content.node).children.empty();
  const bool changing = HasChangingRows(*content.page);
  if (built && !changing) return;
  std::optional<std::vector<uint8_t>> sources = changing ? PageRowSources(*content.page) : std::nullopt;
  if (built && sources && sources == content.rowSources) return;
  FillContent(content);
  content.rowSources = std::move(sources);
}

// Null for a page that cannot be shown.
Content* FindOrBuildContent(uint16_t pageIndex) {
  const PageRecord* page = GetPageByIndex(pageIndex);
  if (!page || !CanShowPage(*page)) return nullptr;
  Content* content = FindContent(pageIndex);
  if (!content) {
    content = &State().contents.emplace_back(Content{page, &AddPageNode(State().root->Get(advanced::PAGE_LIST))});
  }
  UpdateRows(*content);
  return content;
}

void ShowHelp(std::u16string_view text) {
  const bool onSlotPage = CurrentSetupPage() && IsBoardForm(*CurrentSetupPage(), FORM_PCIE_SLOTS);
  MenuNode& help = State().root->Get(advanced::HELP_TEXT);
  help.SetText(text.empty() && onSlotPage ? GetHiiString(PcieSlotHelpId()) : std::u16string(text));
  RefreshNodeTree(help);
}

bool FocusRow(const Content& content, const RowIdentity& wanted) {
  uint16_t entry = 0;
  for (const auto& row : FindListNode(*content.node).children) {
    const QuestionRecord* question = row->item->question;
    if (question && question == wanted.source && entry++ == wanted.entryIndex) return FocusNode(*row);
  }
  return false;
}

void RevealFocus() {
  RunPendingCallbacks();
  if (CElement* focused = GetApplication().GetFocusItem(FOCUS_CURRENT)) {
    GetApplication().SetCurrentFocusElement(focused);
    focused->NotifyAncestor(NOTIFY_REVEAL_CURRENT);
  }
}

// On a sub-page the first question comes after the link back, and its help is what the user wants to see.
bool FocusFirstQuestion(const Content& content) {
  for (const auto& row : FindListNode(*content.node).children) {
    if (row->item->question && FocusNode(*row)) return true;
  }
  return false;
}

// A form with nothing to focus leaves the focus on its tab, where the arrow keys still work.
void FocusContent(Content& content) {
  AdvancedState& state = State();
  if (!IsAdvancedPageShown()) return;
  if (FocusRow(content, content.focusedRow) || FocusFirstQuestion(content) || FocusNode(*content.node)) {
    return RevealFocus();
  }
  if (const Tab* tab = FindTab(state.currentTab)) {
    const ScopedValue quiet(state.refocusingTab, true);
    FocusNode(*tab->button);
    RunningSetup->activeFocus = tab->button->item;
  }
}

CPageContainer* ContainerOf(const Content* content) {
  return content ? content->node->WidgetAs<CPageContainer>() : nullptr;
}

void SettlePageSlides() {
  for (const Content* content : {State().previousContent, State().activeContent}) {
    if (CPageContainer* container = ContainerOf(content)) container->FinishPageSlide();
  }
}

void StartPageSlides() {
  if (CPageContainer* leaving = ContainerOf(State().previousContent)) {
    leaving->SetFadeOut(true);
    leaving->StartPageSlide();
  }
  if (CPageContainer* entering = ContainerOf(State().activeContent)) entering->StartPageSlide();
  // The first step now, so that the next frame shows the entering page at its start and not already home.
  GetApplication().FireAppEventIfRequested(APP_EVENT_ANIMATE);
}

void ShowContent(Content& content) {
  AdvancedState& state = State();
  // An edit box commits as it loses the focus, which must happen while its form is still the current one.
  if (IsAdvancedPageShown() && state.activeContent && FindFocusedNode(*state.activeContent->node)) {
    GetApplication().ClearFocusAll(GetApplication().GetFocusItem(FOCUS_CURRENT));
  }
  SettlePageSlides();
  if (state.activeContent != &content) {
    state.previousContent = std::exchange(state.activeContent, &content);
    if (state.previousContent) state.previousContent->node->SetState(WIDGET_HIDDEN);
  }
  Browsing().currentPage = content.page->pageIndex;
  RunningSetup->activeFocus = content.node->item;
  MarkNodeTreeDirty(content.node->SetState(WIDGET_NORMAL));
  RefreshNodeTree(*state.root);
  for (const MenuNode* layer : {&state.root->Get(advanced::CLICK_SHIELD), content.node}) {
    if (layer->element) layer->element->BringToFront();
  }
  ShowHelp({});
  FocusContent(content);
}

void OnTabSelected(const PageRecord& tabPage) {
  AdvancedState& state = State();
  if (state.refocusingTab) return;
  state.tabBeforeSelection = std::exchange(state.currentTab, &tabPage);
  state.favoritesDepth = IsBoardForm(tabPage, FORM_FAVORITES) ? FavoritesDepth(0) : std::nullopt;
  Content* content = state.favoritesDepth ? nullptr : FindOrBuildContent(FindTab(&tabPage)->shownPage);
  if (!content) content = FindOrBuildContent(tabPage.pageIndex);
  if (!content) return;

  const bool changes = content != state.activeContent;
  ShowContent(*content);
  if (changes && !state.slidesHeld && IsPageSlideEnabled()) StartPageSlides();
}

void ShowPage(uint16_t pageIndex);

// A click on the tab that was already chosen leaves its sub-page for the tab's own page.
void OnTabClicked(const PageRecord& tabPage) {
  AdvancedState& state = State();
  const bool wasCurrent = std::exchange(state.tabBeforeSelection, &tabPage) == &tabPage;
  if (!wasCurrent || state.currentTab != &tabPage || state.favoritesDepth) return;
  if (state.activeContent && state.activeContent->page != &tabPage) ShowPage(tabPage.pageIndex);
}

void ShowPage(uint16_t pageIndex) {
  Content* content = FindOrBuildContent(pageIndex);
  if (!content) return;
  Tab* tab = State().favoritesDepth ? nullptr : FindTab(PathToPage(*content->page).front());
  if (tab) tab->shownPage = pageIndex;
  ShowContent(*content);
}

void GoBack() {
  AdvancedState& state = State();
  const PageRecord& page = *state.activeContent->page;
  const PageRecord* parent = ParentPageOf(page);
  const std::optional<uint16_t> left = state.history.Back(page.pageIndex);
  if (state.favoritesDepth > 0 && --*state.favoritesDepth == 0) return ShowPage(state.currentTab->pageIndex);
  ShowPage(left.value_or(parent ? parent->pageIndex : state.currentTab->pageIndex));
}

void OnEscape() {
  const AdvancedState& state = State();
  const PageRecord& page = *state.activeContent->page;
  if (ParentPageOf(page) || state.favoritesDepth > 0 || !page.IsLive()) return GoBack();
  Composer().ConfirmLeaveAdvancedMode();
}

void OnPageTick() {
  if (!RunningSetup->refreshTickEnabled || !GetApplication().IsLiveRefreshAllowed()) return;
  TickControlRefresh(*State().activeContent->node);
  if (IsAdvancedPageShown()) RefreshNodeTree(*State().activeContent->node);
}

EFI_STATUS AdvancedState::HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  ::HandleBrowserActionRequest(request);
  return EFI_SUCCESS;
}

void AdvancedState::RemovePageTab(const PageRecord& page) {
  Content* content = FindContent(page.pageIndex);
  if (!content) return;
  ClearRows(*content);
  content->focusedRow = {};
}

// Rows are built when their page is shown, so only those that exist need to go.
void AdvancedState::BuildPageContent(uint16_t firstPage, uint16_t endPage) {
  for (Content& content : contents) {
    if (content.page->pageIndex < firstPage || content.page->pageIndex >= endPage) continue;
    ClearRows(content);
    if (&content == activeContent) ShowPage(content.page->pageIndex);
  }
}

}  // namespace

bool InitAdvancedPage() {
  AdvancedState& state = State();
  auto root = BuildAdvancedPageTree();
  state.tabs = BuildTabBar(root->Get(advanced::TAB_BAR), {OnTabSelected, OnTabClicked});
  if (state.tabs.empty()) return false;
  state.root = std::move(root);
  state.root->item->onCancel = OnEscape;
  state.root->item->onRefresh = OnPageTick;

  // This also places other drivers' pages under the form that lists them.
  for (const Tab& tab : state.tabs) FindOrBuildContent(tab.page->pageIndex);
  const Tab* main = FindTab(FindPageByFormId(FORM_MAIN));
  state.currentTab = (main ? *main : state.tabs.front()).page;
  Links.formPages = &state;
  return true;
}

void ShowAdvancedPage() {
  AdvancedState& state = State();
  ActivateNodePage(*state.root);
  FocusTab(state.currentTab->formId);
}

MenuNode* AdvancedPageNode() { return State().root.get(); }

bool IsAdvancedPageShown() { return ShownPage() && ShownPage() == AdvancedPageNode(); }

const PageRecord* CurrentSetupPage() { return State().activeContent ? State().activeContent->page : nullptr; }

void FocusTab(uint16_t formId) {
  const ScopedValue noSlide(State().slidesHeld, true);
  const auto tab = std::ranges::find(State().tabs, formId, [](const Tab& each) { return each.page->formId; });
  if (tab != State().tabs.end()) FocusNode(*tab->button);
}

void ShowAdvancedPageById(uint16_t pageIndex) {
  if (AdvancedPageNode()) ShowPage(pageIndex);
}

void FocusCurrentForm() {
  if (Content* content = State().activeContent) FocusContent(*content);
}

void GoToLinkedPage(uint16_t leftPage, uint16_t targetPage) {
  AdvancedState& state = State();
  const PageRecord* target = GetPageByIndex(targetPage);
  if (!target || !CanShowPage(*target)) return;
  if (targetPage != leftPage) {
    state.history.Push(leftPage, targetPage);
    if (state.favoritesDepth) ++*state.favoritesDepth;
  }
  ShowPage(targetPage);
}

void SyncShownPageRows() {
  const PageRecord* page = CurrentSetupPage();
  if (page && HasChangingRows(*page)) ShowPage(page->pageIndex);
}

bool FocusQuestionRow(const QuestionRecord& question) {
  const bool focused = State().activeContent && FocusRow(*State().activeContent, {&question});
  if (focused) RevealFocus();
  return focused;
}

void RefreshCurrentPage() {
  RefreshSearchResults();
  Content* content = State().activeContent;
  if (!content) return;
  UpdateChildConditions(FindListNode(*content->node));
  // Beneath a dialog the marks wait, as a refresh would let the rows into the dialog's focus order.
  if (!IsAdvancedPageShown()) return;
  RefreshNodeTree(*State().root);
  const CElement* focused = GetApplication().GetFocusItem(FOCUS_CURRENT);
  if (focused && !focused->IsFocusEnabled()) FocusContent(*content);
}

void OnRowFocus(const ControlRow& row, bool gained) {
  // The search page has rows too.
  if (!IsAdvancedPageShown() || !State().activeContent) return;
  if (gained) State().activeContent->focusedRow = {&row.source, row.entryIndex};
  ShowHelp(gained ? row.Help() : u"");
}
