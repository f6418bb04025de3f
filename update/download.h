// The download side of the network client: the release file fetched from the
// update server is unpacked here into the firmware image and copied to every
// USB stick under DownloadFileName.
#pragma once

#include <string_view>

#include "update/netclient.h"

// Name of the copy written to USB sticks: the archive entry's name once an
// unpack succeeds and that name is a plain file name, else kDefaultDownloadName.
inline constexpr CHAR16 kDefaultDownloadName[] = u"\\Download.zip";
extern CHAR16 DownloadFileName[kEntryNameCapacity];

// True for a name that opens a file in a volume's root and nothing else: not
// empty, not "." or "..", no path separator, drive colon or control character.
bool IsPlainFileName(std::u16string_view name);

// Unpacks the first entry of the downloaded archive (zipRom) into Rom and
// sets outFileName and DownloadFileName. An archive that does not decode
// completely, or whose data does not match its CRC-32, gives EFI_CRC_ERROR;
// a malformed header gives the error of ReadZipLocalEntry. On failure the
// instance is unchanged.
[[nodiscard]] EFI_STATUS UnzipDownloadedFile(HTTPInstance& instance);

// The download interface of the network client; the consumer stores the
// instance of its connected HTTP session in HTTPptr.
struct DownloadProtocol {
  HTTPInstance* HTTPptr;
  EFI_STATUS(EFIAPI* Download_File)(DownloadProtocol* This, const CHAR8* hostName, const CHAR8* path, UINT8 unzip,
                                    UINT8 copyToUsb, UINT8** image, UINT64* imageSize);
  EFI_STATUS(EFIAPI* DownloadFileProgress)(DownloadProtocol* This, UINT64* total, UINT64* received);
};
static_assert(offsetof(DownloadProtocol, DownloadFileProgress) == 16);

// The transfer steps, defined beside the HTTPS client and the file access
// that they need: fetch and unpack a release, copy it to USB sticks, and
// report the byte counts of the running transfer.
[[nodiscard]] EFI_STATUS Download_File(DownloadProtocol* This, const CHAR8* hostName, const CHAR8* path, UINT8 unzip,
                                       UINT8 copyToUsb, UINT8** image, UINT64* imageSize);
[[nodiscard]] EFI_STATUS CopyFileToUSB(HTTPInstance& instance, UINT8 unzipped);
[[nodiscard]] EFI_STATUS DownloadFileProgress(DownloadProtocol* This, UINT64* total, UINT64* received);
