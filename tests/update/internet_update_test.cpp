// The dialogs and the order of the steps, over clients that only record. tests/emulator has the real ones.
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "pages/menu/page_display.h"
#include "sandbox/host/freed_secrets.h"
#include "update/flash_rig.h"
#include "update/link_dialogs.h"
#include "update/net/http_client.h"
#include "update/net/net_settings.h"
#include "update/net/net_support.h"
#include "update/verify_image.h"

namespace {

using namespace sandbox;
using Calls = std::vector<std::string>;

struct Internet : testing::Test {
  void SetUp() override { current = this; }

  void EnableStack() {
    rig.OpenUtility();
    rig.PressTwice(u"via Internet");
    ASSERT_TRUE(rig.Shows(u"reboots the system automatically"));
    rig.Click(u"Yes");
    ASSERT_EQ(rig.machine.Stopped(), Stop::COLD_RESET);
    rig.machine.PowerCycle();
    ASSERT_TRUE(rig.WaitFor(u"Please select the BIOS update method."));
  }

  void OpenNetworkPage(size_t controllerCount = 1) {
    EnableStack();
    controllers = controllerCount;
    rig.machine.Install(EFI_IP4_CONFIG_PROTOCOL::GUID, this);
    clients = &InstallNetClientProtocols(UpdateImageCheck());
    ReplaceClients(*clients);
    rig.PressTwice(u"via Internet");
  }

  // Records the call. It fails when it starts with `failing`.
  template <typename... Arguments>
  static EFI_STATUS Call(std::u16string_view format, const Arguments&... arguments) {
    const std::string call = UnicodeToAsciiDup(Format(format, arguments...));
    current->calls.push_back(call);
    return call.starts_with(current->failing) ? current->failure : EFI_SUCCESS;
  }

