/*
 * Checks that the default typeface is loaded through the file source handed in, and that a second
 * request reads nothing more. A recording source passes requests on to the kit's files and keeps
 * their paths for the comparison.
 */
#include "kit/typeface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/files/kit_file.h"
#include "sandbox/machine.h"

namespace kit {
namespace {

using testing::ElementsAre;

// Hands on what the file layer gives, and notes what was asked for.
struct RecordingSource final : FileSource {
  std::unique_ptr<Stream> OpenRead(std::string_view path) override {
    asked.emplace_back(path);
    return KitFiles().OpenRead(path);
  }

  std::vector<std::string> asked;
};

TEST(TypefaceTest, TheSystemFacesAreReadOnceThroughTheSourceHandedIn) {
  sandbox::Machine machine;
  EXPECT_EQ(DefaultTypeface(), nullptr) << "no source, no faces";

  RecordingSource source;
  SetFileSource(&source);
  const Typeface* face = DefaultTypeface();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(DefaultTypeface(), face);
  EXPECT_THAT(source.asked, ElementsAre("DroidSans.ttf"));
  // The source is a local of this test, so the faces and the pointer to it go before it does.
  ReleaseSystemTypefaces();
  SetFileSource(nullptr);
}

}  // namespace
}  // namespace kit
