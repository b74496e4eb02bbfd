#include "gui/gallery/gallery.h"

#include "engine/support/print.h"
#include "gui/containers/drawer_container/drawer_container.h"
#include "gui/containers/flow_container/flow_container.h"
#include "gui/containers/group_container/group_container.h"
#include "gui/containers/horizontal_list_container/horizontal_list_container.h"
#include "gui/containers/kolt_setup_page_container/kolt_setup_page_container.h"
#include "gui/containers/moving_page_container/moving_page_container.h"
#include "gui/containers/reorder_list_container/reorder_list_container.h"
#include "gui/containers/tree_node_container/tree_node_container.h"
#include "gui/containers/vertical_list_container/vertical_list_container.h"
#include "gui/widgets/animated_image_button/animated_image_button.h"
#include "gui/widgets/busy_spinner/busy_spinner.h"
#include "gui/widgets/button/button.h"
#include "gui/widgets/clock/clock.h"
#include "gui/widgets/date_editor/date_editor.h"
#include "gui/widgets/edit_box/edit_box.h"
#include "gui/widgets/gauge/gauge.h"
#include "gui/widgets/image_toggle/image_toggle.h"
#include "gui/widgets/labeled_image_view/labeled_image_view.h"
#include "gui/widgets/list_item/list_item.h"
#include "gui/widgets/option_list/option_list.h"
#include "gui/widgets/popup_select/popup_select.h"
#include "gui/widgets/progress_bar/progress_bar.h"
#include "gui/widgets/separator/separator.h"
#include "gui/widgets/switch/switch.h"
#include "gui/widgets/time_editor/time_editor.h"
#include "gui/widgets/value_field/value_field.h"
#include "pages/theme.h"
#include "pictures/tree.h"
#include "pictures/widgets.h"

namespace {

constexpr DateTimeValue MOMENT = {2024, 3, 5, 14, 30, 9};

constexpr auto ROW = Extend(theme::CONTROL, {
                                                {ATTR_TEXT_VALIGN, ALIGN_CENTER},
                                                {ATTR_BACKGROUND_FOCUSED, theme::ACCENT_WASH},
                                                {ATTR_BACKGROUND_HOVER, theme::RAISED},
                                                {ATTR_BACKGROUND_HOVER_FOCUSED, theme::ACCENT_FILL},
                                            });
constexpr auto TREE_NODE = Extend(ROW, {
                                           {ATTR_AUTO_HEIGHT, true},
                                           {ATTR_LAYOUT_START_X, 20},
                                           {ATTR_TREE_COLLAPSED_IMAGE_ID, PICTURE_TREE_COLLAPSED},
                                           {ATTR_TREE_EXPANDED_IMAGE_ID, PICTURE_TREE_EXPANDED},
                                           {ATTR_TREE_ACTION_IMAGE_ID, PICTURE_TREE_ACTION},
                                           {ATTR_TREE_ACTION_IMAGE_ID_HOVER, PICTURE_TREE_ACTION_HOVER},
                                       });

template <typename T>
T* Bind(T* widget, ValueKind kind, const TypedValue& value) {
  widget->SetValueKind(kind);
  widget->SetValue(value);
  return widget;
}

template <typename T>
T* BindData(T* widget, DataKind kind, ValueData data) {
  widget->SetDataKind(kind);
  widget->SetValueData(std::move(data));
  return widget;
}

std::vector<std::u16string> Speeds(int count) {
  std::vector<std::u16string> speeds;
  for (int index = 0; index < count; ++index) speeds.push_back(Format(u"%d MHz", 2000 + 100 * index));
  return speeds;
}

}  // namespace

template <typename T>
T* Gallery::Add(CWidget* parent, Box box, AttributeList style, std::initializer_list<AttributeRecord> more) {
  std::vector<AttributeRecord> attributes = {
      {ATTR_X, box.x}, {ATTR_Y, box.y}, {ATTR_WIDTH, box.width}, {ATTR_HEIGHT, box.height}};
  attributes.insert(attributes.end(), style.begin(), style.end());
  attributes.insert(attributes.end(), more);

  T* widget = (parent ? parent->GetContentElement() : page)->Add<T>();
  widget->ApplyAttributes(ScaleAttributes(attributes));
  Own(widget);
  return widget;
}

