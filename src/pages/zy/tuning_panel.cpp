/*
 * Lets the user step through the tuning profiles and shows each with its name, colour and two
 * animated pictures. A click goes through Select, which changes current_ and redraws, and only
 * Apply hands the choice to the board. ReadZyProfile sets current_ back to the stored profile but
 * draws nothing, so ShowZyProfile has to follow it. The profile on screen is kept apart in shown_,
 * which spares needless redraws and tells the transition which pictures to start from.
 */
#include "pages/zy/tuning_panel.h"

#include <algorithm>

#include "gui/widgets/animated_image_button/animated_image_button.h"
#include "pages/cpu/cpu_generation.h"
#include "pages/menu/node_widgets.h"
#include "pages/system_info/board_info.h"
#include "pages/zy/zy_layout.h"
#include "pictures/zy.h"
#include "strings/zy_mode.h"

namespace {

using namespace zy;
using enum WidgetType;

enum : NodeId { TUNING = 1, EMBLEM, LEVELS, NAME, PREVIOUS, NEXT, LABEL };

struct ProfileLook {
  uint16_t nameId;
  uint16_t emblemId;
  uint16_t levelsId;
  kit::Color color;
};

// Indexed by the profile's number, as stored and as returned by FirstProfile, so the order must
// match those numbers. ReadZyProfile limits the count to the length of this table.
constexpr ProfileLook PROFILE_LOOKS[] = {
    {STR_ZY_POWER_SAVING, PICTURE_ZY_POWER_SAVING, PICTURE_ZY_POWER_SAVING_LEVELS, 0xFF6CE55A},
    {STR_ZY_NORMAL, PICTURE_ZY_NORMAL, PICTURE_ZY_NORMAL_LEVELS, 0xFFFFFFFF},
    {STR_ZY_OPTIMAL, PICTURE_ZY_OPTIMAL, PICTURE_ZY_OPTIMAL_LEVELS, 0xFFFF0037},
    {STR_ZY_CUSTOMIZED, PICTURE_ZY_CUSTOMIZED, PICTURE_ZY_CUSTOMIZED_LEVELS, 0xFFF4EA34},
};

// The red name is legible on the darkest ground only, so the focus shows in the frame, where a white one would pass
// for the frame of the white name.
constexpr auto NAME_STYLE = Extend(theme::SECONDARY_BUTTON, {{ATTR_FILL_COLOR, theme::GROUND},
                                                             {ATTR_FILL_COLOR_FOCUSED, theme::GROUND},
                                                             {ATTR_FILL_COLOR_HOVER, theme::GROUND},
                                                             {ATTR_FILL_COLOR_HOVER_FOCUSED, theme::GROUND},
                                                             {ATTR_OUTLINE_COLOR_FOCUSED, theme::ACCENT},
                                                             {ATTR_OUTLINE_COLOR_HOVER_FOCUSED, theme::ACCENT}});
// Each picture gets a constant attribute list of its own. The arrows cannot take the focus, so
// they need the attribute that lets them be clicked all the same.
template <uint16_t PICTURE>
constexpr auto ARROW = Extend(theme::FLAT_BUTTON, {{ATTR_IMAGE_ID, PICTURE}, {ATTR_CLICK_WHEN_NOT_FOCUSABLE, true}});

// clang-format off
constexpr PageTemplateRow TEMPLATE[] = {
    {TUNING,   NO_NODE, Page,                TUNING_BOX,               PANEL},
    {LABEL,    TUNING,  Text,                TitleOf(TUNING_BOX),      PANEL_TITLE, STR_ZY_SYSTEM_TUNING},
    {LABEL,    TUNING,  Text,                Line(TUNING_BOX, 30, 60), NOTE,        STR_ZY_TUNING_HELP},
    {EMBLEM,   TUNING,  AnimatedImageButton, Square(16, 94, 80)},
    {LEVELS,   TUNING,  AnimatedImageButton, {116, 90, 160, 84}},
    {LABEL,    TUNING,  Text,                {116, 90, 160, 20},       NOTE,        STR_ZY_QUIET},
    {LABEL,    TUNING,  Text,                {116, 118, 160, 20},      NOTE,        STR_ZY_PERFORMANCE},
    {LABEL,    TUNING,  Text,                {116, 146, 160, 20},      NOTE,        STR_ZY_ENERGY_SAVING},
    {PREVIOUS, TUNING,  Button,              Square(8, 182, 40),       ARROW<PICTURE_ZY_PREVIOUS>},
    {NAME,     TUNING,  Button,              {48, 182, 192, 40},       NAME_STYLE},
    {NEXT,     TUNING,  Button,              Square(240, 182, 40),     ARROW<PICTURE_ZY_NEXT>},
};
// clang-format on

// Only some processors have the power-saving profile.
int FirstProfile() {
  // On these generations, stepping wraps round to ZY_NORMAL instead.
  constexpr uint8_t WITHOUT_POWER_SAVING[] = {1, 3, 4, 5};
  return std::ranges::count(WITHOUT_POWER_SAVING, GetCpuGeneration()) != 0 ? ZY_NORMAL : ZY_POWER_SAVING;
}

void ShowPicture(MenuNode& node, uint16_t pictureId, uint16_t previousId, CAnimatedImageButton::Transition transition) {
  auto& picture = *node.WidgetAs<CAnimatedImageButton>();
  picture.SetAnimatedImageId(pictureId);
  // 0 means that nothing was on screen before, so the first picture appears without a transition.
  if (previousId == 0) return;
  // The back element takes the outgoing picture, because the new one has already been set above.
  // Both must be in place before the transition starts.
  picture.GetBackElement()->SetImageResource(GuiImagePackGuid, previousId);
  picture.SetTransition(transition);
  picture.StartImageTransition();
}

}  // namespace

