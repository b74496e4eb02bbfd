#include "gui/containers/drawer_container/drawer_container.h"
#include "gui/containers/flow_container/flow_container.h"
#include "gui/containers/group_container/group_container.h"
#include "gui/containers/horizontal_list_container/horizontal_list_container.h"
#include "gui/containers/kolt_setup_page_container/kolt_setup_page_container.h"
#include "gui/containers/moving_page_container/moving_page_container.h"
#include "gui/containers/page_container/page_container.h"
#include "gui/containers/reorder_list_container/reorder_list_container.h"
#include "gui/containers/root_control/root_control.h"
#include "gui/containers/tree_node_container/tree_node_container.h"
#include "gui/containers/vertical_list_container/vertical_list_container.h"
#include "gui/widgets/animated_image_button/animated_image_button.h"
#include "gui/widgets/busy_spinner/busy_spinner.h"
#include "gui/widgets/button/button.h"
#include "gui/widgets/clock/clock.h"
#include "gui/widgets/date_editor/date_editor.h"
#include "gui/widgets/edit_box/edit_box.h"
#include "gui/widgets/fan_curve_editor/fan_curve_editor.h"
#include "gui/widgets/gauge/gauge.h"
#include "gui/widgets/image_toggle/image_toggle.h"
#include "gui/widgets/image_view/image_view.h"
#include "gui/widgets/labeled_image_view/labeled_image_view.h"
#include "gui/widgets/line_chart/line_chart.h"
#include "gui/widgets/list_item/list_item.h"
#include "gui/widgets/option_list/option_list.h"
#include "gui/widgets/popup_select/popup_select.h"
#include "gui/widgets/progress_bar/progress_bar.h"
#include "gui/widgets/separator/separator.h"
#include "gui/widgets/switch/switch.h"
#include "gui/widgets/text_item/text_item.h"
#include "gui/widgets/time_editor/time_editor.h"
#include "gui/widgets/value_field/value_field.h"
#include "pages/menu/node_widgets.h"

namespace {

template <typename T>
CElement* Make(CElement& parent) {
  return parent.Add<T>()->GetElement();
}

CElement* MakeBareElement(CElement& parent) {
  CElement* element = parent.AddElement();
  element->SetSize(GetRootControl().GetScreenWidth(), GetRootControl().GetScreenHeight());
  return element;
}

}  // namespace

CElement* CreateNodeWidget(WidgetType type, CElement& parent) {
  switch (type) {
    case WidgetType::Text: return Make<CTextItem>(parent);
    case WidgetType::Button: return Make<CButton>(parent);
    case WidgetType::Switch: return Make<CSwitch>(parent);
    case WidgetType::OptionList: return Make<COptionList>(parent);
    case WidgetType::Image: return Make<CImageView>(parent);
    case WidgetType::EditBox: return Make<CEditBox>(parent);
    case WidgetType::Element: return MakeBareElement(parent);
    case WidgetType::PopupSelect: return Make<CPopupSelect>(parent);
    case WidgetType::Gauge: return Make<CGauge>(parent);
    case WidgetType::DateEditor: return Make<CDateEditor>(parent);
    case WidgetType::TimeEditor: return Make<CTimeEditor>(parent);
    case WidgetType::ProgressBar: return Make<CProgressBar>(parent);
    case WidgetType::ListItem: return Make<CListItem>(parent);
    case WidgetType::Clock: return Make<CClock>(parent);
    case WidgetType::LineChart: return Make<CLineChart>(parent);
    case WidgetType::LabeledImage: return Make<CLabeledImageView>(parent);
    case WidgetType::Separator: return Make<CSeparator>(parent);
    case WidgetType::BusySpinner: return Make<CBusySpinner>(parent);
    case WidgetType::AnimatedImageButton: return Make<CAnimatedImageButton>(parent);
    case WidgetType::ImageToggle: return Make<CImageToggle>(parent);
    case WidgetType::ValueField: return Make<CValueField>(parent);
    case WidgetType::Page: return Make<CPageContainer>(parent);
    case WidgetType::VerticalList: return Make<CVerticalListContainer>(parent);
    case WidgetType::HorizontalList: return Make<CHorizontalListContainer>(parent);
    case WidgetType::Group: return Make<CGroupContainer>(parent);
    case WidgetType::Drawer: return Make<CDrawerContainer>(parent);
    case WidgetType::Flow: return Make<CFlowContainer>(parent);
    case WidgetType::ReorderList: return Make<CReorderListContainer>(parent);
    case WidgetType::TreeNode: return Make<CTreeNodeContainer>(parent);
    case WidgetType::FanCurveEditor: return Make<CFanCurveEditor>(parent);
    case WidgetType::MovingPage: return Make<CMovingPageContainer>(parent);
    case WidgetType::SetupPage: return Make<CKoltSetupPageContainer>(parent);
    default: return nullptr;
  }
}
