#include "pages/search/search_page.h"

#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"
#include "gui/containers/page_container/page_container.h"
#include "pages/advanced_layout.h"
#include "pages/dialogs/message_box.h"
#include "pages/menu/node_events.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "pages/menu/setup_composer.h"
#include "pages/rows/control_rows.h"
#include "pages/rows/live_refresh.h"
#include "pages/run_state.h"
#include "pages/search/search.h"
#include "platform/scope_exit.h"
#include "strings/search.h"

namespace {

constexpr size_t MAX_QUERY_LENGTH = 32;

enum : NodeId { ROOT = 1, FIELD, RESULTS, OTHER };

struct SearchState {
  std::unique_ptr<MenuNode> root;
  std::u16string query;
  Ref<MenuItem> returnPage;
  Ref<MenuItem> returnFocus;
  bool submitting = false;  // the field commits for "OK", which then does the searching
};

SearchState& State() { return RunState<SearchState>(); }
MenuNode& Node(NodeId id) { return State().root->Get(id); }
bool IsSearchPageShown() { return ShownPage() && ShownPage() == State().root.get(); }

void ShowSearchResults(const std::vector<QuestionRecord*>& hits) {
  MenuNode& list = Node(RESULTS);
  list.children.clear();
  for (QuestionRecord* question : hits) AppendQuestionRows(list, *question);
  list.MarkDirty(DIRTY_WIDGETS);
  RefreshNodeTree(list);
}

void Search() {
  const std::u16string query = State().query;
  if (!IsAcceptableQuery(query)) {
    RunMessageBox(u"", GetHiiString(STR_QUERY_TOO_SHORT));
    return;
  }
  const std::vector<QuestionRecord*> hits = RunSearch(query);
  ShowSearchResults(hits);
  if (hits.empty()) MessageBoxIdText(STR_SEARCH_NOT_FOUND, Format(GetHiiString(STR_SEARCH_NO_MATCH), query));
}

void OnSearchFieldCommit(const WidgetEvent& event) {
  State().query = event.Value()->AsText();
  // The field goes back to its last value when it is left empty.
  RefreshNodeTree(Node(FIELD).SetText(State().query));
  if (!State().submitting) Search();
}

void OnSearchSubmit() {
  {
    const ScopedValue submitting(State().submitting, true);
    Node(FIELD).Widget()->OnKey(ACTION_ENTER);
  }
  Search();
}

void OnSearchExit() {
  SearchState& state = State();
  // A result's edit box commits as it loses the focus, which must come before the page beneath reads its values.
  FocusNode(Node(FIELD));
  RefreshMainPageTrees();
  if (MenuNode* page = state.returnPage->node) ActivateNodePage(*page, state.returnFocus);
  state = {};
  if (Composer().IsAdvancedPageShown()) Composer().RefreshCurrentPage();
}

void OnPageTick() {
  if (!RunningSetup->refreshTickEnabled || !GetApplication().IsLiveRefreshAllowed()) return;
  TickControlRefresh(Node(RESULTS));
  if (IsSearchPageShown()) RefreshNodeTree(Node(RESULTS));
}

// A column as wide as a form, in the middle of the screen.
constexpr int WIDTH = advanced::FORM_WIDTH;
constexpr int LEFT = (DESIGN_WIDTH - WIDTH) / 2;
constexpr int QUERY_TOP = 72;
constexpr int FIELD_WIDTH = WIDTH - 2 * (theme::BUTTON_WIDTH + theme::GRID);
constexpr int RESULTS_TOP = 192;
constexpr int RESULTS_HEIGHT = DESIGN_HEIGHT - theme::MARGIN - RESULTS_TOP;

constexpr auto ROOT_STYLE = Extend(theme::PAGE_GROUND, {{ATTR_NAVIGATION_MODE, NAVIGATION_WRAP}});

constexpr Box QueryButton(int place) {
  const int x = LEFT + FIELD_WIDTH + theme::GRID + place * (theme::BUTTON_WIDTH + theme::GRID);
  return {x, QUERY_TOP, theme::BUTTON_WIDTH, theme::BUTTON_HEIGHT};
}

using enum WidgetType;

// clang-format off
constexpr PageTemplateRow TEMPLATE[] = {
    {ROOT,    NO_NODE, Page,         FULL_SCREEN,                                          ROOT_STYLE},
    {OTHER,   ROOT,    Text,         {LEFT + 4, 20, WIDTH, 40},                            theme::TITLE,   STR_SEARCH},
    {OTHER,   ROOT,    Text,         {LEFT + 4, QUERY_TOP + 48, WIDTH - 8, 64},            theme::CAPTION, STR_SEARCH_NOTE},
    {OTHER,   ROOT,    Image,        {LEFT, RESULTS_TOP, WIDTH, RESULTS_HEIGHT},           theme::PANEL_GROUND},
    {FIELD,   ROOT,    EditBox,      {LEFT, QUERY_TOP, FIELD_WIDTH, theme::BUTTON_HEIGHT}, theme::EDIT_BOX},
    {OTHER,   ROOT,    Button,       QueryButton(0), theme::PRIMARY_BUTTON,   STR_SEARCH_OK,   OnSearchSubmit},
    {OTHER,   ROOT,    Button,       QueryButton(1), theme::SECONDARY_BUTTON, STR_SEARCH_EXIT, OnSearchExit},
    {RESULTS, ROOT,    VerticalList, {LEFT, RESULTS_TOP + theme::GRID, WIDTH, RESULTS_HEIGHT - 2 * theme::GRID}, theme::VERTICAL_LIST},
};
// clang-format on

std::unique_ptr<MenuNode> BuildSearchPage() {
  auto root = BuildMenuTree(TEMPLATE);
  root->item->onCancel = OnSearchExit;
  root->item->onRefresh = OnPageTick;
  MenuItem& field = *root->Get(FIELD).SetText(u"").item;
  field.data = [] { return SingleData{0, MAX_QUERY_LENGTH}; };
  field.onClick = OnSearchFieldCommit;
  return root;
}

}  // namespace

void OnSearchKey() {
  if (!IsAdvancedPageShownNow() && !IsZyPageShownNow()) return;
  SearchState& state = State();
  const MenuNode* focused = FindFocusedNode(*ShownPage());
  state = {BuildSearchPage(), u"", ShownPage()->item, focused ? focused->item : nullptr};
  ActivateNodePage(*state.root, Node(FIELD).item);
}

void RefreshSearchResults() {
  if (!State().root) return;
  UpdateChildConditions(Node(RESULTS));
  // Beneath a dialog the marks wait, as a refresh would let the rows into the dialog's focus order.
  if (!IsSearchPageShown()) return;
  RefreshNodeTree(Node(RESULTS));
  const CElement* focused = GetApplication().GetFocusItem(FOCUS_CURRENT);
  if (focused && !focused->IsFocusEnabled()) FocusNode(Node(FIELD));
}