ZyTuningPanel::ZyTuningPanel(MenuNode& page) : panel_(page.AppendChildNode(BuildMenuTree(TEMPLATE))) {
  for (const NodeId id : {EMBLEM, NAME, NEXT}) panel_.Get(id).OnClick([this] { SelectNextZyProfile(); });
  panel_.Get(PREVIOUS).OnClick([this] { SelectPreviousZyProfile(); });
  // Leaves the name as the one stop for the focus among the three buttons in this row.
  for (const NodeId id : {PREVIOUS, NEXT}) panel_.Get(id).item->focusable = false;
  ReadZyProfile();
}

void ZyTuningPanel::SetVisible(bool visible) {
  RefreshNodeTree(panel_.SetState(visible ? WIDGET_NORMAL : WIDGET_HIDDEN));
}

MenuNode* ZyTuningPanel::Chooser() {
  return panel_.item->conditionState == WIDGET_HIDDEN ? nullptr : &panel_.Get(NAME);
}

void ZyTuningPanel::ReadZyProfile() {
  const ZyProfileChoice stored = BoardInfoProviders.GetZyProfile();
  // Keeps count_ from 1 to 4 and current_ below it, so that current_ is always a valid index. A
  // stored count of 0 gives count 1 and profile 0; a count of 4 with profile 7 gives profile 3.
  count_ = std::clamp<int>(stored.count, 1, std::size(PROFILE_LOOKS));
  current_ = std::min<int>(stored.profile, count_ - 1);
}

void ZyTuningPanel::Apply() const { BoardInfoProviders.SetZyProfile(static_cast<uint8_t>(current_)); }

// The last profile stands for settings made by hand, so stepping passes it over.
void ZyTuningPanel::SelectNextZyProfile() { Select(current_ + 1 < count_ - 1 ? current_ + 1 : FirstProfile()); }

// With four profiles and a first of 0, stepping back goes 2, 1, 0 and then 2 again, and stepping
// forward goes 0, 1, 2, 0. From the last profile, 3, back leads to 2 and forward to 0.
void ZyTuningPanel::SelectPreviousZyProfile() { Select(current_ > FirstProfile() ? current_ - 1 : count_ - 2); }

void ZyTuningPanel::Select(int profile) {
  // Matters when there are few profiles. With a count of 1, stepping back asks for 1 - 2 = -1,
  // which becomes 0.
  current_ = std::clamp(profile, 0, count_ - 1);
  ShowZyProfile();
}

void ZyTuningPanel::ShowZyProfile() {
  MenuNode& name = panel_.Get(NAME);
  // The name has no element until the panel has been on screen. Returning before shown_ is set
  // means that a later call still draws the profile.
  if (!name.element || shown_ == current_) return;
  const ProfileLook& look = PROFILE_LOOKS[current_];
  // Has to be taken before shown_ changes. On the first showing it is an empty look, whose picture
  // ids of 0 make ShowPicture skip the transition.
  const ProfileLook previous = shown_ ? PROFILE_LOOKS[*shown_] : ProfileLook();
  shown_ = current_;

  // Each look has a text colour of its own, so setting just one would lose the profile's colour as
  // soon as the button is focused or hovered over.
  for (const Look each : {LOOK_NORMAL, LOOK_FOCUSED, LOOK_HOVER, LOOK_HOVER_FOCUSED}) {
    name.Widget()->AppearanceOf(each).textColor = look.color;
  }
  RefreshNodeTree(name.SetText(look.nameId));
  ShowPicture(panel_.Get(EMBLEM), look.emblemId, previous.emblemId, CAnimatedImageButton::Transition::SLIDE);
  ShowPicture(panel_.Get(LEVELS), look.levelsId, previous.levelsId, CAnimatedImageButton::Transition::UNROLL);
}
