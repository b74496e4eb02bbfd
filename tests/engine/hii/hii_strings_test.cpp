#include "engine/support/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/settings_fixture.h"
#include "engine/support/hii_languages.h"

namespace settings {
namespace {

class HiiStrings : public SettingsTest {
 protected:
  void OfferLanguages(const std::string& codes) {
    machine.Nvram().Set(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, Ascii(codes));
    InitPlatformLanguage();
  }
};

TEST_F(HiiStrings, TheLanguageTableFallsBackToTheCurrentLanguageThenEnglish) {
  InitPlatformLanguage();
  ASSERT_EQ(Languages().table.size(), 1u);
  EXPECT_EQ(Languages().table[0].code, "en-US");
  Store(VARIABLE_LANGUAGE, Ascii("fr-FR"));
  InitPlatformLanguage();
  EXPECT_EQ(Languages().table.at(0).name, u"Français");

  OfferLanguages("en-US;;fr-FR;");
  ASSERT_EQ(Languages().table.size(), 2u);
  EXPECT_EQ(std::u16string(Languages().shared[1].wideCode), u"fr-FR");
  for (const char* code : {"en-US", "fr-FR"}) {
    EXPECT_EQ(GetHiiString(OWN_HII_PACKAGE, Languages().table[1].nameId, code), u"Français");
  }
}

TEST_F(HiiStrings, AnUntranslatedStringIsReadInEnglish) {
  Store(VARIABLE_LANGUAGE, Ascii("fr-FR"));
  EXPECT_EQ(GetHiiString(1), u"Français");
  EXPECT_EQ(GetHiiString(2), u"Title");
  EXPECT_EQ(GetHiiString(hiiHandle, 2), u"Prompt");
  EXPECT_FALSE(FindHiiString(hiiHandle, 999));
}

TEST_F(HiiStrings, ANewStringReachesEveryLanguageThatThePackageHas) {
  OfferLanguages("en;de-DE;fr");
  EXPECT_EQ(SetHiiString(OWN_HII_PACKAGE, 0, "de-DE", u"x"), INVALID_STRING_ID);
  const std::u16string text(300, u'x');
  const uint16_t id = AddStringAllLanguages(OWN_HII_PACKAGE, text);
  for (const char* code : {"en-US", "fr-FR"}) EXPECT_EQ(GetHiiString(SetupHiiHandle, id, code), text);
  ResetStringInAllLanguages(SetupHiiHandle, id);
  for (const char* code : {"en-US", "fr-FR"}) EXPECT_EQ(GetHiiString(SetupHiiHandle, id, code), u"");

  // Another driver's package, with none of the table's languages.
  auto* german = static_cast<EFI_HII_HANDLE>(machine.AddPackageList(Guid("6D3C1C55-7E0B-4C43-9E7B-3C0F5B1D2A61"),
                                                                    {machine.StringPackage("de-DE", {u"Deutsch"})}));
  const uint16_t theirs = AddStringAllLanguages(german, u"Wert");
  ASSERT_NE(theirs, INVALID_STRING_ID);
  EXPECT_EQ(GetHiiString(german, theirs, "de-DE"), u"Wert");
}

constexpr uint32_t MAX_LISTS_READ_MEANWHILE = 20;

// What reads keep of a package list goes whenever the database reports a change of its strings.
class KeptLanguages : public HiiStrings {
 protected:
  KeptLanguages() {
    EXPECT_EQ(WatchStringPackages(), EFI_SUCCESS);
    theirs = AddList({machine.StringPackage("en-US", {u"Hello", u"Disk"})});
  }

  void* AddList(const std::vector<Bytes>& packages) {
    return machine.AddPackageList(Guid("9A0C2D4E-51B7-4F3A-8C6D-2E1F0A9B8C7D"), packages);
  }

