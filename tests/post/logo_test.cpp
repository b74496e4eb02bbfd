/*
 * Loads the driver on a simulated board and measures what it draws at power-on: logo, badges,
 * prompt, overclocking figure and progress bar. Pictures, monitor and variables have to be in
 * place before Start, since loading the driver is what draws the screen. Each picture is one flat
 * colour, so AreaOf can find where it landed from the pixels alone. Tests with SCALED also read
 * the ACPI table through which the logo is handed to the operating system. A test that needs
 * several starts calls Restart and sets the board up again each time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "board/chips/chip_bus.h"
#include "engine/hii/hii_strings.h"
#include "engine/security/password.h"
#include "pictures/logo.h"
#include "platform/firmware.h"
#include "platform/uefi/board_query.h"
#include "platform/uefi/edid_active.h"
#include "post/flow/post_messages.h"
#include "post/flow/post_screen.h"
#include "post/logo/bgrt.h"
#include "post/logo/post_image.h"
#include "post/logo/progress_bar.h"
#include "post/post_session.h"
#include "sandbox/badging.h"
#include "sandbox/machine.h"

namespace {

using sandbox::BltArea;
using sandbox::Bytes;
using sandbox::Resolution;

constexpr uint8_t RAW_SECTION = 0x19;
constexpr uint8_t CENTRED = 1, SCALED = 2;
constexpr uint32_t LOGO_COLOR = 0x102030, BADGE_COLOR = 0x405060, PROMPT_COLOR = 0x989898;

template <typename T>
T At(const uint8_t* bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

// The 13 words before the pixels follow the two letters BM, so the header is 2 + 52 = 54 bytes. At
// 32 bits per pixel the rows need no padding.
Bytes SolidBmp(uint32_t width, uint32_t height, uint32_t color) {
  std::vector<uint32_t> words = {54 + 4 * width * height, 0, 54, 40, width, height, 1 | 32 << 16, 0, 0, 0, 0, 0, 0};
  words.resize(words.size() + width * height, color);
  Bytes bmp = {'B', 'M'};
  bmp.insert(bmp.end(), BytesIn(words).begin(), BytesIn(words).end());
  return bmp;
}

class Logo : public testing::Test {
 protected:
  void SetUp() override {
    machine.InstallBoard();
    machine.Screen().SetMode({1024, 768});
  }

  // Takes out the board's own picture first, so that just one section can be found; an empty
  // `picture` leaves the file without any.
  void SetPicture(const EFI_GUID& file, const Bytes& picture) {
    machine.RemoveSections(file, RAW_SECTION);
    if (!picture.empty()) machine.AddSection(file, RAW_SECTION, picture);
  }

  void SetLogo(const Bytes& picture) { SetPicture(PICTURE_POST_LOGO, picture); }

  // Writes the preferred mode into the first detailed timing of the EDID: the low 8 bits of a size
  // in one byte, the upper 4 in the high half of another. A width of 2560, 0xA00, becomes 0x00 and
  // 0xA0.
  void AttachMonitor(Resolution preferred) {
    edid_[0x18] = 0x02;
    edid_[0x38] = preferred.width;
    edid_[0x3A] = preferred.width >> 8 << 4;
    edid_[0x3B] = preferred.height;
    edid_[0x3D] = preferred.height >> 8 << 4;
    for (const EFI_HANDLE display : LocateHandles(EFI_GRAPHICS_OUTPUT_PROTOCOL::GUID)) {
      machine.Install(EFI_EDID_ACTIVE_PROTOCOL::GUID, &monitor_, display);
    }
  }

  void Start(uint8_t quietBoot) {
    machine.Nvram().SetValue(u"QELOVMSetup", Guid("C811FA38-42C8-4579-A9BB-60E94EDDFB34"),
                             PasswordRecord{.quietBoot = quietBoot});
    ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
  }

  // The bounding box of the pixels of one colour.
  BltArea AreaOf(uint32_t color) {
    const auto [width, height] = machine.Screen().Size();
    const auto pixels = machine.Screen().Pixels();
    int left = width, top = height, right = -1, bottom = -1;
    for (int i = 0; i < width * height; ++i) {
      if ((pixels[i] & 0xFFFFFF) != color) continue;
      left = std::min(left, i % width);
      right = std::max(right, i % width);
      top = std::min(top, i / width);
      // Pixels are visited row by row, so the latest match is also the lowest and needs no max.
      bottom = i / width;
    }
    return right < 0 ? BltArea{} : BltArea{left, top, right - left + 1, bottom - top + 1};
  }

  std::vector<Bytes> Bgrts() {
    std::vector<Bytes> tables = machine.AcpiTables();
    std::erase_if(tables, [](const Bytes& table) { return std::memcmp(table.data(), "BGRT", 4) != 0; });
    return tables;
  }

  sandbox::Machine machine{{.modes = {{800, 600}, {1024, 768}, {1920, 1080}, {3840, 2400}}}};

 private:
  uint8_t edid_[128] = {};
  EFI_EDID_ACTIVE_PROTOCOL monitor_ = {sizeof edid_, edid_};
};

TEST_F(Logo, ASmallLogoSitsAboveTheMiddleWithThePromptBelow) {
  SetLogo(SolidBmp(300, 200, LOGO_COLOR));
  Start(CENTRED);
  // The logo is centred across, (1024 - 300) / 2 = 362, but its middle lies at row 293, about 38%
  // of the height: 293 - 100 = 193.
  EXPECT_EQ(AreaOf(LOGO_COLOR), (BltArea{362, 193, 300, 200}));
  EXPECT_GT(AreaOf(PROMPT_COLOR).y, 768 - 60 - 20);
  EXPECT_TRUE(Bgrts().empty());
}

TEST_F(Logo, ALogoLargerThanTheScreenChangesTheModeButABadgeDoesNot) {
  SetLogo(SolidBmp(1900, 1000, LOGO_COLOR));
  sandbox::Badging badging({{SolidBmp(3000, 10, BADGE_COLOR)}});
  machine.Install(OemBadgingProtocol::GUID, &badging);
  Start(CENTRED);
  EXPECT_EQ(machine.Screen().Size(), (Resolution{1920, 1080}));
  EXPECT_EQ(CurrentPost().logo.savedVideo.width, 1920u);
  // 1920 by 1080 is the smallest mode that holds the logo. With its middle at 38% it would start
  // above the screen, so it is centred: (1080 - 1000) / 2 = 40. The badge, 3000 wide, does not
  // bring in the largest mode and is not drawn.
  EXPECT_EQ(AreaOf(LOGO_COLOR), (BltArea{10, 40, 1900, 1000}));
  EXPECT_EQ(AreaOf(BADGE_COLOR), BltArea{});
}

TEST_F(Logo, BadgesArePlacedByTheirCodeAndClipped) {
  // The offsets count inwards from the named edges, and a centred axis ignores its own: right is
  // 1024 - 40 - 5 = 979, centre (1024 - 40) / 2 = 492. For the right bottom badge at 1000, 750 the
  // corner is -16, -2, so 24 by 18 pixels remain.
  const std::pair<sandbox::Badge, BltArea> cases[] = {
      {{{}, PLACE_LEFT_TOP, 5, 7}, {5, 7, 40, 20}},         {{{}, PLACE_CENTER_TOP, 5, 7}, {492, 7, 40, 20}},
      {{{}, PLACE_RIGHT_TOP, 5, 7}, {979, 7, 40, 20}},      {{{}, PLACE_CENTER_RIGHT, 5, 7}, {979, 374, 40, 20}},
      {{{}, PLACE_RIGHT_BOTTOM, 5, 7}, {979, 741, 40, 20}}, {{{}, PLACE_CENTER_BOTTOM, 5, 7}, {492, 741, 40, 20}},
      {{{}, PLACE_LEFT_BOTTOM, 5, 7}, {5, 741, 40, 20}},    {{{}, PLACE_CENTER_LEFT, 5, 7}, {5, 374, 40, 20}},
      {{{}, PLACE_CUSTOM, 1014, 763}, {1014, 763, 10, 5}},  {{{}, PLACE_RIGHT_BOTTOM, 1000, 750}, {0, 0, 24, 18}},
      {{{}, PLACE_RIGHT_TOP, UINTN{1} << 63, 0}, {}},
  };
  std::vector<sandbox::Badge> badges;
  for (const auto& [badge, area] : cases) {
    badges.push_back({SolidBmp(40, 20, BADGE_COLOR + badges.size()), badge.placement, badge.x, badge.y});
  }
  // Puts the badge with the enormous offset first, so that the test also shows the ones after it
  // being drawn.
  std::ranges::reverse(badges);
  sandbox::Badging badging(badges);
  machine.Install(OemBadgingProtocol::GUID, &badging);
  SetLogo({});
  Start(CENTRED);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(AreaOf(BADGE_COLOR + i), cases[i].second) << i;
  EXPECT_EQ(LogoBounds(), (PixelRect{0, 0, 1024, 768}));
}

TEST_F(Logo, AScaledLogoUsesTheMonitorsShapeAndIsPublishedUntilItIsWiped) {
  SetLogo(SolidBmp(1000, 500, LOGO_COLOR));
  AttachMonitor({2560, 1440});
  Start(SCALED);
  EXPECT_EQ(machine.Screen().Size(), (Resolution{1920, 1080}));
  // The monitor is 16:9, and so is the mode chosen. The logo is scaled to 768 wide, 40% of 1920,
  // and keeps its 2:1 shape.
  EXPECT_EQ(AreaOf(LOGO_COLOR), (BltArea{576, 220, 768, 384}));

  // Offset 38 holds the status, whose displayed bit the first invalidation clears and the second
  // leaves at 0. The bytes must still add up to 0 modulo 256 each time, so the checksum has to
  // change with the status. Offset 40 is the address of the bitmap, 48 and 52 its position on the
  // screen.
  for (const int displayed : {1, 0, 0}) {
    ASSERT_EQ(Bgrts().size(), 1u);
    const Bytes table = Bgrts()[0];
    EXPECT_EQ(std::accumulate(table.begin(), table.end(), 0) % 256, 0);
    EXPECT_EQ(table[38], displayed);
    EXPECT_EQ(At<uint32_t>(table.data(), 48), 576u);
    EXPECT_EQ(At<uint32_t>(table.data(), 52), 220u);
    EXPECT_EQ(At<uint32_t>(At<const uint8_t*>(table.data(), 40), 18), 768u);
    InvalidateBgrtStatus();
  }
  RemoveBgrtTable();
  EXPECT_TRUE(Bgrts().empty());
}

TEST_F(Logo, TheCaptureIsBottomUpWithPaddedRows) {
  SetLogo(SolidBmp(101, 2, LOGO_COLOR));
  sandbox::Badging badging({{SolidBmp(1, 1, BADGE_COLOR), PLACE_CUSTOM, 461, 292}});
  machine.Install(OemBadgingProtocol::GUID, &badging);
  Start(CENTRED);
  const PoolBuffer bmp = CaptureLogoToBmp();
  // A row of 101 pixels takes 303 bytes, padded to 304. The bottom row is stored first: its last
  // pixel is at 54 + 300, and comparing all 4 bytes shows that the padding is 0. The badge on the
  // logo's top left pixel therefore turns up at 54 + 304.
  EXPECT_EQ(At<uint32_t>(bmp.data(), 2), 54u + 2 * 304);
  EXPECT_EQ(At<uint32_t>(bmp.data(), 54 + 300), LOGO_COLOR);
  EXPECT_EQ(At<uint32_t>(bmp.data(), 54 + 304) & 0xFFFFFF, BADGE_COLOR);
}

TEST_F(Logo, NoUsableLogoPublishesNothing) {
  // In turn: no picture, a BMP cut off after its letters, one without pixels, and a cut-off JPEG.
  // The prompt appears only in the first case; a picture that is there but can't be used leaves it
  // out.
  for (const Bytes& picture : {Bytes{}, Bytes{'B', 'M'}, SolidBmp(0, 0, 0), Bytes{0xFF, 0xD8, 0}}) {
    machine.Restart();
    machine.InstallBoard();
    SetLogo(picture);
    Start(SCALED);
    EXPECT_TRUE(Bgrts().empty());
    EXPECT_EQ(AreaOf(PROMPT_COLOR).width != 0, picture.empty());
  }
}

TEST_F(Logo, ThePromptIsInTheLanguageOfSetup) {
  const auto widthOf = [](std::u16string_view text) {
    RenderedString image;
    EXPECT_EQ(RenderStringToImage(text, {}, {}, image), EFI_SUCCESS);
    return static_cast<int>(image.width);
  };
  machine.Nvram().Set(u"PlatformLang", EFI_GLOBAL_VARIABLE, {'f', 'r', '-', 'F', 'R', 0});
  Start(CENTRED);
  const int french = widthOf(u"Appuyez sur SUPPR ou F2 pour accéder à la configuration du BIOS UEFI");
  EXPECT_NE(french, widthOf(u"Please press DEL or F2 to enter UEFI BIOS setting"));
  EXPECT_EQ(machine.Screen().LastBlt().width, french);
}

TEST_F(Logo, ALargeScreenGetsThePromptAsAPicture) {
  machine.Screen().SetMode({3840, 2400});
  Start(CENTRED);
  EXPECT_EQ(machine.Screen().LastBlt(), (BltArea{1320, 2200, 1200, 200}));
}

TEST_F(Logo, MessagesSurviveTheSwitchToTheTextScreenBelowItsLogo) {
  Start(CENTRED);
  machine.Screen().Screenshot("post_logo");
  ShowPostMessage(u"Memory tested");
  ASSERT_EQ(SwitchToTextPostScreen(), EFI_SUCCESS);
  EXPECT_EQ(machine.Text().Row(4), "Memory tested");
  // 80 by 25 cells of 8 by 19 pixels are centred on the screen, and the logo sits in their top
  // left corner. It is 76 high, which is 4 rows of 19, so the first message goes to row 4.
  EXPECT_EQ(machine.Screen().LastBlt(), (BltArea{(1024 - 80 * 8) / 2, (768 - 25 * 19) / 2, 288, 76}));
}

TEST_F(Logo, TheProgressBarAppearsWithTheLogoAndStopsWhenFull) {
  EXPECT_EQ(DrawProgressBar(), EFI_UNSUPPORTED);
  EXPECT_EQ(StartLogoProgressBar(100, 600, 103, 10, 0), EFI_INVALID_PARAMETER);
  // Accepted before the driver is loaded, and drawn with the logo. A step is 103 / 4 = 25 whole
  // pixels, and the first is filled at once, up to column 124. Three more reach 199; the calls
  // beyond that and the 3 spare pixels change nothing.
  StartLogoProgressBar(100, 600, 103, 10, 4);
  Start(CENTRED);
  EXPECT_EQ(machine.Screen().Pixel(124, 605), 0xC0C0C0u);
  EXPECT_EQ(machine.Screen().Pixel(125, 605), 0u);
  for (int step = 0; step < 5; ++step) DrawProgressBar();
  EXPECT_EQ(machine.Screen().Pixel(197, 605), 0xC0C0C0u);
  EXPECT_EQ(machine.Screen().Pixel(200, 605), 0u);
}

// A second-generation processor with a base clock of 3400 MHz, set to 3650 MHz.
class OverclockedLogo : public Logo {
 protected:
  static constexpr uint32_t PSTATE_0 = 0xC0010064, REFERENCE_CLOCK = 38;

  void Overclock(uint32_t referenceClock) {
    machine.UninstallAll(BoardQueryProtocol::GUID);
    machine.Install(BoardQueryProtocol::GUID, &board_);
    // 146 over a divisor of 8 gives 3650 MHz in units of 200 MHz, against 136 over 8, or 3400,
    // from Answer.
    board::Chips().Write(board::Space::MSR, PSTATE_0, 8 << 8 | 146);
    board::Chips().Write(board::Space::CONFIG_TOKEN, REFERENCE_CLOCK, referenceClock);
    Bytes settings(6734);
    settings[101] = 1;
    machine.Nvram().Set(u"VARSTORE_OCMR_SETTINGS_NAME", Guid("C05FBA7D-7A92-49E0-BCEE-233B14DCA803"), settings);
  }

 private:
  static EFI_STATUS EFIAPI Answer(BoardQueryProtocol*, uint32_t query, uint8_t* answer) {
    switch (query) {
      case BOARD_QUERY_CPU_TYPE: *answer = 2; break;
      case BOARD_QUERY_BASE_DIVISOR: *answer = 8; break;
      case BOARD_QUERY_BASE_MULTIPLIER: *answer = 136; break;
      default: *answer = 0;
    }
    return EFI_SUCCESS;
  }

  BoardQueryProtocol board_ = {.Query = Answer};
};

TEST_F(OverclockedLogo, TheBadgeSpellsOutThePercentage) {
  // 3650 / 3400 is 7% over the base, written as 07: the 0 at column 575, the 7 one digit width
  // further at 600. Three times the reference clock would give 222%, which is shown as 99, so the
  // 9 covers 50 pixels. At 900,000 the clock is below its base and no badge appears.
  const struct {
    uint8_t quietBoot;
    uint32_t referenceClock;
    EFI_GUID digit;
    BltArea area;
  } cases[] = {
      {CENTRED, 1'000'000, PICTURE_DIGIT_0, {575, 404, 25, 36}},
      {SCALED, 1'000'000, PICTURE_DIGIT_7, {600, 407, 25, 36}},
      {CENTRED, 3'000'000, PICTURE_DIGIT_9, {575, 404, 50, 36}},
      {CENTRED, 900'000, PICTURE_DIGIT_0, {}},
  };
  for (const auto& c : cases) {
    machine.Restart();
    SetUp();
    Overclock(c.referenceClock);
    // Each case gets its own colour, so that a digit is not mistaken for one from another round.
    SetPicture(c.digit, SolidBmp(25, 36, BADGE_COLOR + c.referenceClock / 100'000 + c.quietBoot));
    Start(c.quietBoot);
    EXPECT_EQ(AreaOf(BADGE_COLOR + c.referenceClock / 100'000 + c.quietBoot), c.area) << c.referenceClock;
  }
}

TEST_F(OverclockedLogo, TheBadgeNeedsALogoToStandUnder) {
  Overclock(1'100'000);
  Start(SCALED);
  machine.Screen().Screenshot("post_logo_overclocked");

  machine.Restart();
  SetUp();
  Overclock(1'100'000);
  SetLogo({});
  SetPicture(PICTURE_OVERCLOCK_BADGE, SolidBmp(206, 36, BADGE_COLOR));
  Start(SCALED);
  EXPECT_EQ(AreaOf(BADGE_COLOR), BltArea{});
}

TEST(LogoScaling, InterpolatesAndRepeatsTheEdge) {
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL source[] = {{0}, {100}, {200}, {40}};
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL scaled[16] = {};
  ScaleBitmapBilinear(source, {2, 2}, scaled, {4, 4});
  std::vector<int> blues;
  for (const auto& pixel : scaled) blues.push_back(pixel.Blue);
  // Target pixel n samples the source at n / 2. In the second row the first value is halfway
  // between 0 and 200, and the next averages all four: (0 + 100 + 200 + 40) / 4 = 85. Positions
  // past the last source row or column repeat it.
  EXPECT_EQ(blues, (std::vector{0, 50, 100, 100, 100, 85, 70, 70, 200, 120, 40, 40, 200, 120, 40, 40}));
}

}  // namespace
