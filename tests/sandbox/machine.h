// The in-memory machine on which tests run the driver and the board as a Linux process.
//
//   sandbox::Machine machine;             // UEFI services and consoles, nothing of ours
//   machine.PowerOn();                    // or InstallBoard(), LoadDriver(), Start(...), Run(...)
//   machine.Press(sandbox::key::DELETE);
//   machine.Click(512, 300);
//   machine.RunFor(200);
//
// Firmware code runs on a fibre, which gives way to the test only where it polls, waits or stalls. Time is virtual, so
// nothing sleeps. A test may also call driver code directly; it then queues any keys beforehand with QueueKey. Misuse
// of a service (freeing what was not allocated, lowering the TPL by raising it) and hangs end the test with a trace.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/base.h"
#include "sandbox/clock.h"
#include "sandbox/drive.h"
#include "sandbox/keys.h"
#include "sandbox/nvram.h"
#include "sandbox/pool.h"
#include "sandbox/screen.h"

namespace sandbox {

enum class Button { LEFT, RIGHT, MIDDLE };

// Why the firmware no longer runs. The resets are in the order of the standard's reset types.
enum class Stop { COLD_RESET, WARM_RESET, SHUTDOWN, PLATFORM_RESET, POWER_CUT, HALTED };

struct MachineConfig {
  std::vector<Resolution> modes = {{800, 600}, {1024, 768}, {1920, 1080}};  // None: no graphics output.
  bool consoles = true;  // Otherwise they arrive with ConnectConsoles().
};

// One call of a program made with AddProgram.
struct Launch {
  EFI_HANDLE image = nullptr;
  Bytes loadOptions;
};

// Only one exists at a time. Each new one starts with the driver's and the board's globals as at load time.
class Machine {
 public:
  static constexpr uint64_t TIME_LIMIT_MS = 120'000;

  explicit Machine(MachineConfig config = {});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine();

  // The stages of a start. Each includes those before it that have not been gone through.
  void InstallBoard();
  EFI_STATUS LoadDriver();  // Runs the driver's entry and gives its status.
  void PowerOn();           // Starts the boot-manager phase and returns when that first waits.

  // Pulls the plug: NVRAM, drives, programs, the volume and the real-time clock stay; all else is as new, the driver's
  // globals too. Nothing that the driver allocated may be used afterwards.
  void Restart();
  void PowerCycle();  // Restart, then PowerOn.

  // Starts a task on the fibre and returns when it first waits or has ended. A task started while another waits runs
  // on top of it, as a callback would. What the task refers to must outlive it.
  void Start(std::function<void()> task);
  void Finish();                         // Runs until the latest task ends or the machine stops.
  void Run(std::function<void()> task);  // Start, then Finish.
  void RunFor(uint64_t ms);
  // Tries the condition whenever the firmware waits. False when time ran out or the machine stopped first.
  bool RunUntil(const std::function<bool()>& condition, uint64_t limitMs = TIME_LIMIT_MS);
  bool Running() const;  // A task has not ended, and the machine has not stopped.
  std::optional<Stop> Stopped() const;
  std::optional<Stop> RunUntilStopped(uint64_t limitMs = TIME_LIMIT_MS);

  // Each of these runs the firmware until it has taken the input and is waiting for more.
  void Press(Key key, int times = 1);
  void Type(std::u16string_view text);
  void MoveTo(int x, int y);  // In pixels of the current mode.
  void ButtonDown(Button button = Button::LEFT);
  void ButtonUp(Button button = Button::LEFT);
  void Click(int x, int y, Button button = Button::LEFT);
  void Drag(int fromX, int fromY, int toX, int toY, uint64_t ms = 400);
  void Wheel(int notches);  // Positive: away from the user.

  // These run nothing. A queued key can be read once afterMs have passed.
  void QueueKey(Key key, uint64_t afterMs = 0);
  void QueueText(std::u16string_view text);
  size_t QueuedKeys() const;

  sandbox::Clock& Clock();
  sandbox::Pool& Pool() { return pool_; }
  sandbox::Nvram& Nvram() { return nvram_; }
  sandbox::Screen& Screen() { return screen_; }
  sandbox::TextScreen& Text() { return text_; }
  void ConnectConsoles();

  Drive& AddDrive(Bus bus, std::u16string_view label = u"DRIVE");
  // Gives the bytes of a file that LoadImage accepts and whose StartImage calls the function. Without a function the
  // program halts the machine, as an operating system never returns.
  Bytes AddProgram(std::string_view name, std::function<EFI_STATUS(const Launch&)> main = {});
  const std::vector<std::string>& StartedPrograms() const;  // Their names, since the last restart.

  // The firmware volume starts as the one that the build made. Sections are added to the end of their file.
  static EFI_GUID DriverFile();
  void AddSection(const EFI_GUID& file, uint8_t type, std::span<const uint8_t> data);
  void RemoveSections(const EFI_GUID& file, uint8_t type);
  EFI_HANDLE DriverImage() const;

  // Installs on a new handle, or on the one given, and returns it.
  EFI_HANDLE Install(const EFI_GUID& protocol, const void* interface, EFI_HANDLE handle = nullptr);
  void UninstallAll(const EFI_GUID& protocol);
  size_t ProtocolCount() const;  // Interfaces on all handles.
  size_t EventCount() const;     // Open events.

  // Registers the packages (whole, each with its header) as another driver would; gives the HII handle.
  void* AddPackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages, EFI_HANDLE driver = nullptr);
  // Replaces the list's packages of each type that `packages` has, as an update by its driver would.
  void UpdatePackageList(void* handle, const std::vector<Bytes>& packages);
  void RemovePackageList(void* handle);
  // The next list added gets this handle, as the firmware may give the handle of a removed list to a new one.
  void ReuseHiiHandle(void* handle);
  size_t HiiLanguageQueries() const;  // GetLanguages calls since power was applied
  // The driver's own package list, as its entry registers it, for a test that does not run the entry.
  void* AddDriverStrings();
  // A string package in which texts[0] has the id 1.
  static Bytes StringPackage(std::string_view language, const std::vector<std::u16string>& texts);
  static Bytes FormPackage(std::span<const uint8_t> opcodes);

  std::vector<Bytes> AcpiTables() const;

 private:
  enum class Stage { SERVICES, BOARD, DRIVER };

  MachineConfig config_;
  sandbox::Pool pool_;
  sandbox::Nvram nvram_;
  sandbox::Screen screen_;
  sandbox::TextScreen text_;
  Stage stage_ = Stage::SERVICES;
};

}  // namespace sandbox
