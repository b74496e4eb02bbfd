/*
 * Answers what the power-on code asks about hot keys, the processor and start requests, and
 * selects the video mode for it, by forwarding each PostPages method to the function of the same
 * name.
 */
#include "pages/entry/post_pages.h"

#include "pages/actions/function_keys.h"
#include "pages/cpu/cpu_generation.h"
#include "pages/cpu/cpu_info_ops.h"
#include "pages/entry/setup_video_mode.h"
#include "pages/start_requests.h"

namespace {

// Without the leading :: each body would call its own method again.
class SetupPagesForPost final : public PostPages {
 public:
  std::span<const GuiHotKey> GuiHotKeyTable() const override { return ::GuiHotKeyTable(); }
  std::optional<uint32_t> ReadCoreMhz(std::span<const uint8_t> overclockSettings) const override {
    return ::ReadCoreMhz(overclockSettings);
  }
  uint8_t GetCpuGeneration() const override { return ::GetCpuGeneration(); }
  bool IsStartModeRequested() const override { return ::IsStartModeRequested(); }
  bool IsSecureEraseRequested() const override { return ::IsSecureEraseRequested(); }
  void SelectGopMode1024() override { ::SelectGopMode1024(); }
};

// Not const, because SelectGopMode1024 is a non-const method of the interface.
SetupPagesForPost pagesForPost;

}  // namespace

PostPages& PagesForPost() { return pagesForPost; }
