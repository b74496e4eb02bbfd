#include "engine/hii/language.h"
#include "engine/settings_fixture.h"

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
