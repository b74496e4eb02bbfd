// The attributes that every widget understands.
#include <algorithm>

#include "gui/core/widget.h"

namespace {

// The ids of one property for each look, in the order of Look.
using IdsByLook = std::array<std::optional<AttributeId>, LOOK_COUNT>;
constexpr std::nullopt_t NONE = std::nullopt;

constexpr std::pair<kit::Color Appearance::*, IdsByLook> COLOR_IDS[] = {
    {&Appearance::textColor,
     {ATTR_TEXT_COLOR, ATTR_TEXT_COLOR_FOCUSED, ATTR_TEXT_COLOR_GREYED, ATTR_TEXT_COLOR_HOVER,
      ATTR_TEXT_COLOR_HOVER_FOCUSED}},
    {&Appearance::backgroundColor,
     {ATTR_BACKGROUND, ATTR_BACKGROUND_FOCUSED, ATTR_BACKGROUND_GREYED, ATTR_BACKGROUND_HOVER,
      ATTR_BACKGROUND_HOVER_FOCUSED}},
    {&Appearance::outlineColor,
     {ATTR_OUTLINE_COLOR, ATTR_OUTLINE_COLOR_FOCUSED, ATTR_OUTLINE_COLOR_GREYED, ATTR_OUTLINE_COLOR_HOVER,
      ATTR_OUTLINE_COLOR_HOVER_FOCUSED}},
    {&Appearance::fillColor,
     {ATTR_FILL_COLOR, ATTR_FILL_COLOR_FOCUSED, ATTR_FILL_COLOR_GREYED, ATTR_FILL_COLOR_HOVER,
      ATTR_FILL_COLOR_HOVER_FOCUSED}},
};

constexpr IdsByLook IMAGE_FILE_IDS = {ATTR_IMAGE_FILE, ATTR_IMAGE_FILE_FOCUSED, NONE, ATTR_IMAGE_FILE_HOVER,
                                      ATTR_IMAGE_FILE_HOVER_FOCUSED};
constexpr IdsByLook IMAGE_SET_IDS = {ATTR_IMAGE_SET, ATTR_IMAGE_SET_FOCUSED, NONE, ATTR_IMAGE_SET_HOVER,
                                     ATTR_IMAGE_SET_HOVER_FOCUSED};
constexpr IdsByLook IMAGE_ID_IDS = {ATTR_IMAGE_ID, ATTR_IMAGE_ID_FOCUSED, NONE, ATTR_IMAGE_ID_HOVER,
                                    ATTR_IMAGE_ID_HOVER_FOCUSED};
constexpr IdsByLook ICON_SET_IDS = {ATTR_ICON_SET, ATTR_ICON_SET_FOCUSED, ATTR_ICON_SET_GREYED, ATTR_ICON_SET_HOVER,
                                    ATTR_ICON_SET_HOVER_FOCUSED};
constexpr IdsByLook ICON_ID_IDS = {ATTR_ICON_ID, ATTR_ICON_ID_FOCUSED, ATTR_ICON_ID_GREYED, ATTR_ICON_ID_HOVER,
                                   ATTR_ICON_ID_HOVER_FOCUSED};

std::optional<Look> LookOf(AttributeId id, const IdsByLook& ids) {
  const auto found = std::find(ids.begin(), ids.end(), id);
  return found == ids.end() ? std::nullopt : std::optional(static_cast<Look>(found - ids.begin()));
}

}  // namespace

void CWidget::ApplyAttributes(AttributeList attributes) {
  text_.clear();
  font_.reset();
  for (Appearance& appearance : appearances_) appearance.image.file.reset();

  for (const AttributeRecord& attribute : attributes) {
    if (ApplyElementAttribute(attribute) || ApplyColorAttribute(attribute) || ApplyPictureAttribute(attribute))
      continue;
    StoreAttribute(attribute);
  }
}

