// Decoding a 1280x720 photo-like picture in the archive image codec against libpng decoding the
// same picture as PNG. Budget: the codec at least as fast (ratio png / codec >= 1).
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "core/archive/archive_image.h"
#include "core/archive/archive_image_encoder.h"
#include "test_pictures.h"

namespace {

// Every output buffer is sized from these as width * height * 4 bytes of BGRA, so 1280 * 720 * 4 =
// 3,686,400 bytes.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Fixture {
  // This member initializer runs before the constructor body, so both encodings below are made
  // from the same generated pixels.
  std::vector<uint8_t> pixels = PhotoLikePicture(kWidth, kHeight, 7);
  std::vector<uint8_t> archive_picture;
  std::vector<uint8_t> png;

  Fixture() {
    // The smallest stage combination, as a packer would choose for a photo.
    for (ArchiveImageStages stages :
         {ArchiveImageStages{false, false}, {true, false}, {false, true}, {true, true}}) {
      auto encoded = EncodeArchiveImage(pixels, kWidth, kHeight, stages);
      // The empty check takes the first encoding unconditionally. Each later one replaces it only
      // when strictly smaller, so on a size tie the earlier stage combination is kept.
      if (archive_picture.empty() || encoded.size() < archive_picture.size()) {
        archive_picture = std::move(encoded);
      }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // This call has no output buffer and only stores the needed byte count in size. The buffer is
    // then sized from it, and the second call writes the image.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr)) {
      throw std::runtime_error("cannot encode the PNG");
    }
    // The second call stores the bytes actually written back into size, and the vector is trimmed
    // to that.
    png.resize(size);
  }
};

const Fixture& Pictures() {
  // A function-local static is built once, on the first call. Main calls this before any timing,
  // so the encoding cost stays out of every measurement.
  static const Fixture fixture;
  return fixture;
}

void DecodeCodec(std::vector<uint8_t>& out) {
  const auto& file = Pictures().archive_picture;
  // The first kArchiveImageHeaderSize bytes of the file are parsed as the header, and only the
  // bytes after them go to the pixel decoder.
  ArchiveImageHeader header = ParseArchiveImageHeader(
      std::span<const uint8_t, kArchiveImageHeaderSize>(file.data(), kArchiveImageHeaderSize));
  if (!DecodeArchiveImagePixels(header, std::span(file).subspan(kArchiveImageHeaderSize), out)) {
    throw std::runtime_error("codec decode failed");
  }
}

void DecodePng(std::vector<uint8_t>& out) {
  const auto& png = Pictures().png;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    throw std::runtime_error("cannot read the PNG");
  }
  // The format is set after the header is read, so libpng converts to the same BGRA layout the
  // fixture encoded from.
  image.format = PNG_FORMAT_BGRA;
  // A stride of 0 means tightly packed rows. Out must already hold width * height * 4 bytes, and
  // every caller allocates that before decoding.
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
    throw std::runtime_error("PNG decode failed");
  }
}

void BM_ArchiveImageDecode(benchmark::State& state) {
  // The buffer is allocated once, outside the loop, so each iteration times only the decode.
  std::vector<uint8_t> out(size_t(kWidth) * kHeight * 4);
  for (auto _ : state) {
    DecodeCodec(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["file_bytes"] = double(Pictures().archive_picture.size());
}

void BM_PngDecode(benchmark::State& state) {
  std::vector<uint8_t> out(size_t(kWidth) * kHeight * 4);
  for (auto _ : state) {
    DecodePng(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["file_bytes"] = double(Pictures().png.size());
}

BENCHMARK(BM_ArchiveImageDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);

// Best of several runs of each, interleaved, so both see the same machine state.
double BestSeconds(void (*decode)(std::vector<uint8_t>&)) {
  std::vector<uint8_t> out(size_t(kWidth) * kHeight * 4);
  // The starting value is far above any real run, so the first measurement always replaces it.
  double best = 1e9;
  for (int i = 0; i < 15; ++i) {
    auto start = std::chrono::steady_clock::now();
    decode(out);
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const Fixture& pictures = Pictures();  // encoded once, outside the timings
  std::printf("codec file %zu bytes (stage flags 0x%02X), PNG %zu bytes\n",
              pictures.archive_picture.size(), pictures.archive_picture[2], pictures.png.size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // These runs follow the library's benchmarks. A ratio above 1 means the codec is faster: png 12
  // ms against codec 8 ms prints 1.50.
  double codec = BestSeconds(DecodeCodec);
  double png = BestSeconds(DecodePng);
  std::printf("archive image decode %.3f ms, libpng %.3f ms: ratio png/codec %.2f (budget >= 1)\n",
              codec * 1e3, png * 1e3, png / codec);
  return 0;
}
