#include "update/link_dialogs.h"

#include "engine/hii/hii_strings.h"
#include "engine/support/strings.h"
#include "gui/widgets/edit_box/edit_box.h"
#include "pages/menu/node_widgets.h"
#include "pages/theme.h"
#include "strings/update.h"
#include "update/update_dialogs.h"

namespace {

constexpr int LOGIN_LABEL_WIDTH = 20 * theme::GRID;
constexpr int OCTET_WIDTH = 9 * theme::GRID;
constexpr int DOT_WIDTH = 3 * theme::GRID;
constexpr int OCTETS = 4;
constexpr int ADDRESS_WIDTH = OCTETS * (OCTET_WIDTH + DOT_WIDTH) - DOT_WIDTH;
constexpr uint8_t HIGHEST_OCTET = 255;
// Beyond it lie the multicast and the reserved addresses.
constexpr uint8_t HIGHEST_HOST_NETWORK = 223;

constexpr auto OCTET = Extend(theme::EDIT_BOX, {{ATTR_COMMIT_ON_CHANGE, true}});
constexpr auto DOT = Extend(theme::TEXT, {{ATTR_TEXT_ALIGN, ALIGN_CENTER}});
// Its Enter hands the password over, as OK and Back do.
constexpr auto PASSWORD = Extend(theme::EDIT_BOX, {{ATTR_REPORT_PASSWORD, true}});

// Gives the room that is left beside the label.
Box AddLabel(Dialog& dialog, uint16_t textId, int width) {
  const Box row = dialog.TakeRow(theme::ROW_HEIGHT);
  dialog.Add(WidgetType::Text, {row.x, row.y, width, row.height}, theme::TEXT).SetText(textId);
  return {row.x + width, row.y, row.width - width, row.height};
}

MenuNode& AddCredential(Dialog& dialog, uint16_t labelId, const std::u16string& text,
                        AttributeList style = theme::EDIT_BOX) {
  MenuNode& field = dialog.Add(WidgetType::EditBox, AddLabel(dialog, labelId, LOGIN_LABEL_WIDTH), style);
  field.item->value = [&text] { return TypedValue::Text(text); };
  field.item->data = [] { return SingleData{0, PPPOE_CREDENTIAL_LENGTH}; };
  return field;
}

MenuNode& AddOctet(Dialog& dialog, const Box& box, uint8_t& octet, uint8_t highest) {
  MenuNode& field = dialog.Add(WidgetType::EditBox, box, OCTET);
  field.valueKind = VALUE_INT16;
  field.dataKind = DATA_RANGE_INT16;
  field.item->value = [&octet] { return TypedValue::Number(octet); };
  field.item->data = [highest] { return RangeData{.maximum = highest, .step = 1}; };
  // It commits on losing the focus, and so before any button is pressed.
  field.item->onClick = [&octet, highest](const WidgetEvent& event) {
    if (event.Value()) octet = static_cast<uint8_t>(std::min<uint64_t>(event.Value()->AsNumber(), highest));
  };
  return field;
}

// Gives the first field.
MenuNode& AddAddress(Dialog& dialog, uint16_t labelId, EFI_IPv4_ADDRESS& address, uint8_t highestFirst) {
  Box box = AddLabel(dialog, labelId, dialog.ContentWidth() - ADDRESS_WIDTH);
  box.width = OCTET_WIDTH;
  MenuNode& first = AddOctet(dialog, box, address.Addr[0], highestFirst);
  for (int index = 1; index < OCTETS; ++index) {
    dialog.Add(WidgetType::Text, {box.x + OCTET_WIDTH, box.y, DOT_WIDTH, box.height}, DOT).SetText(u".");
    box.x += OCTET_WIDTH + DOT_WIDTH;
    AddOctet(dialog, box, address.Addr[index], HIGHEST_OCTET);
  }
  return first;
}

}  // namespace

void ShowPppoeDialog(LinkSettings& settings, void (*onConnect)(), void (*onBack)()) {
  Dialog dialog(GetHiiString(STR_NET_PPPOE), GetHiiString(STR_NET_PPPOE_PROMPT), Dialog::WIDE);
  MenuNode& account = AddCredential(dialog, STR_NET_ACCOUNT, settings.account);
  MenuNode& password = AddCredential(dialog, STR_NET_PASSWORD, settings.password, PASSWORD);
  password.valueKind = VALUE_PASSWORD;
  account.OnClick([&password] { FocusNode(password); });
  password.item->onClick = [&settings](const WidgetEvent& event) {
    if (!event.Value()) return;
    ZeroAndFreeString(settings.password);
    settings.password = event.Value()->AsText();
  };
  const auto takeLoginAnd = [&](void (*then)()) {
    return [&settings, &account, &password, then] {
      settings.account = account.WidgetAs<CEditBox>()->GetEditText();
      ZeroAndFreeString(settings.password);
      settings.password = password.WidgetAs<CEditBox>()->GetEditText();
      then();
    };
  };
  dialog.AddButton(STR_FLASH_OK, takeLoginAnd(onConnect));
  dialog.AddButton(STR_FLASH_BACK, takeLoginAnd(onBack));
  ShowUpdateDialog(dialog, &account);
}

void ShowFixedIpDialog(LinkSettings& settings, void (*onConnect)(), void (*onBack)()) {
  Dialog dialog(GetHiiString(STR_NET_FIXED), GetHiiString(STR_NET_FIXED_PROMPT), Dialog::WIDE);
  MenuNode& first = AddAddress(dialog, STR_NET_ADDRESS, settings.address, HIGHEST_HOST_NETWORK);
  AddAddress(dialog, STR_NET_MASK, settings.subnetMask, HIGHEST_OCTET);
  AddAddress(dialog, STR_NET_GATEWAY, settings.gateway, HIGHEST_HOST_NETWORK);
  AddAddress(dialog, STR_NET_DNS, settings.dnsServer, HIGHEST_HOST_NETWORK);
  dialog.AddButton(STR_FLASH_OK, onConnect);
  dialog.AddButton(STR_FLASH_BACK, onBack);
  ShowUpdateDialog(dialog, &first);
}
