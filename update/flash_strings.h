// The update tool's item ids and the strings of the driver's package that
// its page and questions use.
#pragma once

#include <cstdint>

#include "platform/owned.h"
#include "platform/uefi/hii.h"

namespace FlashItem {
inline constexpr uint32_t kPage = 0xAB800;
inline constexpr uint32_t kRunningPanel = 0xAB801;
inline constexpr uint32_t kFilePanel = 0xAB803;
inline constexpr uint32_t kTitle = 0xAB804;
inline constexpr uint32_t kHelpPanel = 0xAB805;
inline constexpr uint32_t kRunningLabel = 0xAB806;
inline constexpr uint32_t kRunningModel = 0xAB807;
inline constexpr uint32_t kRunningVersion = 0xAB808;
inline constexpr uint32_t kRunningDate = 0xAB809;
inline constexpr uint32_t kPathLine = 0xAB80A;
inline constexpr uint32_t kDriveLabel = 0xAB80B;
inline constexpr uint32_t kFolderLabel = 0xAB80C;
inline constexpr uint32_t kStorageLabel = 0xAB812;
inline constexpr uint32_t kDriveList = 0xAB815;
inline constexpr uint32_t kFileList = 0xAB816;
inline constexpr uint32_t kFileLabel = 0xAB819;
inline constexpr uint32_t kImageModel = 0xAB81A;
inline constexpr uint32_t kImageVersion = 0xAB81B;
inline constexpr uint32_t kImageDate = 0xAB81C;
inline constexpr uint32_t kHelpTitle = 0xAB81F;
inline constexpr uint32_t kHelpText = 0xAB820;
inline constexpr uint32_t kStatusLine = 0xAB821;
inline constexpr uint32_t kProgressBar = 0xAB822;
inline constexpr uint32_t kExit = 0xAB824;
inline constexpr uint32_t kInternetFrame = 0xAB80D;
inline constexpr uint32_t kInternetButton = 0xAB80E;
inline constexpr uint32_t kInternetLine = 0xAB80F;
// The update-method page.
inline constexpr uint32_t kMethodPage = 0xAB825;
inline constexpr uint32_t kMethodGround = 0xAB827;
inline constexpr uint32_t kMethodFrame = 0xAB828;
inline constexpr uint32_t kMethodTitle = 0xAB829;
inline constexpr uint32_t kMethodQuestion = 0xAB82A;
inline constexpr uint32_t kMethodLine = 0xAB82B;
inline constexpr uint32_t kMethodButtons = 0xAB82C;
inline constexpr uint32_t kStorageMethod = 0xAB82D;
inline constexpr uint32_t kMethodMark = 0xAB82E;
inline constexpr uint32_t kInternetMethod = 0xAB82F;
inline constexpr uint32_t kMethodNext = 0xAB830;
inline constexpr uint32_t kMethodKeys = 0xAB842;
// The rows of the two lists.
inline constexpr uint32_t kDriveRow = 0xAB840;
inline constexpr uint32_t kFileRow = 0xAB841;
}  // namespace FlashItem

namespace FlashString {
inline constexpr EFI_STRING_ID kUpdateDone = 555;
inline constexpr EFI_STRING_ID kReallyUpdate = 556;
inline constexpr EFI_STRING_ID kNotUefiBios = 557;
inline constexpr EFI_STRING_ID kReadingFailed = 558;
inline constexpr EFI_STRING_ID kReadThisFile = 559;
inline constexpr EFI_STRING_ID kLeaveTool = 563;
inline constexpr EFI_STRING_ID kProcessing = 564;
inline constexpr EFI_STRING_ID kStatusText = 565;
inline constexpr EFI_STRING_ID kExitButton = 568;
inline constexpr EFI_STRING_ID kToolTitle = 569;
inline constexpr EFI_STRING_ID kFlashBlock = 570;
inline constexpr EFI_STRING_ID kFilePathPrefix = 571;
inline constexpr EFI_STRING_ID kPathLineText = 572;
inline constexpr EFI_STRING_ID kDriveTitle = 573;
inline constexpr EFI_STRING_ID kFolderTitle = 574;
inline constexpr EFI_STRING_ID kFileBlock = 575;
inline constexpr EFI_STRING_ID kModelPrefix = 576;
inline constexpr EFI_STRING_ID kRunningModelLine = 577;
inline constexpr EFI_STRING_ID kVersionPrefix = 578;
inline constexpr EFI_STRING_ID kRunningVersionLine = 579;
inline constexpr EFI_STRING_ID kDatePrefix = 580;
inline constexpr EFI_STRING_ID kRunningDateLine = 581;
inline constexpr EFI_STRING_ID kImageModelLine = 583;
inline constexpr EFI_STRING_ID kImageVersionLine = 585;
inline constexpr EFI_STRING_ID kImageDateLine = 586;
inline constexpr EFI_STRING_ID kHelpTitleText = 587;
inline constexpr EFI_STRING_ID kHelpLine = 589;
inline constexpr EFI_STRING_ID kToolBoxTitle = 591;
inline constexpr EFI_STRING_ID kEmptyTitle = 592;
inline constexpr EFI_STRING_ID kMethodTitleText = 593;
inline constexpr EFI_STRING_ID kMethodQuestionText = 594;
inline constexpr EFI_STRING_ID kViaStorage = 595;
inline constexpr EFI_STRING_ID kViaInternet = 596;
inline constexpr EFI_STRING_ID kInternetLabel = 597;
inline constexpr EFI_STRING_ID kInternetOffline = 599;
inline constexpr EFI_STRING_ID kNextButton = 631;
inline constexpr EFI_STRING_ID kStorageDevices = 635;
inline constexpr EFI_STRING_ID kMethodKeysText = 752;
}  // namespace FlashString

// The driver's string in the current language; an empty text when missing.
PoolPtr<CHAR16> HiiStringOrEmpty(EFI_STRING_ID id);
