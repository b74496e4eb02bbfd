#include "pages/favorites/setup_tree.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "pages/change_log/changed_settings.h"
#include "pages/menu/page_lookup.h"
#include "pages/rows/list_rows.h"
#include "pages/theme.h"
#include "pictures/tree.h"
#include "post/text/color_escape.h"

namespace {

// Forms may lead to each other in long chains, and to one form by many ways. These bound the stack and the memory.
constexpr size_t MAX_TREE_DEPTH = 8;
constexpr size_t MAX_TREE_ITEMS = 4096;

constexpr AttributeRecord QUESTION_ITEM[] = {
    {ATTR_AUTO_HEIGHT, true},
    {ATTR_FOCUSABLE, true},
    {ATTR_FONT_SIZE, theme::FONT_BODY},
    {ATTR_LAYOUT_GAP_Y, theme::GRID},
    {ATTR_TREE_ACTION_IMAGE_ID, PICTURE_TREE_ACTION},
    {ATTR_TREE_ACTION_IMAGE_ID_HOVER, PICTURE_TREE_ACTION_HOVER},
};
constexpr auto SUB_PAGE_ITEM = Extend(QUESTION_ITEM, {{ATTR_EXPANDABLE, true},
                                                      {ATTR_TREE_COLLAPSED_IMAGE_ID, PICTURE_TREE_COLLAPSED},
                                                      {ATTR_TREE_EXPANDED_IMAGE_ID, PICTURE_TREE_EXPANDED}});

bool IsHiddenForGood(const QuestionRecord& question) {
  const ConditionOutcome outcome = JudgeControlCondition(question);
  return outcome.state == COND_SUPPRESS && outcome.constantTrueSeen;
}

bool HasTreeItem(const QuestionRecord& question) {
  const ControlType type = question.controlType;
  if (type == CONTROL_TYPE_SUBTITLE || type == CONTROL_TYPE_PROMPT || type == CONTROL_TYPE_TEXT) return false;
  return GetQuestionPromptId(question.opcode) != 0 && !IsListQuestion(question) && !IsHiddenForGood(question);
}

class TreeBuilder {
 public:
  TreeBuilder(int width, TreeItemHandler onEvent) : width_(width), onEvent_(onEvent) {}

  void AddItems(MenuNode& parent, const PageRecord& page) {
    path_.push_back(&page);
    for (size_t i = 0; QuestionRecord* question = GetPageQuestion(page.pageIndex, i); ++i) {
      if (HasTreeItem(*question) && itemCount_++ < MAX_TREE_ITEMS) AddItem(parent, *question);
    }
    path_.pop_back();
  }

 private:
  const PageRecord* SubPageOf(const QuestionRecord& question) const {
    if (question.controlType != CONTROL_TYPE_SUBMENU || path_.size() >= MAX_TREE_DEPTH) return nullptr;
    const PageRecord* target = FindPageById(question.targetPageIndex);
    if (!target || target->formId == 0 || IsBoardForm(*target, FORM_NEVER_SHOWN)) return nullptr;
    return std::ranges::find(path_, target) == path_.end() ? target : nullptr;
  }

  void AddItem(MenuNode& parent, QuestionRecord& question) {
    MenuNode& node = parent.Add(WidgetType::TreeNode);
    NameQuestion(node, question);
    node.item->onClick = [&question, onEvent = onEvent_](const WidgetEvent& event) { onEvent(question, event); };
    if (const PageRecord* subPage = SubPageOf(question)) AddItems(node, *subPage);
    node.SetLayout({0, 0, width_}, node.children.empty() ? AttributeList(QUESTION_ITEM) : SUB_PAGE_ITEM);
  }

  const int width_;
  const TreeItemHandler onEvent_;
  std::vector<const PageRecord*> path_;
  size_t itemCount_ = 0;
};

}  // namespace

void AddTreeItems(MenuNode& list, int width, const PageRecord& page, TreeItemHandler onEvent) {
  TreeBuilder(width, onEvent).AddItems(list, page);
}

void NameQuestion(MenuNode& node, QuestionRecord& question) {
  node.item->question = &question;
  node.item->value = [&question] { return TypedValue::Text(StripColorEscapes(SettingPromptText(question))); };
  // A locked question cannot be changed, but it can be collected.
  node.item->condition = [&question] {
    const ConditionState condition = EvaluateControlCondition(question);
    if (condition == COND_SUPPRESS) return WIDGET_HIDDEN;
    return condition == COND_GRAYOUT ? WIDGET_GREYED : WIDGET_NORMAL;
  };
}
