#include "update/net/udp_channel.h"

#include "platform/firmware.h"

namespace {

constexpr uint16_t DNS_PORT = 53;
constexpr unsigned WAIT_SECONDS = 10;

}  // namespace

Udp4pack::Udp4pack(EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnetMask, EFI_IPv4_ADDRESS resolver)
    : session_{station, 0, resolver, DNS_PORT}, subnetMask_(subnetMask) {}

EFI_STATUS Udp4pack::Connect(EFI_HANDLE device, const EFI_IP4_IPCONFIG_DATA* config) {
  EFI_STATUS status = LogFailure("Open Udp Protocol Fail Status = %r\n", udp_.Open(device));
  if (!IsError(status)) status = InitializeInstanceData();
  if (!IsError(status)) status = LogFailure("UDP Configure Fail = %r\n", Udp4ConfigureSession());
  if (!IsError(status)) status = LogFailure("DNS add route table fail = %r\n", AddGatewayRoutes(udp_.get(), config));
  if (IsError(status)) udp_.Close();
  return status;
}

EFI_STATUS Udp4pack::InitializeInstanceData() {
  const EFI_STATUS status = transmitted_.Create();
  return IsError(status) ? status : received_.Create();
}

EFI_STATUS Udp4pack::Udp4ConfigureSession() {
  EFI_UDP4_CONFIG_DATA config = {
      .AcceptBroadcast = true,
      .AllowDuplicatePort = true,
      .TimeToLive = 64,
      .StationAddress = session_.SourceAddress,
      .SubnetMask = subnetMask_,
      .RemoteAddress = session_.DestinationAddress,
      .RemotePort = session_.DestinationPort,
  };
  EFI_STATUS status = udp_->Configure(udp_.get(), &config);
  if (!IsError(status)) status = udp_->GetModeData(udp_.get(), &config, nullptr, nullptr, nullptr);
  session_.SourcePort = config.StationPort;
  return status;
}

EFI_STATUS Udp4pack::Await(EFI_STATUS queued, const FlagEvent& done, EFI_UDP4_COMPLETION_TOKEN& token) {
  if (IsError(queued)) return queued;
  const EFI_STATUS status = PollUntil([&] { return done.IsSet(); }, [&] { udp_->Poll(udp_.get()); }, WAIT_SECONDS);
  if (!IsError(status)) return token.Status;
  udp_->Cancel(udp_.get(), &token);
  return status;
}

EFI_STATUS Udp4pack::UdpTransmit(ByteSpan datagram) {
  if (!udp_) return EFI_NOT_STARTED;
  const auto size = static_cast<uint32_t>(datagram.size());
  EFI_UDP4_TRANSMIT_DATA data = {&session_, nullptr, size, 1, {{size, const_cast<uint8_t*>(datagram.data())}}};
  transmitToken_ = {transmitted_.Arm(), EFI_NOT_READY, {.TxData = &data}};
  return Await(udp_->Transmit(udp_.get(), &transmitToken_), transmitted_, transmitToken_);
}

EFI_STATUS Udp4pack::UDPReceive(std::vector<uint8_t>& datagram) {
  if (!udp_) return EFI_NOT_STARTED;
  receiveToken_ = {received_.Arm(), EFI_NOT_READY};
  const EFI_STATUS status = Await(udp_->Receive(udp_.get(), &receiveToken_), received_, receiveToken_);
  if (IsError(status)) return LogFailure("DNSReceive failed: %r\n", status);

  const EFI_UDP4_RECEIVE_DATA& data = *receiveToken_.Packet.RxData;
  const NetFragment first = data.FragmentCount > 0 ? data.FragmentTable[0] : NetFragment{};
  const auto* bytes = static_cast<const uint8_t*>(first.FragmentBuffer);
  datagram.assign(bytes, bytes + first.FragmentLength);
  BootServices()->SignalEvent(data.RecycleSignal);
  return EFI_SUCCESS;
}
