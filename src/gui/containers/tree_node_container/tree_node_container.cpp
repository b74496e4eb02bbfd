// The tree node's parts, its look and the pointer.
#include "gui/containers/tree_node_container/tree_node_container.h"

#include "gui/containers/layouts/axis_geometry.h"
#include "gui/text/label.h"

namespace {

constexpr int TITLE_FONT_SIZE = 20;
constexpr kit::Color FOCUS_BAR = 0x55FFFFFF;
constexpr kit::Color HOVER_BAR = 0x33FFFFFF;

// The action picture lights up over less than answers to a click. X is counted from the row's right end.
constexpr int ACTION_MARGIN = 5;
constexpr kit::IntRect ACTION_HOVER_ZONE = {-14, 7, -4, 22};
constexpr kit::IntRect ACTION_CLICK_ZONE = {-22, 1, 1, 24};

void DrawInRow(CSurface& surface, const kit::Bitmap& picture, int x) {
  const int y = CTreeNodeContainer::ROW_HEIGHT / 2 - picture.Height() / 2;
  surface.GetCanvas().DrawBitmap(picture, {static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace

// The title comes before the layout, whose items are thus the child nodes alone.
CTreeNodeContainer::CTreeNodeContainer(CElement& parent)
    : CContainer(parent),
      box_(GetInnerElement()->AddElement()),
      title_(box_->Add<CLabel>()),
      layout_(box_->SetLayout(MakeRef<CTreeLayout>())) {
  SetClassTag(CLASS_TAG);
  title_->SetFontSize(ScaleY(TITLE_FONT_SIZE));
  title_->GetElement()->SetForegroundColor(kit::WHITE);
  title_->GetElement()->SetAutoSizeWidth(true);
  title_->GetElement()->SetHeight(ROW_HEIGHT);
}

void CTreeNodeContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) ApplyNodeAttribute(attribute);
  ApplyFontTo(title_);
  if (GetFontSize() != 0) title_->GetElement()->SetHeight(ROW_HEIGHT);

  const LayoutParameters& parameters = GetLayoutParameters();
  layout_->SetIndent(ScaleX(parameters.startX));
  layout_->SetTopPadding(ScaleY(parameters.startY));
  layout_->SetSpacing(ScaleY(parameters.gapY));
  box_->Relayout();

  box_->SetAutoSizeHeight(GetElement()->GetAutoSizeHeight());
  if (box_->GetAutoSizeHeight() && !heightWatch_) {
    heightWatch_ = Observe(box_, ELEMENT_EVENT_RELAYOUT, [this] { OnHeightChanged(); });
  }
  OnHeightChanged();
}

void CTreeNodeContainer::ApplyNodeAttribute(const AttributeRecord& attribute) {
  CElement* title = title_->GetElement();
  switch (attribute.id) {
    case ATTR_TEXT_ALIGN: title->SetHAlign(attribute.Align()); break;
    case ATTR_TEXT_VALIGN: title->SetVAlign(attribute.Align()); break;
    case ATTR_AUTO_SIZE: title->SetAutoSizeBoth(attribute.Flag()); break;
    case ATTR_LABEL_X: title->SetX(attribute.Int()); break;
    case ATTR_EXPANDABLE: expandable_ = attribute.Flag(); break;
    case ATTR_TREE_EXPANDED_IMAGE_ID: expandedImageId_ = attribute.ImageId(); break;
    case ATTR_TREE_COLLAPSED_IMAGE_ID: collapsedImageId_ = attribute.ImageId(); break;
    case ATTR_TREE_ACTION_IMAGE_ID: actionImageId_ = attribute.ImageId(); break;
    case ATTR_TREE_ACTION_IMAGE_ID_HOVER: actionHoverImageId_ = attribute.ImageId(); break;
    default: break;
  }
}

void CTreeNodeContainer::SetValue(const TypedValue& value) {
  CContainer::SetValue(value);
  if (const auto text = FormatBoundValue()) title_->SetText(*text);
}

void CTreeNodeContainer::SetState(WidgetState state) {
  CContainer::SetState(state);
  SetShown(state == WIDGET_NORMAL && !FindParentNode());
  if (expanded_) Collapse();
}

void CTreeNodeContainer::SetShown(bool shown) {
  CElement* outer = GetElement();
  outer->SetAcceptsPointer(shown);
  outer->SetLayoutExempt(!shown);
  if (shown != outer->IsVisible()) outer->SetVisible(shown);
}

void CTreeNodeContainer::SetExpanded(bool expanded) {
  const DeferredLayout deferred(box_);
  for (const CElement* child : box_->Children()) {
    CTreeNodeContainer* node = ControlOf<CTreeNodeContainer>(child);
    if (node && !node->IsSuppressed()) node->SetShown(expanded);
  }
  expanded_ = expanded;
  GetElement()->MarkDirty();
}

void CTreeNodeContainer::OnWidthChanged() {
  const CElement* parent = GetElement()->GetParent();
  if (!parent) return;
  GetInnerElement()->SetWidth(parent->GetWidth() - CTreeLayout::ARROW_WIDTH);
  box_->SetWidth(GetInnerElement()->GetWidth());
}

void CTreeNodeContainer::OnHeightChanged() {
  CElement* inner = GetInnerElement();
  if (!box_->GetAutoSizeHeight()) {
    CContainer::OnHeightChanged();
    box_->SetHeight(inner->GetHeight());
  } else if (const int height = layout_->GetContentHeight(); height != inner->GetHeight()) {
    inner->SetHeight(height);
    box_->SetHeight(height);
  }
}

const kit::Bitmap* CTreeNodeContainer::LoadPicture(uint16_t id) const {
  return id == 0 ? nullptr : GetImageLoader().LoadResourceImage(AppearanceOf(LOOK_NORMAL).image.set, id);
}

void CTreeNodeContainer::Paint(CSurface& surface) {
  CContainer::Paint(surface);
  const int width = GetInnerElement()->GetWidth();
  if (IsFocused() || IsHovered()) {
    const kit::Rect bar = kit::ToRect(kit::IntRect{0, 0, width, ROW_HEIGHT});
    surface.GetCanvas().DrawRect(bar, {.color = IsFocused() ? FOCUS_BAR : HOVER_BAR});
  }
  if (IsHovered() && actionImageId_ != 0 && actionHoverImageId_ != 0) {
    const kit::Bitmap* action = LoadPicture(overAction_ ? actionHoverImageId_ : actionImageId_);
    if (action) DrawInRow(surface, *action, width - ACTION_MARGIN - action->Width());
  }
  if (expandable_) {
    const kit::Bitmap* arrow = LoadPicture(expanded_ ? expandedImageId_ : collapsedImageId_);
    if (arrow) DrawInRow(surface, *arrow, 0);
  }
}

void CTreeNodeContainer::OnPointerHover(const PointerEvent& event) {
  if (IsSuppressed()) return;
  const bool overAction = ACTION_HOVER_ZONE.Contains(event.x - GetInnerElement()->GetWidth(), event.y);
  if (std::exchange(overAction_, overAction) == overAction && IsHovered()) return;
  CContainer::OnPointerHover(event);
  GetElement()->MarkDirty();
}

void CTreeNodeContainer::OnPointerLeave(const PointerEvent& event) {
  if (IsSuppressed()) return;
  overAction_ = false;
  CContainer::OnPointerLeave(event);
  GetElement()->MarkDirty();
}

void CTreeNodeContainer::OnClick(const PointerEvent& event) {
  if (event.x <= CTreeLayout::ARROW_WIDTH) {
    if (expandable_) SetExpanded(!expanded_);
  } else if (ACTION_CLICK_ZONE.Contains(event.x - GetInnerElement()->GetWidth(), event.y)) {
    FireNodeClick();
  }
}
