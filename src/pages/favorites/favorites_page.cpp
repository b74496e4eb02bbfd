#include "pages/favorites/favorites_page.h"

#include <algorithm>

#include "engine/forms/form_sets.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/setup_data.h"
#include "gui/containers/list_container.h"
#include "gui/core/input_manager.h"
#include "gui/widgets/value_field/value_field.h"
#include "pages/favorites/favorite_list.h"
#include "pages/favorites/favorites_layout.h"
#include "pages/favorites/setup_tree.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "pages/menu/page_lookup.h"
#include "pages/menu/setup_composer.h"
#include "pages/rows/list_rows.h"
#include "pages/rows/question_values.h"
#include "pages/run_state.h"
#include "strings/favorites.h"

namespace {

using namespace favorites;

enum : NodeId { ROOT = 1, PAGE_BUTTONS, TREES, LIST, HELP_TEXT, TOGGLE, EXIT, OTHER };

// A top-level form.
struct PageTree {
  const PageRecord* page;
  MenuNode* button;
  MenuNode* panel = nullptr;  // built when it is first shown
  bool expanded = false;

  MenuNode& List() const { return *panel->children.front(); }
};

// What the page's nodes were made from. The rest is asked again at each opening: the favourites, and the names and
// conditions of the tree items.
struct PageSources {
  uint32_t formSets = 0;
  std::string language;
  // The pages that have a button, and its text.
  std::vector<std::pair<const PageRecord*, std::u16string>> buttons;

