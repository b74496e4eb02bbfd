#include "pages/boot_order/boot_order_page.h"

#include "engine/support/print.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"
#include "pages/boot_order/device_list_page.h"
#include "pages/dialogs/message_box.h"
#include "pages/run_state.h"
#include "post/boot/boot_devices.h"
#include "strings/dialogs.h"
#include "strings/start.h"

namespace {

// Read anew whenever the page opens, so that an old edit cannot overwrite a later one.
struct EditedBootOrder {
  std::vector<uint16_t> numbers;
  void (*back)() = nullptr;
};

void SaveBootOrder() {
  const EditedBootOrder& state = RunState<EditedBootOrder>();
  const std::vector<uint16_t>& edited = state.numbers;
  const bool failed = edited != ReadBootOrder() && IsError(WriteBootOrder(edited));
  // The next save would otherwise put the old order back.
  ReloadCacheEntry(VARIABLE_BOOT_ORDER);
  state.back();
  if (failed) MessageBoxIds(STR_ERROR, STR_BOOT_ORDER_NOT_SAVED);
}

void FillBootOrderRows(DeviceListPage& page, std::vector<uint16_t>& order) {
  for (const uint16_t number : order) {
    const BootOption* option = FindBootOption(number);
    page.AddRow(option ? GetBootOptionDescription(*option) : Format(u"Boot%04X", number), BootOptionDeviceKind(number));
  }
  MenuItem& list = *page.List().item;
  list.value = [&order] { return TypedValue::Order(order); };
  list.onClick = [&order](const WidgetEvent& event) {
    const std::span<const uint16_t> arranged = event.Value()->AsOrder();
    order.assign(arranged.begin(), arranged.end());
  };
}

}  // namespace

void OpenBootOrderPage(void (*back)()) {
  RunState<EditedBootOrder>().back = back;
  std::vector<uint16_t>& order = RunState<EditedBootOrder>().numbers = ReadBootOrder();
  DeviceListPage page(STR_BOOT_TITLE, STR_BOOT_ORDER, order.empty() ? STR_NO_BOOT_DEVICES : STR_BOOT_ORDER_HINT,
                      WidgetType::ReorderList, SaveBootOrder);
  FillBootOrderRows(page, order);
  page.Show();
}
