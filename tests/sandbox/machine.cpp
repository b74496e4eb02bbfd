/*
 * Joins the firmware services, the devices and the scheduler into the machine that a test drives.
 * The constructor clears what a restart would keep, and Restart then builds the rest anew: driver
 * globals, services, devices. Firmware code enters as tasks through Start or Run, while the input
 * methods change a device or queue a key and let the tasks run until they wait again. Much of the
 * state is global and not in the Machine object, so two machines would share it.
 */
#include "sandbox/machine.h"

#include <algorithm>
#include <utility>

#include "board/board.h"
#include "driver/layer_links.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/module_entry.h"
#include "sandbox/devices/devices.h"
#include "sandbox/firmware/acpi.h"
#include "sandbox/firmware/collation.h"
#include "sandbox/firmware/device_paths.h"
#include "sandbox/firmware/events.h"
#include "sandbox/firmware/images.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/firmware/runtime.h"
#include "sandbox/firmware/system.h"
#include "sandbox/firmware/volume.h"
#include "sandbox/hii/hii.h"
#include "sandbox/host/driver_state.h"
#include "sandbox/host/fail.h"
#include "sandbox/host/files.h"
#include "sandbox/host/scheduler.h"

uint64_t ReadTimeStampCounter() { return sandbox::TheClock().ReadTimeStamp(); }
// The sandbox's processor has no random number generator, so what is drawn rests on the other sources.
std::optional<uint64_t> ReadProcessorRandom() { return std::nullopt; }

