// Decodes fuzzed bytes as a packed-member stream, and round-trips them through the packer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/archive/packed_member.h"
#include "core/archive/packed_member_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  // The first call, with no output, yields a size; only sizes up to 1 MiB (1 << 20) are decoded
  // into a buffer, so an input claiming a larger size never makes the large allocation.
  if (auto unpacked = DecodePackedMember(input, {}); unpacked && *unpacked <= (1u << 20)) {
    std::vector<uint8_t> out(*unpacked);
    DecodePackedMember(input, out);
  }

  // Any input must survive packing: decoding the packed bytes must return exactly `size` bytes
  // equal to the input, or the run aborts.
  std::vector<uint8_t> packed = PackMemberBytes(input);
  std::vector<uint8_t> round_trip(size);
  if (DecodePackedMember(packed, round_trip) != size ||
      !std::equal(round_trip.begin(), round_trip.end(), input.begin()))
    std::abort();
  return 0;
}
