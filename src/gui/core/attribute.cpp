#include "gui/core/attribute.h"

#include "gui/core/screen_scale.h"

AttributeRecord AttributeRecord::Scaled() const {
  switch (id) {
    case ATTR_X:
    case ATTR_WIDTH:
    case ATTR_MARGIN_X:
    case ATTR_LABEL_X:
    case ATTR_LABEL_INSET:
    case ATTR_ICON_SIZE:
    case ATTR_TEXT_WIDTH:
    case ATTR_CURVE_OFFSET_X:
    case ATTR_CURVE_OFFSET_Y:
    case ATTR_PLOT_OFFSET_X:
    case ATTR_PLOT_OFFSET_Y:
    case ATTR_MIN_HEIGHT:
    case ATTR_CAPTION_X:
    case ATTR_CAPTION_Y:
    case ATTR_POPUP_BUTTON_WIDTH:
    case ATTR_COLUMN_WIDTH: return {id, ScaleX(Int())};

    case ATTR_Y:
    case ATTR_HEIGHT:
    case ATTR_MARGIN_Y:
    case ATTR_FONT_SIZE:
    case ATTR_POPUP_BUTTON_HEIGHT:
    case ATTR_COLUMN_HEIGHT: return {id, ScaleY(Int())};

    default: return *this;
  }
}

std::vector<AttributeRecord> ScaleAttributes(AttributeList attributes) {
  std::vector<AttributeRecord> scaled;
  scaled.reserve(attributes.size());
  for (const AttributeRecord& attribute : attributes) scaled.push_back(attribute.Scaled());
  return scaled;
}