template <typename T>
T* Gallery::AddText(CWidget* parent, Box box, AttributeList style, std::u16string_view text,
                    std::initializer_list<AttributeRecord> more) {
  return Bind(Add<T>(parent, box, style, more), VALUE_STRING, TypedValue::Text(text));
}

template <typename T>
T* Gallery::AddOptions(CWidget* parent, Box box, AttributeList style, std::vector<std::u16string> options, int chosen) {
  T* widget = BindData(Add<T>(parent, box, style), DATA_OPTIONS, OptionsData{std::move(options)});
  return Bind(widget, VALUE_ONE_OF, TypedValue::Number(chosen));
}

void Gallery::Own(CWidget* widget) {
  widget->SetCallback(&context, [this, widget](const WidgetEvent& event) {
    if (event.code != EVENT_CLICK || event.Extra<UnusedKey>()) return;
    ++reports;
    const ValueKind kind = widget->GetValueKind();
    if (event.Value()) {
      widget->SetValue(*event.Value());
    } else if (event.Number() && (kind == VALUE_ONE_OF || kind == VALUE_BOOLEAN)) {
      widget->SetValue(TypedValue::Number(*event.Number()));
    }
  });
  widget->SetState(WIDGET_NORMAL);
  widget->Refresh();
}

void Gallery::AddCaption(int x, int y, std::u16string_view text) {
  AddText<CTextItem>(root_, {x, y, 180, 24}, theme::CAPTION, text);
}

void Gallery::BuildStatesPage() {
  root_ = Add<CMovingPageContainer>(nullptr, {0, 0, DESIGN_WIDTH, DESIGN_HEIGHT}, theme::PAGE_GROUND);
  for (size_t look = 0; look < LOOK_COUNT; ++look) AddStatesColumn(static_cast<Look>(look));
}

void Gallery::AddStatesColumn(Look look) {
  constexpr const char16_t* TITLES[] = {u"Normal", u"Focused", u"Greyed", u"Hovered", u"Hovered and focused"};
  const int x = 16 + 200 * look;
  int y = 32;
  const auto next = [&](int height, int width = 184) {
    return Box{x, std::exchange(y, y + height + 5), width, height};
  };
  const auto pose = [&](CWidget* widget) {
    poses_.emplace_back(widget, look);
    widget->SetState(look == LOOK_GREYED ? WIDGET_GREYED : WIDGET_NORMAL);
    widget->Refresh();
  };
  AddCaption(x, 4, TITLES[look]);

  pose(AddText<CTextItem>(root_, next(28), ROW, u"Text item"));
  pose(AddText<CListItem>(root_, next(28), ROW, u"List item"));
  pose(AddText<CValueField>(
      root_, next(28), ROW, u"Value field",
      {{ATTR_INDICATOR_IMAGE_ID, PICTURE_FIELD_REMOVE}, {ATTR_INDICATOR_IMAGE_ID_HOVER, PICTURE_FIELD_REMOVE_HOVER}}));
  pose(AddText<CButton>(root_, next(40), theme::PRIMARY_BUTTON, u"Primary"));
  pose(AddText<CButton>(root_, next(40), theme::SECONDARY_BUTTON, u"Secondary"));
  pose(Bind(BindData(Add<CEditBox>(root_, next(40), theme::EDIT_BOX), DATA_RANGE_UINT16, RangeData{0, 999, 1}),
            VALUE_UINT16, TypedValue::Number(125)));
  pose(Bind(BindData(Add<CEditBox>(root_, next(40), theme::EDIT_BOX), DATA_SINGLE, SingleData{0, 20}), VALUE_PASSWORD,
            TypedValue::Text(u"secret")));
  pose(popups.emplace_back(AddOptions<CPopupSelect>(root_, next(40), theme::POPUP_SELECT, Speeds(12), 4)));
  pose(popups.emplace_back(
      AddOptions<CPopupSelect>(root_, next(40), theme::POPUP_SELECT, {u"Off", u"On", u"[:S,0A,R,,,,]Overheated"}, 0)));
  for (const bool on : {true, false}) {
    pose(Bind(Add<CSwitch>(root_, next(32, 128), theme::SWITCH, {{ATTR_SWITCH_MODE, SWITCH_ON_OFF}}), VALUE_BOOLEAN,
              TypedValue::Number(on)));
  }
  const Box toggles = next(24, 24);
  for (const bool on : {false, true}) {
    auto* toggle = Add<CImageToggle>(root_, {x + 32 * on, toggles.y, 24, 24}, theme::IMAGE_TOGGLE);
    toggle->SetOn(on);
    pose(toggle);
  }
  pose(Bind(Add<CDateEditor>(root_, next(28), theme::DATE_TIME_EDITOR), VALUE_DATE, TypedValue::DateTime(MOMENT)));
  pose(Bind(Add<CTimeEditor>(root_, next(28), theme::DATE_TIME_EDITOR), VALUE_TIME, TypedValue::DateTime(MOMENT)));
  pose(Add<CClock>(root_, next(48), theme::CLOCK));
  pose(AddOptions<COptionList>(root_, next(0), theme::OPTION_LIST,
                               {u"Auto", u"Standard", u"[:C,05,FFFFC857,00000000]Turbo", u"Manual"}, 1));
}