namespace sandbox {
namespace {

// Enough passes of a message loop for an input to be dispatched, for what it deferred, and for the painting.
constexpr uint64_t SETTLING_POLLS = 6;
constexpr uint64_t SETTLING_LIMIT = 2 * SECOND;
constexpr uint64_t KEY_LIMIT = 10 * SECOND;
constexpr uint64_t IDLE_KEY_LIMIT = 200 * MILLISECOND;
constexpr uint64_t DRAG_STEP_MS = 20;

bool machineExists;
// Set by the first Restart in the process, when the driver's globals are still as loaded; from the
// second on they have to be renewed.
bool driverStateUsed;
EFI_HANDLE driverImage;

const Bytes& DriverPackageList() {
  static const Bytes packageList = ReadHostFile(SANDBOX_PACKAGE_LIST);
  return packageList;
}

void AddDriverImage() {
  driverImage = AddImageHandle(InstallVolume(), MakePath({MakeNode(NodeKind::VOLUME_FILE, BytesOf(DriverFileName()))}));
  // The interface points into a static that lasts as long as the process, so it stays valid
  // however long the handle is used.
  Install(driverImage, EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, DriverPackageList().data());
}

// Waiting must take time, even where the test has asked for time to stand still.
bool RunWithTime(const std::function<bool()>& condition, uint64_t limit) {
  // With a poll time of 0, a loop that does nothing but poll would never reach the deadline. The
  // test's own value is put back afterwards.
  const uint64_t pollTime = TheClock().PollTime();
  if (pollTime == 0) TheClock().SetPollTime(MILLISECOND);
  const bool met = RunTasksUntil(condition, limit);
  TheClock().SetPollTime(pollTime);
  return met;
}

// Runs until the current task is waiting for input, or has ended.
void Settle() {
  // Both counts are taken at the start, so only what happens from here on matters: with 40
  // fruitless polls so far, it waits for the 46th. Reaching the time limit is no failure, as a
  // busy task may neither poll nor end.
  const size_t tasks = TaskCount();
  const uint64_t polls = FruitlessPolls() + SETTLING_POLLS;
  RunTasksUntil([&] { return TaskCount() == 0 || TaskCount() < tasks || FruitlessPolls() >= polls; }, SETTLING_LIMIT);
}

// A stopped machine leaves its tasks unfinished for good, so that case is not reported as a hang.
void FinishDownTo(size_t tasks) {
  if (!RunWithTime([&] { return TaskCount() <= tasks; }, Machine::TIME_LIMIT_MS * MILLISECOND) && !StopReason()) {
    Fail("hang: the task still waits after %lu ms; the text screen shows\n%s", Machine::TIME_LIMIT_MS,
         TextScreen().Contents().c_str());
  }
}

void ReportPointer(int wheel = 0) {
  SendTabletReport(wheel);
  Settle();
}

// The order of the enum gives the bits: LEFT is 1, RIGHT is 2 and MIDDLE is 4.
uint8_t ButtonBit(Button button) { return static_cast<uint8_t>(1 << static_cast<int>(button)); }

}  // namespace

Machine::Machine(MachineConfig config) {
  // While this is in scope, `new` gives host memory, so that the sandbox's own allocations are not
  // counted as the firmware's.
  const HostMemory host;
  if (std::exchange(machineExists, true)) Fail("only one machine can exist at a time");
  config_ = config;
  // Variables, drives, programs, the volume and the clocks are not cleared by Restart itself, so
  // what an earlier machine left must go before it is called.
  EraseVariables();
  RemoveDrives();
  ForgetPrograms();
  LoadBuiltVolume();
  TheClock() = {};
  ClearRealTimeClock();
  Restart();
}

// The services stay, for whatever the test destroys after the machine.
Machine::~Machine() {
  ResetScheduler();
  Pool().StopFailing();
  machineExists = false;
}

void Machine::Restart() {
  const HostMemory host;
  // Drops the old tasks before the globals that they work on are renewed. It also ends the test if
  // a task tries to restart its own machine.
  ResetScheduler();
  if (std::exchange(driverStateUsed, true)) RenewDriverState();
  // The driver is not loaded yet, but its layers are linked: tests call the engine before entry too.
  ConnectLayers();
  stage_ = Stage::SERVICES;

  InitSystemTable();
  InstallHiiDatabase();
  InstallHiiString();
  InstallHiiFontAndImage();
  InstallHiiConfigRouting();
  InstallCollation();
  InstallDevicePathToText();
  InstallAcpi();
  AddDriverImage();
  // Needs driverImage, which AddDriverImage has just set, and that in turn needs the services
  // installed above.
  SetFirmwareTables(driverImage, &TheSystemTable());

  InitDisplay(config_.modes);
  InitTextConsole();
  InitKeyboard();
  InitTablet();
  if (config_.consoles) ConnectConsoles();
  ReconnectDrives();
}

void Machine::ConnectConsoles() {
  const HostMemory host;
  const NotificationLock lock;
  EFI_SYSTEM_TABLE& table = TheSystemTable();
  ConnectTextConsole(table);
  // Takes the console handle from the table only after ConnectTextConsole has been given that
  // table.
  ConnectDisplay(table.ConsoleOutHandle);
  ConnectKeyboard(table);
  ConnectTablet();
}

void Machine::InstallBoard() {
  // Does nothing once the board is in, so LoadDriver and PowerOn can call it without asking. Only
  // Restart sets the stage back.
  if (stage_ >= Stage::BOARD) return;
  stage_ = Stage::BOARD;
  AddStockVariables();
  Run(board::Install);
}

EFI_STATUS Machine::LoadDriver() {
  if (stage_ >= Stage::DRIVER) Fail("the driver is already loaded");
  InstallBoard();
  stage_ = Stage::DRIVER;
  // Remains the result if the machine stops before the entry returns. The task may refer to this
  // local, because Run comes back only when the task has ended or can no longer be resumed.
  EFI_STATUS status = EFI_ABORTED;
  if (!Stopped()) Run([&] { status = ModuleEntryPoint(driverImage, &TheSystemTable()); });
  return status;
}

void Machine::PowerOn() {
  InstallBoard();
  // True if the driver's entry has already been run, which then must not happen again. The task
  // takes a copy, since it may still be waiting after this function has returned.
  const bool loaded = std::exchange(stage_, Stage::DRIVER) == Stage::DRIVER;
  if (Stopped()) return;
  // One task, since the entry itself waits when there is a power-on password.
  Start([loaded] {
    if (!loaded) ModuleEntryPoint(driverImage, &TheSystemTable());
    board::RunBootManager();
  });
}

void Machine::PowerCycle() {
  Restart();
  PowerOn();
}

void Machine::Start(std::function<void()> task) {
  PushTask(std::move(task));
  Settle();
}

void Machine::Finish() {
  // Only the latest task has to end: with two waiting, this returns as soon as one is left.
  if (TaskCount() > 0) FinishDownTo(TaskCount() - 1);
}

void Machine::Run(std::function<void()> task) {
  PushTask(std::move(task));
  Finish();
}

void Machine::RunFor(uint64_t ms) {
  // The condition never holds, so only the time limit or a stop ends this. Without a task the idle
  // fibre keeps timers going.
  RunWithTime([] { return false; }, ms * MILLISECOND);
}

bool Machine::RunUntil(const std::function<bool()>& condition, uint64_t limitMs) {
  return RunWithTime(condition, limitMs * MILLISECOND);
}

bool Machine::Running() const { return TaskCount() > 0 && !Stopped(); }

std::optional<Stop> Machine::Stopped() const { return StopReason(); }

std::optional<Stop> Machine::RunUntilStopped(uint64_t limitMs) {
  RunFor(limitMs);
  return Stopped();
}

void Machine::Press(Key key, int times) {
  for (int i = 0; i < times; ++i) {
    QueueKey(key);
    // Remembered because the key may end the last task or stop the machine, after which waiting
    // for the queue to empty is pointless. With no task running, only a timer could read the key,
    // so the wait is far shorter. A key that nobody reads stays queued.
    const bool running = Running();
    RunTasksUntil([&] { return QueuedKeys() == 0 || Running() != running; }, running ? KEY_LIMIT : IDLE_KEY_LIMIT);
    Settle();
  }
}

void Machine::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(character);
}

void Machine::MoveTo(int x, int y) {
  Tablet().x = x;
  Tablet().y = y;
  ReportPointer();
}

void Machine::ButtonDown(Button button) {
  Tablet().buttons |= ButtonBit(button);
  ReportPointer();
}

void Machine::ButtonUp(Button button) {
  Tablet().buttons &= ~ButtonBit(button);
  ReportPointer();
}

