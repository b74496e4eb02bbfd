#include "update/net/mnp_channel.h"

#include "engine/support/print.h"
#include "platform/byte_writer.h"
#include "platform/firmware.h"

namespace {

// A controller that no longer sends must not use up the pool.
constexpr size_t MAX_PENDING_TRANSMISSIONS = 64;

std::vector<uint8_t> RebuildFrame(const EFI_MANAGED_NETWORK_RECEIVE_DATA& data) {
  const auto bytesAt = [](const void* start, size_t size) {
    return ByteSpan(static_cast<const uint8_t*>(start), size);
  };
  ByteWriter frame;
  frame.WriteBytes(bytesAt(data.DestinationAddress, sizeof(EthernetAddress)));
  frame.WriteBytes(bytesAt(data.SourceAddress, sizeof(EthernetAddress)));
  return frame.WriteBigEndian(data.ProtocolType).WriteBytes(bytesAt(data.PacketData, data.DataLength)).Take();
}

}  // namespace

EFI_STATUS MnpChannel::Open(EFI_HANDLE controller, uint16_t etherType) {
  EFI_SIMPLE_NETWORK_MODE mode = {};
  EFI_STATUS status = LogFailure("Open Mnp Protocol Fail= %r\n", mnp_.Open(controller));
  if (!IsError(status)) status = PppoeSetEtherType(etherType);
  if (!IsError(status)) status = mnp_->GetModeData(mnp_.get(), nullptr, &mode);
  ownMac_ = mode.CurrentAddress.Ethernet();
  mediaHeaderSize_ = mode.MediaHeaderSize;
  return status;
}

void MnpChannel::Close() {
  if (!mnp_) return;
  // At this level the aborted token's notification cannot run before its event is closed.
  const ScopedTpl tpl(TPL_CALLBACK);
  mnp_->Cancel(mnp_.get(), nullptr);
  mnp_.Close();
  CloseTimerEvent(&receiveToken_.Event);
  transmissions_.clear();
}

EFI_STATUS MnpChannel::PppoeSetEtherType(uint16_t etherType) {
  EFI_MANAGED_NETWORK_CONFIG_DATA config = {
      .ProtocolTypeFilter = etherType,
      .EnableUnicastReceive = true,
      .EnableBroadcastReceive = true,
      .FlushQueuesOnReset = true,
  };
  return LogFailure("Mnp Configuration Data Fail = %r\n", mnp_->Configure(mnp_.get(), &config));
}

EFI_STATUS MnpChannel::StartReceiving(std::function<void(ByteSpan)> handler) {
  if (receiveToken_.Event) return EFI_ALREADY_STARTED;
  handler_ = std::move(handler);
  EFI_STATUS status = BootServices()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PppoeFrameReceivedNotify, this,
                                                  &receiveToken_.Event);
  if (!IsError(status)) status = ArmReceive();
  if (IsError(status)) CloseTimerEvent(&receiveToken_.Event);
  return status;
}

EFI_STATUS MnpChannel::ArmReceive() {
  receiveToken_.Status = EFI_NOT_READY;
  receiveToken_.Packet.RxData = nullptr;
  return LogFailure("Mnp Receive Fail = %r\n", mnp_->Receive(mnp_.get(), &receiveToken_));
}

void EFIAPI MnpChannel::PppoeFrameReceivedNotify(EFI_EVENT, void* context) {
  static_cast<MnpChannel*>(context)->OnFrameReceived();
}

void MnpChannel::OnFrameReceived() {
  const EFI_MANAGED_NETWORK_RECEIVE_DATA* data = receiveToken_.Packet.RxData;
  if (IsError(receiveToken_.Status) || !data) return DebugPrint("Mnp error, Status=%r.\n", receiveToken_.Status);
  const std::vector<uint8_t> frame = RebuildFrame(*data);
  BootServices()->SignalEvent(data->RecycleEvent);
  handler_(frame);
  ArmReceive();
}

void MnpChannel::PPPOE_Send_Frame(std::vector<uint8_t> frame) {
  std::erase_if(transmissions_, [](const auto& transmission) { return transmission->done.IsSet(); });
  auto transmission = std::make_unique<Transmission>();
  transmission->frame = std::move(frame);
  if (!mnp_ || transmissions_.size() == MAX_PENDING_TRANSMISSIONS) return;
  if (IsError(transmission->done.Create())) return;
  const auto size = static_cast<uint32_t>(transmission->frame.size());
  transmission->data = {.DataLength = size - mediaHeaderSize_,
                        .HeaderLength = static_cast<uint16_t>(mediaHeaderSize_),
                        .FragmentCount = 1,
                        .FragmentTable = {{size, transmission->frame.data()}}};
  transmission->token = {transmission->done.Arm(), EFI_NOT_READY, {.TxData = &transmission->data}};
  if (IsError(LogFailure("Mnp Transmit Fail = %r\n", mnp_->Transmit(mnp_.get(), &transmission->token)))) return;
  transmissions_.push_back(std::move(transmission));
}