  template <typename Client>
  static EFI_STATUS EFIAPI List(Client*, UINTN* count, EFI_HANDLE** handles) {
    const uintptr_t numbers[] = {0, 1, 2};
    *handles = reinterpret_cast<EFI_HANDLE*>(PoolBuffer::CopyOf(BytesOf(numbers)).Release());
    *count = current->controllers;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI NoTransport(KoltDnsProtocol*, UINTN*, EFI_HANDLE**) { return EFI_NOT_FOUND; }
  // How often this driver holds the resolver open.
  static size_t ResolverOpens() {
    // Without opening it again.
    const NetClients& clients = *current->clients;
    EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
    UINTN count = 0;
    BootServices()->OpenProtocolInformation(clients.handle, &KoltDnsProtocol::GUID, &entries, &count);
    const PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owner(entries);
    return std::ranges::count_if(std::span(entries, count),
                                 [](const auto& entry) { return entry.AgentHandle == ImageHandle(); });
  }
  template <typename... Arguments>
  static EFI_STATUS EFIAPI Succeed(Arguments...) {
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Lease(KoltCableProtocol*, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* config) {
    *config = {{10, 0, 0, 5}, {255, 0, 0, 0}, 0, nullptr};
    return Call(u"dhcp %d", reinterpret_cast<uintptr_t>(controller));
  }
  static EFI_STATUS EFIAPI Dial(KoltPppoeProtocol*, EFI_HANDLE, PPPOEService**, const PppoeConfig* config) {
    // Kept apart, so that the calls hold no copy of it.
    current->password = config->Login_Password;
    return Call(u"pppoe %a", config->Login_Name);
  }
  static EFI_STATUS EFIAPI HangUp(KoltPppoeProtocol*, PPPOEService*) { return Call(u"hang up"); }
  static EFI_STATUS EFIAPI Resolve(KoltDnsProtocol*, DnsRecord*, const char*) {
    const EFI_IPv4_ADDRESS server = current->clients->settings->dnsServer;
    return Call(u"dns %s", server == PUBLIC_RESOLVER ? u"public" : Ipv4ToText(server));
  }
  static EFI_STATUS EFIAPI Connect(KoltHttpProtocol*, EFI_HANDLE controller, const EFI_IP4_IPCONFIG_DATA* config,
                                   HttpRecord*) {
    const bool routed = config && config->RouteTableSize > 0;
    if (!routed) return Call(u"http %d", reinterpret_cast<uintptr_t>(controller));
    return Call(u"http %s/%s by %s", Ipv4ToText(config->StationAddress), Ipv4ToText(config->SubnetMask),
                Ipv4ToText(config->RouteTable->GatewayAddress));
  }
  static EFI_STATUS EFIAPI Index(KoltHttpProtocol*, HttpRecord* http, const char* host, const char* path) {
    http->index.entries[0] = {u"NEW.ZIP", current->newest, {}, u"\\pub\\firmware"};
    current->indexUrl = std::string(host) + path;
    return Call(u"index");
  }
  static EFI_STATUS EFIAPI Download(KoltDownloadProtocol*, const char*, const char* path, BOOLEAN, BOOLEAN,
                                    uint8_t** image, UINTN* size) {
    BootServices()->Stall(3'000'000);
    *image = const_cast<uint8_t*>(current->rig.image.data());
    *size = current->rig.image.size();
    return Call(u"get %a", path);
  }
  // Waits on the network as a client does, for longer than any test lasts.
  static EFI_STATUS EFIAPI StalledDownload(KoltDownloadProtocol*, const char*, const char*, BOOLEAN, BOOLEAN, uint8_t**,
                                           UINTN*) {
    const EFI_STATUS status = PollUntil([] { return false; }, [] { BootServices()->Stall(10'000); }, 3600);
    return Call(u"get %a", status == EFI_ABORTED ? "aborted" : "ended");
  }
  static EFI_STATUS EFIAPI Progress(KoltDownloadProtocol*, uint64_t* total, uint64_t* received) {
    *total = 200;
    *received = 84;
    return EFI_SUCCESS;
  }

  static void ReplaceClients(const NetClients& clients) {
    clients.koltcable->DeviceHandle = List;
    clients.koltcable->Start = Lease;
    clients.koltpppoe->DeviceHandle = List;
    clients.koltpppoe->PPPOEInit = Dial;
    clients.koltpppoe->Discovery = Succeed;
    clients.koltpppoe->Session = Succeed;
    clients.koltpppoe->Stop = HangUp;
    clients.koltdns->DNSDeviceHandle = List;
    clients.koltdns->DNSInit = Succeed;
    clients.koltdns->DNSConnect = Succeed;
    clients.koltdns->GetIPbyName = Resolve;
    clients.kolthttp->DeviceHandle = List;
    clients.kolthttp->HTTPConnect = Connect;
    clients.kolthttp->Disconnect = Succeed;
    clients.kolthttp->GET_Idx = Index;
    clients.koltdownload->Download_File = Download;
    clients.koltdownload->GetDownloadProgress = Progress;
  }

  Calls TakeCalls() { return std::exchange(calls, {}); }

  static inline Internet* current;
  LinkSettings login;  // outlives the rig's dialogs
  const NetClients* clients = nullptr;
  FlashRig rig;
  size_t controllers = 1;
  uint64_t newest = 2502;
  std::string failing = "nothing";
  EFI_STATUS failure = EFI_TIMEOUT;
  Calls calls;
  std::string indexUrl;
  std::string password;
};

TEST_F(Internet, ANewerVersionIsDownloadedAndFlashed) {
  OpenNetworkPage(2);
  failing = "dhcp 0";
  rig.Click(u"Next");
  rig.Click(u"PPPoE");
  rig.Click(u"DHCP");
  EXPECT_EQ(calls, Calls());
  rig.Screenshot("net_types");
  rig.Click(u"Next");
  EXPECT_EQ(TakeCalls(), (Calls{"dhcp 0", "dhcp 1", "dns public", "http 1", "index"}));
  EXPECT_EQ(indexUrl, std::string(UPDATE_HOST) + "/pub/KOLT/mb/idx/AM4/private/VYR-TREMBLOIR-VII-KARN.idx");
  rig.Screenshot("net_offer");

  rig.Click(u"Cancel");
  rig.Click(u"Internet (Online)");
  EXPECT_EQ(TakeCalls(), Calls{"index"});
  rig.Click(u"OK");
  ASSERT_TRUE(rig.WaitFor(u"42"));
  rig.Screenshot("net_download");
  ASSERT_TRUE(rig.WaitFor(u"Download successfully!"));
  EXPECT_EQ(calls, Calls{"get /pub/firmware/NEW.ZIP"});
  rig.Click(u"Yes");
  EXPECT_EQ(rig.machine.RunUntilStopped(10'000), Stop::COLD_RESET);
  EXPECT_EQ(rig.flashes, 1);
}

TEST_F(Internet, FixedAddressesAreUsedAndASilentResolverIsReplacedTwice) {
  OpenNetworkPage();
  rig.PressTwice(u"Fixed IP");
  for (const int octet : {192, 0, 2, 7, 255, 255, 255, 0, 192, 0, 2, 1, 10, 9, 8, 7}) {
    rig.Type(Format(u"%d", octet));
    rig.Press(key::TAB);
  }
  rig.Screenshot("net_fixed");
  failing = "dns";
  rig.Press(key::ENTER);
  EXPECT_EQ(TakeCalls(), (Calls{"dns 10.9.8.7", "dns public", "dns public"}));
  EXPECT_TRUE(rig.Shows(u"Connection Failed."));
  rig.Click(u"OK");

  failing = "nothing";
  newest = 2501;
  rig.machine.Nvram().SetValue(u"FTMActiveFlag", BoardVariableGuid, uint8_t{0});
  rig.Click(u"Internet (Offline)");
  rig.PressTwice(u"Fixed IP");
  rig.Type(u"198");
  rig.Click(u"OK");
  EXPECT_EQ(calls, (Calls{"dns 10.9.8.7", "http 198.0.2.7/255.255.255.0 by 192.0.2.1", "index"}));
  EXPECT_TRUE(indexUrl.starts_with(std::string(DOWNLOAD_HOST) + "/pub/KOLT/mb/idx/Z2/"));
  EXPECT_TRUE(rig.Shows(u"BIOS version is already up to date!"));
}

TEST_F(Internet, AWrongSignatureKeepsTheSessionAndAFailedDownloadEndsIt) {
  OpenNetworkPage();
  rig.PressTwice(u"PPPoE");
  rig.Type(u"-me@isp");
  rig.Press(key::ENTER);
  rig.Type(std::u16string(45, u'p'));
  rig.Screenshot("net_pppoe");
  rig.Click(u"OK");
  EXPECT_EQ(TakeCalls().at(0), "pppoe -me@isp");
  EXPECT_EQ(password, std::string(40, 'p'));

  failing = "get";
  failure = EFI_SECURITY_VIOLATION;
  rig.Click(u"OK");
  ASSERT_TRUE(rig.WaitFor(u"not a UEFI BIOS!"));
  rig.Press(key::ENTER);
  failure = EFI_CRC_ERROR;
  rig.Click(u"Internet (Online)");
  rig.Click(u"OK");
  ASSERT_TRUE(rig.WaitFor(u"File not found!"));
  EXPECT_EQ(calls.back(), "hang up");
  rig.Settle();
  rig.Screenshot("net_error");
  rig.Click(u"OK");
  EXPECT_TRUE(rig.Shows(u"Internet (Offline)"));
  EXPECT_TRUE(rig.machine.StartedPrograms().empty());
}

TEST_F(Internet, EscEndsTheDownloadAndKeepsTheLink) {
  OpenNetworkPage();
  clients->koltdownload->Download_File = StalledDownload;
  rig.PressTwice(u"DHCP");
  TakeCalls();
  rig.machine.QueueKey(key::ESC, 2000);
  rig.Click(u"OK");
  ASSERT_TRUE(rig.machine.RunUntil([&] { return !calls.empty(); }, 10'000));
  rig.Settle();
  EXPECT_EQ(TakeCalls(), Calls{"get aborted"});
  EXPECT_FALSE(rig.Shows(u"File not found!"));
  rig.Click(u"Internet (Online)");
  EXPECT_EQ(TakeCalls(), Calls{"index"});
}

TEST_F(Internet, AResolverWithNothingToRunOnIsLetGo) {
  OpenNetworkPage();
  EXPECT_EQ(ResolverOpens(), 1u);
  clients->koltdns->DNSDeviceHandle = NoTransport;
  rig.Click(u"Next");
  rig.Click(u"DHCP");
  rig.Click(u"Next");
  EXPECT_EQ(TakeCalls(), Calls{"dhcp 0"});
  EXPECT_TRUE(rig.Shows(u"Connection Failed."));
  EXPECT_EQ(ResolverOpens(), 0u);
}

TEST_F(Internet, EnterInThePasswordFieldHandsThePasswordOver) {
  rig.OpenSetup();
  ShowPppoeDialog(
      login, [] {}, [] {});
  rig.Type(u"me");
  rig.Press(key::ENTER);
  rig.Type(u"secret");
  EXPECT_EQ(login.password, u"");
  rig.Press(key::ENTER);
  EXPECT_EQ(login.password, u"secret");
  EXPECT_EQ(login.account, u"");
}

// The password goes from the settings to its field and back, and through a connection that fails.
TEST_F(Internet, NoFreedBlockHoldsThePppoePassword) {
  constexpr std::u16string_view PASSWORD = u"Hush-7x-quiet-and-long-too";
  OpenNetworkPage();
  // Its start stands for any piece of it.
  const FreedSecretWatch watch({BytesIn(PASSWORD.substr(0, 4))});
  rig.PressTwice(u"PPPoE");
  rig.Type(u"me");
  rig.Press(key::ENTER);
  rig.Type(PASSWORD);
  rig.Press(key::ENTER);
  rig.Click(u"Back");
  rig.PressTwice(u"PPPoE");
  failing = "pppoe";
  rig.Click(u"OK");
  EXPECT_EQ(TakeCalls().at(0), "pppoe me");
  EXPECT_EQ(password, UnicodeToAsciiDup(PASSWORD));
  ASSERT_TRUE(rig.Shows(u"Connection Failed."));
  rig.Click(u"OK");
  EXPECT_EQ(watch.Copies(), 0);
}

TEST_F(Internet, AStackThatCannotBeEnabledDoesNotReset) {
  rig.OpenUtility();
  rig.PressTwice(u"via Internet");
  rig.Click(u"No");
  rig.machine.Nvram().FailWritesOf(u"NetworkStackVar");
  rig.Click(u"Next");
  rig.Click(u"Yes");
  EXPECT_TRUE(rig.Shows(u"could not be enabled"));
}

}  // namespace