void Gallery::PoseStates() {
  for (const auto& [widget, look] : poses_) {
    if (look == LOOK_FOCUSED || look == LOOK_HOVER_FOCUSED) widget->OnFocusGained();
    if (look == LOOK_HOVER || look == LOOK_HOVER_FOCUSED) widget->OnPointerHover({});
  }
}

void Gallery::BuildContainersPage() {
  root_ = Add<CKoltSetupPageContainer>(nullptr, {0, 0, DESIGN_WIDTH, DESIGN_HEIGHT}, theme::PAGE_GROUND);
  AddTabs();
  root_ = Add<CPageContainer>(root_, {0, 56, DESIGN_WIDTH, DESIGN_HEIGHT - 56}, theme::PAGE_GROUND);
  AddSettings();
  AddTree();
  AddDraggables();
  AddEditors();
  AddIndicators();

  drawer = Add<CDrawerContainer>(root_, {880, 0, 144, 136}, theme::VERTICAL_LIST);
  for (const char16_t* text : {u"Drawer", u"Profiles", u"Help"}) {
    AddText<CButton>(drawer, {0, 0, 144, 40}, theme::SECONDARY_BUTTON, text);
  }
}

void Gallery::AddTabs() {
  auto* tabs = Add<CHorizontalListContainer>(root_, {16, 8, 992, 40}, theme::PANEL_GROUND);
  for (const char16_t* text : {u"Main", u"Tuning", u"Advanced", u"Monitor", u"Boot", u"Security", u"Tools", u"Exit"}) {
    AddText<CButton>(tabs, {0, 0, 144, 40}, theme::FLAT_BUTTON, text);
  }
}

void Gallery::AddSettings() {
  AddCaption(16, 0, u"Groups in a vertical list");
  settings = Add<CVerticalListContainer>(root_, {16, 24, 400, 400}, theme::PANEL_GROUND);
  for (int index = 0; index < 14; ++index) {
    auto* row = Add<CGroupContainer>(settings, {0, 0, 384, 40}, {},
                                     {{ATTR_LAYOUT_START_X, 8},
                                      {ATTR_BACKGROUND_FOCUSED, theme::ACCENT_WASH},
                                      {ATTR_BACKGROUND_HOVER, theme::RAISED}});
    AddText<CTextItem>(row, {0, 0, 184, 40}, theme::TEXT, Format(u"Channel %d", index + 1));
    popups.push_back(
        AddOptions<CPopupSelect>(row, {0, 0, 184, 40}, theme::POPUP_SELECT, Speeds(25 - index), index % 12));
  }
}