  bool operator==(const PageSources&) const = default;
};

// The page is built at its first opening and kept until the forms, the language or the pages that have a button
// change.
struct FavoritesPageState {
  std::unique_ptr<MenuNode> root;
  std::vector<PageTree> trees;
  PageTree* visibleTree = nullptr;
  PageSources sources;
};

FavoritesPageState& State() { return RunState<FavoritesPageState>(); }
MenuNode& Node(NodeId id) { return State().root->Get(id); }

bool IsSecondaryClick(const WidgetEvent& event) { return event.Number() == CValueField::SECONDARY_CLICK; }

// The page stays beneath the others, for the next opening.
void OnFavoritesExit() {
  ShowActivePage();
  Composer().SyncShownPageRows();
}

void GoToQuestion(const QuestionRecord& question) {
  OnFavoritesExit();
  Composer().FocusTab(TopLevelFormOf(question.pageIndex));
  Composer().ShowAdvancedPageById(question.pageIndex);
  Composer().FocusQuestionRow(question);
}

// The focus goes to the next favourite, else the previous one, else back to the tree.
void RemoveListNode(MenuNode& node) {
  MenuNode& list = Node(LIST);
  CElement* neighbour = CElement::FindFocusableForward(node.element->GetNextSibling());
  if (!neighbour) neighbour = CElement::FindFocusableBackward(node.element->GetPrevSibling());
  if (neighbour) {
    GetApplication().SetFocusAll(neighbour);
  } else if (!FocusNode(Node(TREES))) {
    FocusNode(Node(EXIT));
  }
  list.RemoveChildNode(node);
  list.Widget()->GetContentElement()->RunLayout();
}

void AddListNode(MenuNode& list, QuestionRecord& question) {
  MenuNode& node = list.Add(WidgetType::ValueField, FAVORITE_BOX, FAVORITE);
  NameQuestion(node, question);
  node.item->onClick = [&node, &question](const WidgetEvent& event) {
    if (IsSecondaryClick(event)) return GoToQuestion(question);
    RemoveFavorite(question);
    RemoveListNode(node);
  };
}

// The list's widgets are made anew at the next refresh.
void FillFavoritesList(const std::vector<QuestionRecord*>& favorites = FavoriteQuestions()) {
  MenuNode& list = Node(LIST);
  list.children.clear();
  for (QuestionRecord* question : favorites) AddListNode(list, *question);
  list.MarkDirty(DIRTY_WIDGETS);
}

bool ListsJust(const std::vector<QuestionRecord*>& favorites) {
  return std::ranges::equal(Node(LIST).children, favorites, {}, [](const auto& row) { return row->item->question; });
}

void OnTreeItemEvent(QuestionRecord& question, const WidgetEvent& event) {
  if (IsSecondaryClick(event)) return RefreshNodeTree(Node(HELP_TEXT).SetText(GetQuestionHelp(question)));
  if (!AddFavorite(question)) return;
  MenuNode& list = Node(LIST);
  AddListNode(list, question);
  RefreshNodeTree(list);
  // The list makes its last row the current one, after which the page would take the focus to be there.
  const WeakElement treePanel = State().root->element->GetActiveChild();
  list.Widget()->OnKey(ACTION_SCROLL_TO_END);
  State().root->element->SetActiveChild(treePanel);
}

void ShowToggle(bool expanded) {
  MenuNode& toggle = Node(TOGGLE);
  const uint16_t text = expanded ? STR_COLLAPSE_ALL : STR_EXPAND_ALL;
  // Its widget is made anew for a change only.
  if (toggle.element && toggle.item->textId == text) return;
  const bool focused = FindFocusedNode(toggle);
  toggle.SetLayout(TOGGLE_BOX,
                   expanded ? TREE_BUTTON<PICTURE_TREE_COLLAPSE_ALL> : TREE_BUTTON<PICTURE_TREE_EXPAND_ALL>);
  toggle.SetText(text).MarkDirty(DIRTY_WIDGETS);
  RefreshNodeTree(toggle);
  if (focused) FocusNode(toggle);
}

void MarkPageButton(const PageTree& tree, bool chosen) {
  CWidget& button = *tree.button->Widget();
  button.AppearanceOf(LOOK_NORMAL).fillColor = chosen ? theme::HOVER : theme::NO_PAINT;
  button.UpdateAppearance();
}

void ShowPageTree(PageTree& tree) {
  FavoritesPageState& state = State();
  if (const PageTree* previous = std::exchange(state.visibleTree, &tree)) {
    previous->panel->SetState(WIDGET_HIDDEN);
    MarkPageButton(*previous, false);
  }
  if (!tree.panel) {
    tree.panel = &Node(TREES).Add(WidgetType::Page, {0, 0, TREE_AREA.width, TREE_AREA.height});
    MenuNode& list = tree.panel->Add(WidgetType::VerticalList, TREE_BOX, TREE_STYLE);
    AddTreeItems(list, TREE_BOX.width, *tree.page, OnTreeItemEvent);
  }
  tree.panel->SetState(WIDGET_NORMAL);
  RefreshNodeTree(Node(TREES));
  MarkPageButton(tree, true);
  ShowToggle(tree.expanded);
  FocusNode(*tree.panel);
}

void OnExpandCollapseAll() {
  PageTree* tree = State().visibleTree;
  if (!tree) return;
  tree->expanded = !tree->expanded;
  tree->List().element->BroadcastNotify(tree->expanded ? NOTIFY_EXPAND_ALL : NOTIFY_COLLAPSE_ALL);
  tree->List().WidgetAs<CListContainer>()->ResetListScroll();
  ShowToggle(tree->expanded);
}

template <ActionCode ACTION>
void SendToTree() {
  if (const PageTree* tree = State().visibleTree) tree->List().Widget()->OnKey(ACTION);
}

void OnDeleteAllFavorites() {
  DeleteAllFavorites();
  FillFavoritesList();
  RefreshNodeTree(*State().root);
}

void OnRecoverDefaultFavorites() {
  RecoverDefaultFavorites();
  FillFavoritesList();
  RefreshNodeTree(*State().root);
}

using enum WidgetType;

// What takes the focus is a child of the root, in the order in which Tab visits it.
// clang-format off
constexpr PageTemplateRow TEMPLATE[] = {
    {ROOT,         NO_NODE, Page,         FULL_SCREEN,        ROOT_STYLE},
    {OTHER,        ROOT,    Text,         {EDGE + PADDING, TITLE_TOP, 560, 40},                  theme::TITLE, STR_TREE_MAP},
    {OTHER,        ROOT,    Text,         {LIST_AREA.x + PADDING, TITLE_TOP, LIST_AREA.width, 40}, theme::TITLE, STR_FAVORITES_TITLE},
    {OTHER,        ROOT,    Image,        PAGES_AREA,         theme::PANEL_GROUND},
    {OTHER,        ROOT,    Image,        TREE_AREA,          theme::PANEL_GROUND},
    {OTHER,        ROOT,    Image,        LIST_AREA,          theme::PANEL_GROUND},
    {OTHER,        ROOT,    Image,        HELP_AREA,          theme::PANEL_GROUND},
    {OTHER,        ROOT,    Image,        Square(HELP_AREA.x + 12, HELP_AREA.y + HELP_AREA.height / 2 - 12, 24), HELP_ICON},
    {HELP_TEXT,    ROOT,    Text,         HELP_TEXT_BOX,      HELP_STYLE, STR_FAVORITES_HELP},

    {PAGE_BUTTONS, ROOT,    VerticalList, Padded(PAGES_AREA), theme::VERTICAL_LIST},
    {TREES,        ROOT,    Page,         TREE_AREA},
    {LIST,         ROOT,    VerticalList, Padded(LIST_AREA),  theme::VERTICAL_LIST},
    {OTHER,        ROOT,    Button,       PAGE_UP_BOX,        TREE_BUTTON<PICTURE_TREE_PAGE_UP>,    0, SendToTree<ACTION_PAGE_UP>},
    {OTHER,        ROOT,    Button,       PAGE_DOWN_BOX,      TREE_BUTTON<PICTURE_TREE_PAGE_DOWN>,  0, SendToTree<ACTION_PAGE_DOWN>},
    {TOGGLE,       ROOT,    Button,       TOGGLE_BOX,         TREE_BUTTON<PICTURE_TREE_EXPAND_ALL>, STR_EXPAND_ALL, OnExpandCollapseAll},
    {OTHER,        ROOT,    Button,       FromRight(3),       BAR_BUTTON, STR_RECOVER_DEFAULT, OnRecoverDefaultFavorites},
    {OTHER,        ROOT,    Button,       FromRight(2),       BAR_BUTTON, STR_DELETE_ALL,      OnDeleteAllFavorites},
    {EXIT,         ROOT,    Button,       FromRight(1),       BAR_BUTTON, STR_EXIT_ESC,        OnFavoritesExit},
};
// clang-format on

bool HasPageButton(const PageRecord& page) {
  return CanShowPage(page) && IsBoardForm(page, page.formId) && page.formId != FORM_FAVORITES &&
         !page.HasFlag(PAGE_FLAG_HIDDEN) && !ParentPageOf(page);
}

PageSources CurrentSources() {
  PageSources sources = {FormSetGeneration(), CurrentLanguage(), {}};
  for (const PageRecord& page : CurrentTables().pages) {
    if (HasPageButton(page)) sources.buttons.emplace_back(&page, GetPageTitle(page));
  }
  return sources;
}

void BuildFavoritesPage(PageSources sources) {
  FavoritesPageState& state = State();
  state = {BuildMenuTree(TEMPLATE), {}, nullptr, std::move(sources)};
  state.root->item->onCancel = OnFavoritesExit;
  for (const auto& [page, title] : state.sources.buttons) {
    MenuNode& button = Node(PAGE_BUTTONS).Add(Button, PAGE_BUTTON_BOX, PAGE_BUTTON);
    button.SetText(title).OnClick([index = state.trees.size()] { ShowPageTree(State().trees[index]); });
    state.trees.push_back({page, &button});
  }
}

bool IsKept() { return State().root && State().root->element; }

// The widget under the pointer when the page was left would keep its hover look, which a new page does not have; the
// next move of the pointer hovers what is then under it.
void ForgetHover() {
  CInputManager& input = GetInputManager();
  CElement* hovered = input.GetHovered();
  if (!hovered || !State().root->element->Contains(hovered)) return;
  input.ResetHover();
  hovered->OnPointerLeave({});
}

// What a visit changed goes back to how a new page starts: no tree shown and each one as new, the page's own help, no
// element remembered for the focus, and every node asked again, as those of a new tree are when it is shown.
void ResetPage() {
  FavoritesPageState& state = State();
  ForgetHover();
  if (PageTree* shown = std::exchange(state.visibleTree, nullptr)) {
    shown->panel->SetState(WIDGET_HIDDEN);
    MarkPageButton(*shown, false);
  }
  // A tree's nodes collapse as they are asked again, before it is next shown, and its first row scrolls into view as
  // it takes the focus.
  for (PageTree& tree : state.trees) tree.expanded = false;
  Node(PAGE_BUTTONS).WidgetAs<CListContainer>()->ResetListScroll();
  state.root->ForEach([](MenuNode& node) {
    if (node.element) node.element->SetActiveChild(nullptr);
  });
  Node(HELP_TEXT).SetText(STR_FAVORITES_HELP);
  MarkNodeTreeDirty(*state.root);
}

}  // namespace

void OnMyFavoriteKey() {
  if (!IsAdvancedPageShownNow()) return;
  PageSources sources = CurrentSources();
  const bool kept = IsKept() && State().sources == sources;
  if (kept) {
    ResetPage();
  } else {
    BuildFavoritesPage(std::move(sources));
  }
  // The favourites may have changed on the tab since the last opening; a list that holds them still shows its start.
  const std::vector<QuestionRecord*> favorites = FavoriteQuestions();
  if (kept && ListsJust(favorites)) {
    Node(LIST).WidgetAs<CListContainer>()->ResetListScroll();
  } else {
    FillFavoritesList(favorites);
  }
  FavoritesPageState& state = State();
  ShowNodePage(state.root.get(), nullptr);
  const auto main = std::ranges::find(state.trees, FindPageByFormId(FORM_MAIN), &PageTree::page);
  if (main != state.trees.end()) {
    ShowPageTree(*main);
  } else {
    ShowToggle(false);
  }
}
