#include "pages/advanced/page_content.h"

#include <algorithm>

#include "engine/forms/form_sets.h"
#include "engine/setup_data/setup_data.h"
#include "pages/advanced_layout.h"
#include "pages/favorites/favorite_list.h"
#include "pages/menu/page_lookup.h"
#include "pages/rows/control_rows.h"
#include "pages/rows/list_rows.h"
#include "pages/system_info/pcie_slot_page.h"
#include "platform/byte_writer.h"

namespace {

using namespace advanced;

bool AppendListSources(ByteWriter& sources, const QuestionRecord& question) {
  if (!IsListQuestion(question)) return true;
  const auto list = ListRowSources(question);
  if (list) sources.Write(list->size()).WriteBytes(*list);
  return list.has_value();
}

// The favourites name questions of any form set, whose records a replaced package leaves behind.
bool AppendFavoriteSources(ByteWriter& sources) {
  sources.Write(FormSetGeneration());
  for (const QuestionRecord* favorite : FavoriteQuestions()) {
    sources.Write(reinterpret_cast<uintptr_t>(favorite));
    if (!AppendListSources(sources, *favorite)) return false;
  }
  return true;
}

}  // namespace

MenuNode& AddPageNode(MenuNode& pageList) {
  MenuNode& page = pageList.Add(WidgetType::Page, {0, 0, FORM_WIDTH, FORM_HEIGHT}, theme::PANEL_GROUND);
  page.Add(WidgetType::VerticalList, {0, theme::GRID, FORM_WIDTH, FORM_HEIGHT - 2 * theme::GRID}, theme::VERTICAL_LIST);
  return page.SetState(WIDGET_HIDDEN);
}

MenuNode& FindListNode(MenuNode& pageNode) { return *pageNode.children.front(); }

void BuildPageHeader(MenuNode& list, std::function<std::u16string()> title, std::function<void()> onBack) {
  MenuNode& header = list.Add(WidgetType::Group, ROW_BOX, LINK_ROW);
  header.Add(WidgetType::Image, {0, 0, ARROW_WIDTH, theme::ROW_HEIGHT, true}, BACK_ARROW).ignoresPointer = true;
  const int width = FULL_PROMPT_WIDTH - ARROW_WIDTH - theme::GRID;
  MenuNode& back = header.Add(WidgetType::Button, {0, 0, width, theme::ROW_HEIGHT}, BACK_LINK);
  back.item->value = [title = std::move(title)] { return TypedValue::Text(title()); };
  back.OnClick(std::move(onBack));
}

void BuildPageRows(MenuNode& list, const PageRecord& page) {
  if (IsBoardForm(page, FORM_FAVORITES)) {
    for (QuestionRecord* favorite : FavoriteQuestions()) AppendQuestionRows(list, *favorite);
    return;
  }
  for (size_t i = 0; QuestionRecord* question = GetPageQuestion(page.pageIndex, i); ++i) {
    AppendQuestionRows(list, *question);
  }
  if (!IsBoardForm(page, FORM_PCIE_SLOTS)) return;
  for (auto& slot : BuildPcieSlotInfoPage(ROW_WIDTH)) list.AppendChildNode(std::move(slot));
}

bool HasChangingRows(const PageRecord& page) {
  return IsBoardForm(page, FORM_PCIE_SLOTS) || IsBoardForm(page, FORM_FAVORITES) ||
         std::ranges::any_of(page.questions, [](const QuestionRecord* question) { return IsListQuestion(*question); });
}

std::optional<std::vector<uint8_t>> PageRowSources(const PageRecord& page) {
  // The slots are read from the hardware.
  if (IsBoardForm(page, FORM_PCIE_SLOTS)) return std::nullopt;
  ByteWriter sources;
  if (IsBoardForm(page, FORM_FAVORITES))
    return AppendFavoriteSources(sources) ? std::optional(sources.Take()) : std::nullopt;
  for (size_t i = 0; const QuestionRecord* question = GetPageQuestion(page.pageIndex, i); ++i) {
    if (!AppendListSources(sources, *question)) return std::nullopt;
  }
  return sources.Take();
}

std::u16string BuildPageTitlePath(const PageRecord& page, FavoritesDepth favoritesDepth) {
  std::vector<const PageRecord*> path = PathToPage(page);
  if (const PageRecord* favorites = favoritesDepth ? FindPageByFormId(FORM_FAVORITES) : nullptr) {
    path.erase(path.begin(), path.end() - std::min(*favoritesDepth, path.size() - 1));
    path.insert(path.begin(), favorites);
  }
  std::u16string title;
  for (const PageRecord* step : path) title += (step == path.front() ? u"" : u"\\") + ListedPageTitle(*step);
  return title;
}