void Gallery::AddTree() {
  AddCaption(432, 0, u"Tree");
  auto* list = Add<CVerticalListContainer>(root_, {432, 24, 208, 200}, theme::PANEL_GROUND);
  const auto addNode = [this](CWidget* parent, int width, std::u16string_view title, bool expandable) {
    return AddText<CTreeNodeContainer>(parent, {0, 0, width, CTreeNodeContainer::ROW_HEIGHT}, TREE_NODE, title,
                                       {{ATTR_EXPANDABLE, expandable}});
  };
  for (const char16_t* title : {u"Processor", u"Memory", u"Storage"}) {
    CTreeNodeContainer* node = addNode(list, 196, title, true);
    for (const char16_t* leaf : {u"Frequency", u"Voltage", u"Power saving"}) addNode(node, 176, leaf, false);
    if (title[0] == u'M') node->Expand();
  }
}

void Gallery::AddDraggables() {
  AddCaption(656, 0, u"Reorderable list");
  auto* order = Add<CReorderListContainer>(root_, {656, 24, 208, 200}, theme::PANEL_GROUND);
  std::vector<uint16_t> ids;
  for (uint16_t id = 0; id < 8; ++id) {
    AddText<CButton>(order, {0, 0, 196, 40}, theme::SECONDARY_BUTTON, Format(u"Drive %d", id + 1));
    ids.push_back(id);
  }
  order->SetValue(TypedValue::Order(ids));

  AddCaption(432, 240, u"Flow");
  auto* flow = Add<CFlowContainer>(root_, {432, 264, 432, 160}, theme::PANEL_GROUND,
                                   {{ATTR_LAYOUT_START_X, 8}, {ATTR_LAYOUT_START_Y, 8}, {ATTR_LAYOUT_GAP_X, 8}});
  for (int index = 0; index < 7; ++index) {
    AddText<CButton>(flow, {0, 0, 128, 48}, theme::SECONDARY_BUTTON, Format(u"Tile %d", index + 1));
  }
}

void Gallery::AddEditors() {
  AddCaption(16, 440, u"Date and time");
  const std::initializer_list<AttributeRecord> grows = {{ATTR_AUTO_HEIGHT, true}, {ATTR_BACKGROUND, theme::PANEL}};
  dateEditor = Add<CDateEditor>(root_, {16, 464, 272, 0}, theme::DATE_TIME_EDITOR, grows);
  timeEditor = Add<CTimeEditor>(root_, {296, 464, 272, 0}, theme::DATE_TIME_EDITOR, grows);
  Bind(dateEditor, VALUE_DATE, TypedValue::DateTime(MOMENT));
  Bind(timeEditor, VALUE_TIME, TypedValue::DateTime(MOMENT));
}

void Gallery::AddIndicators() {
  Add<CSeparator>(root_, {16, 616, 552, 8}, {}, {{ATTR_TEXT_COLOR, theme::LINE}});
  Add<CProgressBar>(root_, {16, 656, 202, 16}, {}, {{ATTR_BACKGROUND, theme::RAISED}})
      ->SetValue(TypedValue::Number(3), 7);
  Add<CImageView>(root_, {240, 640, 48, 48}, {}, {{ATTR_IMAGE_ID, PICTURE_SPINNER_STOPPED}});
  Add<CBusySpinner>(root_, {304, 640, 48, 48}, {})->RunSpinner(true);
  AddText<CLabeledImageView>(root_, {368, 648, 80, 32}, theme::TEXT, u"Label",
                             {{ATTR_IMAGE_ID, PICTURE_EDITOR_BUTTON}});
  Add<CAnimatedImageButton>(root_, {464, 640, 48, 48}, theme::CONTROL)->SetAnimatedImageId(PICTURE_SPINNER_RING);
  Bind(Add<CGauge>(root_, {664, 464, 200, 200}, {},
                   {{ATTR_GAUGE_START_ANGLE, 135},
                    {ATTR_GAUGE_END_ANGLE, 405},
                    {ATTR_GAUGE_BACKGROUND_ID, PICTURE_GAUGE_FACE},
                    {ATTR_GAUGE_LAYER_A_ID, PICTURE_GAUGE_NEEDLE},
                    {ATTR_GAUGE_LAYER_B_ID, PICTURE_GAUGE_HUB}}),
       VALUE_UINT32, TypedValue::Number(600));
}
