/*
 * Checks how pictures are found, decoded, cached and replaced, with files on a simulated USB drive
 * and sections in the simulated firmware. The tests compare the returned pointers, since an equal
 * pointer shows that a picture came from the cache or is the shared placeholder. Each test has its
 * own machine and loader, so no cached picture passes from one to the next.
 */
#include "gui/images/image_loader.h"

#include <gtest/gtest.h>

#include "board/image_resources.h"
#include "kit/pixel_checks.h"
#include "kit/sample_pictures.h"
#include "pictures/cursor.h"
#include "platform/firmware.h"
#include "platform/uefi/firmware_volume.h"
#include "sandbox/machine.h"

namespace {

constexpr EFI_GUID SOME_GUID = Guid("11111111-2222-3333-4444-555555555555");

class ImageLoaderTest : public testing::Test {
 protected:
  sandbox::Machine machine;
  // Must stay below `machine`, which has to exist when the drive is added.
  sandbox::Drive& drive = machine.AddDrive(sandbox::Bus::USB);
};

TEST_F(ImageLoaderTest, AFileIsDecodedOnceAndAFailureIsNotRemembered) {
  CImageLoader loader;
  // Gives null, not a placeholder, because this drive has no invalid.png.
  EXPECT_EQ(loader.LoadImageByPath("file://a.jpg"), nullptr);
  drive.Write(u"\\a.jpg", Sample("420.jpg").file);
  const kit::Bitmap* picture = loader.LoadImageByPath("file://a.jpg");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 37);
  EXPECT_EQ(drive.OpenFiles(), 0u);
  // With the drive gone, only the cache can answer.
  drive.Unplug();
  EXPECT_EQ(loader.LoadImageByPath("file://a.jpg"), picture);
}

TEST_F(ImageLoaderTest, EveryKindOfFailureGivesThePlaceholder) {
  drive.Write(u"\\invalid.png", Sample("rgba.png").file);
  drive.Write(u"\\bad.jpg", Sample("progressive.jpg").file);
  CImageLoader loader;
  const kit::Bitmap* placeholder = loader.LoadImageByPath("file://missing.png");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(loader.LoadImageByPath("file://bad.jpg"), placeholder);
  EXPECT_EQ(loader.LoadResourceImage(SOME_GUID, 0), placeholder);
  EXPECT_EQ(loader.LoadResourceImage(GuiImagePackGuid, PICTURE_CURSOR_ARROW), placeholder);
  // Four pixels need 16 bytes and get none.
  EXPECT_EQ(loader.StorePixelImage({}, 2, 2, SOME_GUID), placeholder);
}

TEST_F(ImageLoaderTest, TheBoardServesThePackAndPicturesOutliveIt) {
  board::InstallImageResources();
  auto* resources = LocateProtocol<ImageResourceProtocol>();
  EXPECT_EQ(resources->OpenImageSet(&SOME_GUID), EFI_NOT_FOUND);
  ASSERT_EQ(resources->OpenImageSet(&GuiImagePackGuid), EFI_SUCCESS);
  CImageLoader loader;
  const kit::Bitmap* arrow = loader.LoadResourceImage(GuiImagePackGuid, PICTURE_CURSOR_ARROW);
  const kit::Bitmap* hand = loader.LoadResourceImage(GuiImagePackGuid, PICTURE_CURSOR_HAND);
  EXPECT_EQ(loader.LoadResourceImage(GuiImagePackGuid, 0xFFFF), nullptr);
  EXPECT_EQ(resources->CloseImageSet(&GuiImagePackGuid), EFI_SUCCESS);

  ASSERT_TRUE(arrow && hand);
  EXPECT_EQ(arrow->Bounds(), (kit::IntRect{0, 0, 32, 32}));
  EXPECT_NE(Distance(arrow->Pixels(), hand->Pixels()), 0);
  // The GUID differs and the set is closed, yet the cached arrow comes back: for this picture the
  // id alone decides.
  EXPECT_EQ(loader.LoadResourceImage(SOME_GUID, PICTURE_CURSOR_ARROW), arrow);
}

TEST_F(ImageLoaderTest, TheIdsOfTheTwoStripsAskForFrames) {
  // Static, because lambdas without captures, as the protocol's function pointers need them, can
  // reach no local variable of the test.
  static std::optional<UINTN> askedFrame;
  static ImageResourceProtocol resources = {
      .GetImage = [](const EFI_GUID*, uint16_t, const void**, UINTN*) EFIAPI { return EFI_NOT_FOUND; },
      .GetFrame =
          [](const EFI_GUID*, uint16_t, UINTN format, UINTN frame, const void**, UINTN*) EFIAPI {
            EXPECT_EQ(format, 28u);
            askedFrame = frame;
            return EFI_SUCCESS;
          }};
  machine.Install(ImageResourceProtocol::GUID, &resources);
  // Each strip has 30 frames, counted from its first id: 2414 - 2385 = 29, and 2415 starts again
  // at 0. The ids on either side ask for no frame.
  const std::pair<uint16_t, std::optional<UINTN>> cases[] = {{2384, {}}, {2385, 0},  {2414, 29},
                                                             {2415, 0},  {2444, 29}, {2445, {}}};
  for (const auto& [id, frame] : cases) {
    askedFrame.reset();
    // The stub reports success but hands over no data, so the picture stays empty; what counts is
    // the frame asked for.
    EXPECT_TRUE(DecodeResourceImage(GuiImagePackGuid, id).IsEmpty());
    EXPECT_EQ(askedFrame, frame) << id;
  }
}

TEST_F(ImageLoaderTest, StoredPixelsReplaceThePictureOfTheirGuid) {
  machine.AddSection(SOME_GUID, EFI_SECTION_RAW, Sample("24.bmp").file);
  CImageLoader loader;
  const kit::Bitmap* shown = loader.LoadResourceImage(SOME_GUID, 0);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(Distance(shown->Pixels(), Sample("24.bmp").colors), 0);

  const uint32_t pixels[] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
  // The same bitmap gets the new pixels, so whoever holds the earlier pointer sees the new
  // picture.
  EXPECT_EQ(loader.StorePixelImage(BytesOf(pixels), 2, 2, SOME_GUID), shown);
  EXPECT_EQ(Distance(shown->Pixels(), pixels), 0);
  // Only 4 of the 16 bytes are given; the picture must turn blank and not keep its old pixels.
  loader.StorePixelImage(BytesOf(pixels[0]), 2, 2, SOME_GUID);
  EXPECT_EQ(InkArea(*shown), 0);
}

TEST_F(ImageLoaderTest, TheCacheGrowsAndGivesAllItsMemoryBack) {
  const sandbox::PoolUsage before = machine.Pool().Usage();
  {
    ImageCache cache;
    // The width repeats the key, so an entry mixed up while the cache grows would show.
    for (int key = 1; key <= 500; ++key) cache.Store(BytesOf(key), kit::Bitmap(key, 1));
    for (int key = 1; key <= 500; ++key) ASSERT_EQ(cache.Find(BytesOf(key))->Width(), key);
  }
  EXPECT_EQ(machine.Pool().Usage(), before);
}

}  // namespace
