// Fetching a release: the file over HTTPS, its unpacked image, the copy on
// the USB sticks, and the byte counts for the progress box.
#include "platform/board/download_progress.h"
#include "platform/debug_port.h"
#include "update/download.h"
#include "update/net/client_addresses.h"
#include "update/net/https_get.h"

namespace {

std::string_view TextOf(const CHAR8* text) { return std::string_view(reinterpret_cast<const char*>(text)); }

}  // namespace

EFI_STATUS Download_File(DownloadProtocol* This, const CHAR8* hostName, const CHAR8* path, UINT8 unzip, UINT8 copyToUsb,
                         UINT8** image, UINT64* imageSize) {
  if (This == nullptr || This->HTTPptr == nullptr || hostName == nullptr || path == nullptr ||
      (unzip != 0 && (image == nullptr || imageSize == nullptr))) {
    return EFI_INVALID_PARAMETER;
  }
  HTTPInstance& instance = *This->HTTPptr;
  DebugPortLine("Download_File");
  // A path that does not fit or carries control characters is refused.
  const auto url = BuildHttpsUrl(TextOf(hostName), TextOf(path));
  if (!url) return EFI_INVALID_PARAMETER;
  const auto address = FormatAddress(ClientAddresses().ResolvedServerAddress);
  const HttpsRequest request = {
      .Url = url->data(), .HostAddress = address.data(), .HostName = TextOf(hostName), .AcceptEncoding = unzip != 0};
  UINT8* body = nullptr;
  UINTN size = 0;
  EFI_STATUS status = SendReceive(request, &body, &size);
  // A body that came back with a failing status is freed with the instance's.
  instance.zipRom.Reset(body);
  instance.zipRomSize = body == nullptr ? 0 : size;
  DebugPortWrite("HttpsGet end, Status = ");
  DebugPortHex(StatusValue(status));
  DebugPortLine("");
  if (EFI_ERROR(status)) return status;
  if (unzip != 0) {
    status = UnzipDownloadedFile(instance);
    if (EFI_ERROR(status)) {
      DebugPortWrite("File Unzip fail, Status = ");
      DebugPortHex(StatusValue(status));
      DebugPortLine("");
      return status;
    }
    *image = instance.Rom.Get();
    *imageSize = instance.RomSize;
  }
  // The copy is a courtesy: a stick that cannot take it fails nothing.
  if (copyToUsb != 0) IgnoreStatus(CopyFileToUSB(instance, unzip));
  return status;
}

EFI_STATUS DownloadFileProgress(DownloadProtocol*, UINT64* total, UINT64* received) {
  // Looked up on every call: it is cheap, and never a stale interface.
  const auto* progress = LocateProtocolInterface<DOWNLOAD_PROGRESS_PROTOCOL>(DOWNLOAD_PROGRESS_PROTOCOL_GUID);
  if (progress == nullptr) {
    DebugPortLine("DownloadFileProgress: LocateProtocol - not found");
    return EFI_SUCCESS;
  }
  if (total != nullptr) *total = progress->TotalSize;
  if (received != nullptr) *received = progress->ReceivedSize;
  return EFI_SUCCESS;
}