void Machine::Click(int x, int y, Button button) {
  MoveTo(x, y);
  ButtonDown(button);
  ButtonUp(button);
}

void Machine::Drag(int fromX, int fromY, int toX, int toY, uint64_t ms) {
  MoveTo(fromX, fromY);
  ButtonDown();
  // The default of 400 ms makes 20 steps; anything below 40 ms makes one, which jumps straight to
  // the end.
  const int steps = std::max(static_cast<int>(ms / DRAG_STEP_MS), 1);
  for (int step = 1; step <= steps; ++step) {
    // Multiplying before dividing makes the last step land exactly on the target. From 0 to 50 in
    // 20 steps, the third gives 150 / 20 = 7.
    Tablet().x = fromX + (toX - fromX) * step / steps;
    Tablet().y = fromY + (toY - fromY) * step / steps;
    // RunFor follows instead of Settle, so that every step takes its share of the time.
    SendTabletReport(0);
    RunFor(DRAG_STEP_MS);
  }
  ButtonUp();
}

void Machine::Wheel(int notches) {
  // One report for each notch, with the firmware settling in between, so that notches are not
  // merged into one.
  for (int i = 0; i < std::abs(notches); ++i) ReportPointer(notches > 0 ? 1 : -1);
}

void Machine::QueueKey(Key key, uint64_t afterMs) { QueueKeystroke(key, afterMs); }

void Machine::QueueText(std::u16string_view text) {
  for (const char16_t character : text) QueueKey(character);
}

size_t Machine::QueuedKeys() const { return QueuedKeystrokes(); }

Clock& Machine::Clock() { return TheClock(); }

Drive& Machine::AddDrive(Bus bus, std::u16string_view label) {
  const HostMemory host;
  return AttachDrive(bus, label);
}

Bytes Machine::AddProgram(std::string_view name, std::function<EFI_STATUS(const Launch&)> main) {
  const HostMemory host;
  return RegisterProgram(name, std::move(main));
}

const std::vector<std::string>& Machine::StartedPrograms() const { return ProgramsStarted(); }

EFI_GUID Machine::DriverFile() { return DriverFileName(); }

void Machine::AddSection(const EFI_GUID& file, uint8_t type, std::span<const uint8_t> data) {
  const HostMemory host;
  AddVolumeSection(file, type, data);
}

void Machine::RemoveSections(const EFI_GUID& file, uint8_t type) { RemoveVolumeSections(file, type); }

EFI_HANDLE Machine::DriverImage() const { return driverImage; }

EFI_HANDLE Machine::Install(const EFI_GUID& protocol, const void* interface, EFI_HANDLE handle) {
  const HostMemory host;
  // Qualified, because the member of the same name hides the function of the namespace, which
  // takes the handle first.
  return sandbox::Install(handle, protocol, interface);
}

void Machine::UninstallAll(const EFI_GUID& protocol) {
  const HostMemory host;
  for (EFI_HANDLE handle : HandlesWith(protocol)) Uninstall(handle, protocol);
}

size_t Machine::ProtocolCount() const { return InterfaceCount(); }

size_t Machine::EventCount() const { return OpenEventCount(); }

void* Machine::AddPackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages, EFI_HANDLE driver) {
  const HostMemory host;
  EFI_HII_HANDLE handle = nullptr;
  if (IsError(NewPackageList(MakePackageList(guid, packages).data(), driver, &handle))) {
    Fail("this driver already has a package list of this GUID");
  }
  return handle;
}

void Machine::UpdatePackageList(void* handle, const std::vector<Bytes>& packages) {
  const HostMemory host;
  if (IsError(sandbox::UpdatePackageList(handle, MakePackageList({}, packages).data()))) Fail("no such package list");
}

void Machine::RemovePackageList(void* handle) {
  const HostMemory host;
  if (IsError(sandbox::RemovePackageList(handle))) Fail("no such package list");
}

void Machine::ReuseHiiHandle(void* handle) { sandbox::ReuseHiiHandle(handle); }

size_t Machine::HiiLanguageQueries() const { return LanguageQueries(); }

void* Machine::AddDriverStrings() {
  const HostMemory host;
  EFI_HII_HANDLE handle = nullptr;
  if (IsError(NewPackageList(DriverPackageList().data(), driverImage, &handle))) Fail("the driver's strings are there");
  return handle;
}

Bytes Machine::StringPackage(std::string_view language, const std::vector<std::u16string>& texts) {
  const HostMemory host;
  StringTable table{std::string(language)};
  // The id is raised before use, so lastId ends as the id of the last text.
  for (const std::u16string& text : texts) table.strings[++table.lastId] = text;
  return MakeStringPackage(table);
}

Bytes Machine::FormPackage(std::span<const uint8_t> opcodes) {
  const HostMemory host;
  return MakePackage(EFI_HII_PACKAGE_FORMS, opcodes);
}

std::vector<Bytes> Machine::AcpiTables() const {
  const HostMemory host;
  return InstalledAcpiTables();
}

}  // namespace sandbox
