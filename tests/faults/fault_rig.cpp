/*
 * Prepares the machine and runs fault trials on it. Sweep picks the case numbers and passes each
 * to Try, which forks; the child's exit status carries the result back to the parent's test.
 */
#include "faults/fault_rig.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "pages/menu/page_display.h"

FaultRig::FaultRig() {
  sandbox::Drive& stick = machine.AddDrive(sandbox::Bus::USB);
  stick.Write(u"\\EFI\\BOOT\\BOOTX64.EFI", machine.AddProgram("system"));
  stick.Write(u"\\junk.CAP", sandbox::Bytes(4096, 0x5A));
  stick.Write(u"\\junk.CMO", sandbox::Bytes(512, 0xA5));
  machine.AddDrive(sandbox::Bus::SATA).Write(u"\\notes.txt", {1});
}

void FaultRig::Try(const std::string& name, const std::function<void()>& trial) {
  // Output still buffered at the fork would be printed by both processes.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    // The child inherits the results recorded so far, so only new ones may count against this
    // trial.
    const int earlierFailures = result.total_part_count();
    trial();
    std::fflush(nullptr);
    _exit(result.total_part_count() != earlierFailures);
  }
  // Stays nonzero if waiting fails, so that counts as a failure, as a crash of the child does.
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0) << "in trial " << name;
}

void FaultRig::Sweep(size_t count, size_t sample, const std::function<void(size_t)>& trial) {
  ASSERT_GT(count, 0u);
  // Rounding up keeps the number of trials within the sample: 1000 cases with a sample of 60 give
  // a stride of 17 and 59 trials.
  const size_t stride = std::getenv("SETUPFRONT_ALL_FAULTS") ? 1 : count / sample + 1;
  for (size_t index = 0; index < count; index += stride) Try(std::to_string(index), [&] { trial(index); });
  std::printf("tried %zu of %zu cases\n", (count + stride - 1) / stride, count);
}

bool FaultRig::IsSetupOpen() { return ShownPage() != nullptr; }

bool FaultRig::ReachesBootOrSetup() {
  const auto reached = [this] { return Booted() || IsSetupOpen(); };
  return machine.RunUntil(reached, 30'000) || reached();
}

uint64_t NumberFromEnvironment(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  // Base 0 also accepts hexadecimal with 0x and octal with a leading 0. Text without a number
  // gives 0, not the fallback.
  return text ? std::strtoull(text, nullptr, 0) : fallback;
}
