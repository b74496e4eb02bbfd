#include "pages/system_info/pcie_slot_page.h"

#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"
#include "pages/menu/tool_tips.h"
#include "pages/run_state.h"
#include "pages/system_info/pcie_slots.h"
#include "pages/theme.h"
#include "pictures/pcie.h"
#include "strings/pcie_slots.h"

namespace {

constexpr int SLOT_HEIGHT = 9 * theme::GRID;
constexpr int NAME_WIDTH = 23 * theme::GRID;
constexpr int STATUS_WIDTH = 5 * theme::GRID;
constexpr int PICTURE_WIDTH = 26 * theme::GRID;
constexpr int LINE_HEIGHT = 3 * theme::GRID;

// From the left.
constexpr int NAME_X = 3 * theme::GRID;
constexpr int PICTURE_X = NAME_X + NAME_WIDTH;
constexpr int STATUS_X = PICTURE_X + PICTURE_WIDTH + theme::GRID;
constexpr int CARD_X = STATUS_X + STATUS_WIDTH + theme::GRID;

constexpr kit::Color WARNING_TEXT = 0xFFFFC857;
constexpr auto WARNING_BUTTON = Extend(theme::FLAT_BUTTON, {
                                                               {ATTR_FILL_COLOR_FOCUSED, theme::NO_PAINT},
                                                               {ATTR_FILL_COLOR_HOVER, theme::NO_PAINT},
                                                               {ATTR_FILL_COLOR_HOVER_FOCUSED, theme::NO_PAINT},
                                                           });

struct SlotPageState {
  const PcieSlotReport report = BuildPcieSlotReport();
};

constexpr Box Centred(int x, int width, int height, bool keepsShape = false) {
  return {x, (SLOT_HEIGHT - height) / 2, width, height, keepsShape};
}

void AddPicture(MenuNode& row, const Box& box, uint16_t picture) {
  const AttributeRecord style[] = {{ATTR_IMAGE_ID, picture}};
  row.Add(WidgetType::Image, box, style);
}

// The text is asked for at each refresh, so that it follows the language.
void AddText(MenuNode& row, const Box& box, const SlotInfo& slot, std::function<std::u16string()> text) {
  const kit::Color color = slot.misplaced ? WARNING_TEXT : slot.card ? theme::NORMAL_TEXT : theme::MUTED_TEXT;
  MenuNode& label = row.Add(WidgetType::Text, box, Extend(theme::TEXT, {{ATTR_TEXT_COLOR, color}}));
  label.item->value = [text] { return TypedValue::Text(text()); };
}

std::u16string SlotName(const SlotInfo& slot) {
  constexpr uint8_t SHARED_WIDTH = 8;
  if (slot.width < SHARED_WIDTH) return Format(GetHiiString(STR_PCIE_NARROW_SLOT), slot.width, slot.number);
  return Format(GetHiiString(STR_PCIE_WIDE_SLOT), slot.width, slot.width / 2, slot.number);
}

uint16_t SlotPicture(const SlotInfo& slot) {
  if (slot.card) return slot.misplaced ? PICTURE_PCIE_LONG_MISPLACED : PICTURE_PCIE_LONG_CARD;
  return slot.width == 1 ? PICTURE_PCIE_X1 : slot.width == 4 ? PICTURE_PCIE_X4 : PICTURE_PCIE_LONG_EMPTY;
}

uint16_t CardTextId(const SlotCard& card) {
  switch (card.vendor) {
    case GpuVendor::Amd: return STR_PCIE_AMD_CARD;
    case GpuVendor::Nvidia: return STR_PCIE_NVIDIA_CARD;
    default: return STR_PCIE_OTHER_CARD;
  }
}

void AddStatus(MenuNode& row, const SlotInfo& slot, size_t cardCount) {
  const Box icon = Centred(STATUS_X + theme::GRID, LINE_HEIGHT, LINE_HEIGHT, true);
  AddPicture(row, icon, slot.misplaced ? PICTURE_PCIE_WARNING : PICTURE_PCIE_IN_ORDER);
  if (!slot.misplaced) return;
  MenuNode& button = row.Add(WidgetType::Button, Centred(STATUS_X, STATUS_WIDTH, STATUS_WIDTH, true), WARNING_BUTTON);
  const uint16_t advice = cardCount == 1 ? STR_PCIE_MOVE_ONE_CARD : STR_PCIE_MOVE_CARDS;
  AttachToolTip(button, advice);
  button.item->onFocus = [&button, advice](bool gained) {
    if (!gained || !button.Element()) return HideToolTip();
    ShowToolTip(GetHiiString(advice), *button.Element());
  };
}

void AddCardTexts(MenuNode& row, const SlotInfo& slot, int width) {
  if (!slot.card) {
    return AddText(row, Centred(CARD_X, width, LINE_HEIGHT), slot, [] { return GetHiiString(STR_PCIE_NO_CARD); });
  }
  const SlotCard card = *slot.card;
  AddText(row, {CARD_X, SLOT_HEIGHT / 2 - LINE_HEIGHT, width, LINE_HEIGHT}, slot,
          [card] { return GetHiiString(CardTextId(card)); });
  AddText(row, {CARD_X, SLOT_HEIGHT / 2, width, LINE_HEIGHT}, slot,
          [card] { return Format(GetHiiString(STR_PCIE_LINK_WIDTH), card.width); });
}

std::unique_ptr<MenuNode> BuildSlotRow(const SlotInfo& slot, size_t cardCount, int rowWidth) {
  const Box box = {0, 0, rowWidth, SLOT_HEIGHT};
  auto group = std::make_unique<MenuNode>(WidgetType::Group, box);
  // A group packs its children; a page leaves them where they are put.
  MenuNode& row = group->Add(WidgetType::Page, box);
  row.Add(WidgetType::Image, {NAME_X, 0, rowWidth - 2 * NAME_X, 1}, theme::RULE);
  AddText(row, Centred(NAME_X, NAME_WIDTH, LINE_HEIGHT), slot, [slot] { return SlotName(slot); });
  AddPicture(row, Centred(PICTURE_X, PICTURE_WIDTH, 4 * theme::GRID, true), SlotPicture(slot));
  if (slot.card) AddStatus(row, slot, cardCount);
  if (slot.width > 1) AddCardTexts(row, slot, rowWidth - CARD_X);
  return group;
}

}  // namespace

std::vector<std::unique_ptr<MenuNode>> BuildPcieSlotInfoPage(int rowWidth) {
  const PcieSlotReport& report = RunState<SlotPageState>().report;
  std::vector<std::unique_ptr<MenuNode>> rows;
  for (const SlotInfo& slot : report.slots) rows.push_back(BuildSlotRow(slot, report.cardCount, rowWidth));
  return rows;
}

uint16_t PcieSlotHelpId() { return STR_PCIE_SLOT_ADVICE; }