bool CWidget::ApplyElementAttribute(const AttributeRecord& attribute) {
  CElement* outer = GetElement();
  CElement* inner = GetInnerElement();
  switch (attribute.id) {
    case ATTR_X: outer->SetX(attribute.Int()); break;
    case ATTR_Y: outer->SetY(attribute.Int()); break;
    case ATTR_WIDTH: outer->SetWidth(attribute.Int()); break;
    case ATTR_HEIGHT: outer->SetHeight(attribute.Int()); break;
    case ATTR_MARGIN_X:
      outer->SetMarginX(attribute.Int());
      inner->SetMarginX(attribute.Int());
      inner->SetX(attribute.Int());
      break;
    case ATTR_MARGIN_Y:
      outer->SetMarginY(attribute.Int());
      inner->SetMarginY(attribute.Int());
      inner->SetY(attribute.Int());
      break;
    case ATTR_ALPHA: outer->SetAlpha(attribute.Byte()); break;
    case ATTR_AUTO_HEIGHT: outer->SetAutoSizeHeight(attribute.Flag()); break;
    case ATTR_AUTO_WIDTH: outer->SetAutoSizeWidth(attribute.Flag()); break;
    case ATTR_AUTO_SIZE: outer->SetAutoSizeBoth(attribute.Flag()); break;
    case ATTR_FOCUSABLE: outer->SetFocusable(attribute.Flag()); break;
    case ATTR_SELECTION_ENABLED: outer->SetSelectionEnabled(attribute.Flag()); break;
    case ATTR_PASS_KEYS_TO_NEXT: outer->SetPassKeysToNext(attribute.Flag()); break;
    case ATTR_FRAME_FILLED: outer->SetDrawFilling(attribute.Flag()); break;
    case ATTR_FRAME_OUTLINED: outer->SetDrawOutline(attribute.Flag()); break;
    case ATTR_FRAME_SHADOW: outer->SetDrawShadow(attribute.Flag()); break;
    case ATTR_FRAME_RADIUS: SetCornerRadius(attribute.Int()); break;
    default: return false;
  }
  return true;
}

bool CWidget::ApplyColorAttribute(const AttributeRecord& attribute) {
  for (const auto& [color, ids] : COLOR_IDS) {
    const auto look = LookOf(attribute.id, ids);
    if (!look) continue;
    appearances_[*look].*color = attribute.Color();
    if (attribute.id == ATTR_TEXT_COLOR) GetElement()->SetForegroundColor(attribute.Color());
    if (attribute.id == ATTR_BACKGROUND) GetElement()->SetBackgroundColor(attribute.Color());
    return true;
  }
  return false;
}

// The outer element receives each image as it arrives, but shows none until a subclass turns its DrawImage on.
bool CWidget::ApplyPictureAttribute(const AttributeRecord& attribute) {
  const auto giveToOuter = [this](const Picture& image) {
    if (image.id != 0) GetElement()->SetImageResource(image.set, image.id);
  };

  if (const auto look = LookOf(attribute.id, IMAGE_FILE_IDS)) {
    appearances_[*look].image.file = attribute.Guid();
    GetElement()->SetImageResource(attribute.Guid(), 0);
  } else if (const auto look = LookOf(attribute.id, IMAGE_SET_IDS)) {
    appearances_[*look].image.set = attribute.Guid();
    giveToOuter(appearances_[*look].image);
  } else if (const auto look = LookOf(attribute.id, IMAGE_ID_IDS)) {
    appearances_[*look].image.id = attribute.ImageId();
    giveToOuter(appearances_[*look].image);
  } else if (const auto look = LookOf(attribute.id, ICON_SET_IDS)) {
    appearances_[*look].icon.set = attribute.Guid();
  } else if (const auto look = LookOf(attribute.id, ICON_ID_IDS)) {
    appearances_[*look].icon.id = attribute.ImageId();
  } else {
    return false;
  }
  return true;
}

void CWidget::StoreAttribute(const AttributeRecord& attribute) {
  switch (attribute.id) {
    case ATTR_TEXT: text_ = attribute.Text(); break;
    case ATTR_FONT: font_ = attribute.Guid(); break;
    case ATTR_FONT_SIZE: fontSize_ = attribute.Int(); break;
    case ATTR_TEXT_ALIGN: textAlignment_ = attribute.Align(); break;
    case ATTR_TEXT_COLOR_SELECTED: selectedTextColor_ = attribute.Color(); break;
    case ATTR_LIST_DIRECTION: layoutParameters_.direction = static_cast<ListDirection>(attribute.Int()); break;
    case ATTR_LIST_EXTRA_CROSS_SIZE: layoutParameters_.extraCrossSize = attribute.Int(); break;
    case ATTR_LAYOUT_START_X: layoutParameters_.startX = attribute.Int(); break;
    case ATTR_LAYOUT_START_Y: layoutParameters_.startY = attribute.Int(); break;
    case ATTR_LAYOUT_GAP_X: layoutParameters_.gapX = attribute.Int(); break;
    case ATTR_LAYOUT_GAP_Y: layoutParameters_.gapY = attribute.Int(); break;
    case ATTR_LIST_START_OFFSET: layoutParameters_.startOffset = attribute.Int(); break;
    case ATTR_LIST_SPACING: layoutParameters_.spacing = attribute.Int(); break;
    default: break;
  }
}