  void* theirs = nullptr;
};

TEST_F(KeptLanguages, ReadsOfOnePackageAskForItsLanguagesOnce) {
  const size_t before = machine.HiiLanguageQueries();
  EXPECT_EQ(GetHiiString(theirs, 1), u"Hello");
  EXPECT_EQ(GetHiiString(theirs, 2), u"Disk");
  EXPECT_EQ(SetHiiString(theirs, 2, "en-US", u"Drive"), 2);
  EXPECT_EQ(GetHiiString(theirs, 2), u"Drive");
  EXPECT_EQ(machine.HiiLanguageQueries() - before, 1u);

  // Without the database's reports nothing is kept.
  StopWatchingStringPackages();
  GetHiiString(theirs, 1);
  GetHiiString(theirs, 1);
  EXPECT_EQ(machine.HiiLanguageQueries() - before, 3u);
}

TEST_F(KeptLanguages, ReadsFollowAnUpdatedPackageList) {
  ASSERT_EQ(GetHiiString(theirs, 1, "fr-FR"), u"Hello");
  machine.UpdatePackageList(theirs, {machine.StringPackage("en-US", {u"Hi", u"Disk"}),
                                     machine.StringPackage("fr-FR", {u"Bonjour", u"Disque"})});
  EXPECT_EQ(GetHiiString(theirs, 1), u"Hi");
  EXPECT_EQ(GetHiiString(theirs, 1, "fr-FR"), u"Bonjour");
  EXPECT_EQ(GetSupportedLanguages(theirs), "en-US;fr-FR");
}

TEST_F(KeptLanguages, ReadsFollowTheLanguageSetting) {
  machine.UpdatePackageList(theirs,
                            {machine.StringPackage("en-US", {u"Hello"}), machine.StringPackage("fr-FR", {u"Bonjour"})});
  EXPECT_EQ(GetHiiString(theirs, 1), u"Hello");
  SetCurrentLanguage("fr-FR");
  EXPECT_EQ(GetHiiString(theirs, 1), u"Bonjour");

  // A language that the package lacks is served in the platform's.
  EXPECT_EQ(GetHiiString(theirs, 1, "de-DE"), u"Hello");
  machine.Nvram().Set(u"PlatformLang", EFI_GLOBAL_VARIABLE, Ascii("fr-FR"));
  GetPlatformLangCached(LanguageCache::Reload);
  EXPECT_EQ(GetHiiString(theirs, 1, "de-DE"), u"Bonjour");
}

TEST_F(KeptLanguages, AHandleGivenToANewListReadsTheNewList) {
  ASSERT_EQ(GetHiiString(theirs, 1), u"Hello");
  machine.RemovePackageList(theirs);
  EXPECT_EQ(GetSupportedLanguages(theirs), std::nullopt);
  EXPECT_EQ(FindHiiString(theirs, 1), std::nullopt);

  machine.ReuseHiiHandle(theirs);
  ASSERT_EQ(AddList({machine.StringPackage("de-DE", {u"Hallo"})}), theirs);
  EXPECT_EQ(GetHiiString(theirs, 1), u"Hallo");
}

// An event that comes while a string is read, and reads the strings of other lists.
decltype(EFI_HII_STRING_PROTOCOL::GetString) getString;
std::vector<void*> listsReadMeanwhile;
std::u16string readMeanwhile;
EFI_STATUS EFIAPI InterruptedGetString(EFI_HII_STRING_PROTOCOL* self, const char* language, EFI_HII_HANDLE handle,
                                       EFI_STRING_ID id, char16_t* text, UINTN* size, void** font) {
  for (void* other : std::exchange(listsReadMeanwhile, {})) readMeanwhile += GetHiiString(other, 1);
  return getString(self, language, handle, id, text, size, font);
}

TEST_F(KeptLanguages, AReadThatAnEventInterruptsKeepsWhatItHolds) {
  for (uint32_t list = 1; list <= MAX_LISTS_READ_MEANWHILE; ++list) {
    listsReadMeanwhile.push_back(machine.AddPackageList({list, 0xE7}, {machine.StringPackage("fr-FR", {u"x"})}));
  }
  getString = std::exchange(Hii().string->GetString, InterruptedGetString);
  EXPECT_EQ(GetHiiString(theirs, 2), u"Disk");
  EXPECT_EQ(readMeanwhile, std::u16string(MAX_LISTS_READ_MEANWHILE, u'x'));
  Hii().string->GetString = getString;
}

// Latin letters are narrow and ideographs wide; '#' has no glyph and '!' fails. Text is drawn on a 100 x 50 image.
struct Font : EFI_HII_FONT_PROTOCOL {
  static inline int glyphsAsked = 0;

  static EFI_IMAGE_OUTPUT* NewImage(uint16_t width, uint16_t height) {
    auto* image = static_cast<EFI_IMAGE_OUTPUT*>(AllocateBootPool(sizeof(EFI_IMAGE_OUTPUT)));
    *image = {width, height, {static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(AllocateZeroedBootPool(width * height * 4))}};
    return image;
  }
  static EFI_STATUS EFIAPI Glyph(EFI_HII_FONT_PROTOCOL*, char16_t c, const void*, EFI_IMAGE_OUTPUT** image, UINTN*) {
    ++glyphsAsked;
    if (c == u'!') return EFI_DEVICE_ERROR;
    *image = NewImage(c >= 0x4E00 || c == u'#' ? 16 : 8, 19);
    return c == u'#' ? EFI_WARN_UNKNOWN_GLYPH : EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Draw(EFI_HII_FONT_PROTOCOL*, uint32_t, const char16_t*, const void* style,
                                EFI_IMAGE_OUTPUT** image, UINTN, UINTN, void** rows, UINTN* rowCount, UINTN*) {
    *image = NewImage(100, 50);
    (*image)->Image.Bitmap[100] = static_cast<const EFI_FONT_DISPLAY_INFO*>(style)->ForegroundColor;
    const EFI_HII_ROW_INFO info[] = {{.LineHeight = 19, .LineWidth = 16}, {.LineHeight = 19, .LineWidth = 8}};
    *rows = PoolBuffer::CopyOf(::BytesOf(info)).Release();
    *rowCount = std::size(info);
    return EFI_SUCCESS;
  }
};

TEST_F(HiiStrings, GlyphsAreMeasuredOnceAndTextIsRenderedAtItsOwnSize) {
  const Font font = {{.StringToImage = Font::Draw, .GetGlyph = Font::Glyph}};
  machine.UninstallAll(EFI_HII_FONT_PROTOCOL::GUID);
  machine.Install(EFI_HII_FONT_PROTOCOL::GUID, &font);
  LocateHiiProtocols();
  const sandbox::PoolUsage before = machine.Pool().Usage();
  {
    EXPECT_EQ(GetStringGlyphWidth(u"aa設##!a"), 6 * GLYPH_WIDTH_PER_COLUMN);
    EXPECT_EQ(Font::glyphsAsked, 6) << "a, the ideograph, the space and '!' once each; '#' every time";
    RenderedString image;
    ASSERT_EQ(RenderStringToImage(u"ab\nc", {7}, {}, image), EFI_SUCCESS);
    EXPECT_EQ(std::tuple(image.width, image.height, image.pixels[16 * 4]), std::tuple(16u, 38u, 7));
  }
  FreeGlyphWidthCache();
  EXPECT_EQ(machine.Pool().Usage(), before);
}

}  // namespace
}  // namespace settings
