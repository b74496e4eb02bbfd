// Small picture files written by Pillow, each with the colours that Pillow decodes from it. See make_samples.py.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

struct SamplePicture {
  std::string_view name;
  std::vector<uint8_t> file;
  int width;
  int height;
  std::vector<uint32_t> colors;
};

inline const std::vector<SamplePicture> SAMPLE_PICTURES = {
#include "sample_pictures.inc"
};

inline const SamplePicture& Sample(std::string_view name) {
  return SAMPLE_PICTURES.at(std::ranges::find(SAMPLE_PICTURES, name, &SamplePicture::name) - SAMPLE_PICTURES.begin());
}
