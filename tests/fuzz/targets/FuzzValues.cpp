// The query values and the text checks: Level, UserId, Version and EntryName either parse to a
// value of their form or are refused with BadRequest, and the UTF-8 check agrees with a
// decoder written the other way round (by the code point ranges of each sequence length).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "http/RequestValidator.h"

using DiboRecords::BadRequest;
using DiboRecords::RequestValidator;

namespace {

// Well-formed UTF-8 as the standard's table lists it (Unicode 15, table 3-7).
bool ReferenceUtf8(std::string_view s) {
  std::size_t i = 0;
  // Tests the byte k places after the sequence start against lo to hi. Since i is captured by
  // reference, the lambda follows the loop, and a sequence cut off by the end of the text fails
  // here instead of being read past it.
  auto in = [&](std::size_t k, unsigned lo, unsigned hi) {
    if (i + k >= s.size()) return false;
    const auto b = static_cast<unsigned char>(s[i + k]);
    return b >= lo && b <= hi;
  };
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n;
    if (b <= 0x7F) {
      n = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      if (!in(1, 0x80, 0xBF)) return false;
      n = 2;
    } else if (b == 0xE0) {
      // After E0 the second byte starts at A0: E0 80 80 would spell code point 0 in three bytes,
      // and an overlong form is not well formed.
      if (!in(1, 0xA0, 0xBF) || !in(2, 0x80, 0xBF)) return false;
      n = 3;
    } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
      if (!in(1, 0x80, 0xBF) || !in(2, 0x80, 0xBF)) return false;
      n = 3;
    } else if (b == 0xED) {
      // ED stops at 9F because ED A0 80 would be U+D800, the first surrogate.
      if (!in(1, 0x80, 0x9F) || !in(2, 0x80, 0xBF)) return false;
      n = 3;
    } else if (b == 0xF0) {
      // F0 90 80 80 is U+10000; a lower second byte would be overlong.
      if (!in(1, 0x90, 0xBF) || !in(2, 0x80, 0xBF) || !in(3, 0x80, 0xBF)) return false;
      n = 4;
    } else if (b >= 0xF1 && b <= 0xF3) {
      if (!in(1, 0x80, 0xBF) || !in(2, 0x80, 0xBF) || !in(3, 0x80, 0xBF)) return false;
      n = 4;
    } else if (b == 0xF4) {
      // F4 8F BF BF is U+10FFFF, the last code point, so a second byte of 90 or more is refused.
      if (!in(1, 0x80, 0x8F) || !in(2, 0x80, 0xBF) || !in(3, 0x80, 0xBF)) return false;
      n = 4;
    } else {
      // Left over are 80 to C1, which are continuation bytes or overlong two-byte leads, and F5 to
      // FF, which start no sequence.
      return false;
    }
    i += n;
  }
  return true;
}

// Turns a parse into yes or no. BadRequest is the one exception counted as a refusal; another type
// passes through and ends the fuzz run as a failure.
template <class F>
bool Accepted(F parse) {
  try {
    parse();
    return true;
  } catch (const BadRequest&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(RequestValidator::IsValidUtf8(text) == ReferenceUtf8(text), "UTF-8 check agrees with the table");

  if (Accepted([&] { RequestValidator::ParseLevel(text); })) {
    const uint32_t level = RequestValidator::ParseLevel(text);
    // Comparing with to_string pins the spelling as well as the value: 04 or +4 would fail here if
    // the parser took it as 4.
    FUZZ_CHECK(level >= 1 && level <= 4 && text == std::to_string(level), "level is one plain digit 1-4");
  }
  if (Accepted([&] { RequestValidator::ParseUserId(text); })) {
    const std::string id = RequestValidator::ParseUserId(text);
    FUZZ_CHECK(id.size() == 36 && text.size() == 36, "user id keeps its length");
    for (std::size_t i = 0; i < id.size(); ++i) {
      const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
      FUZZ_CHECK(hyphen ? id[i] == '-' : ((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'a' && id[i] <= 'f')),
                 "user id is lower-case hex in 8-4-4-4-12");
      // Folding only changes the case of letters.
      FUZZ_CHECK(id[i] == text[i] || (text[i] >= 'A' && text[i] <= 'F' && id[i] == text[i] - 'A' + 'a'),
                 "user id folds only case");
    }
    FUZZ_CHECK(RequestValidator::ParseUserId(id) == id, "a folded id parses to itself");
  }
  if (Accepted([&] { RequestValidator::ParseVersion(text); })) {
    FUZZ_CHECK(RequestValidator::ParseVersion(text) == text, "version is kept as sent");
    FUZZ_CHECK(!text.empty() && text.size() <= RequestValidator::MAX_VERSION_LENGTH, "version length");
    FUZZ_CHECK(text.front() != '.' && text.back() != '.' && text.find("..") == std::string_view::npos, "version dots");
    FUZZ_CHECK(text.find_first_not_of("0123456789.") == std::string_view::npos, "version characters");
  }
  if (Accepted([&] { RequestValidator::ParseEntryName(text); })) {
    FUZZ_CHECK(text.size() == 4 && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") == std::string_view::npos,
               "entry name of four A-Z or _");
  }
  return 0;
}
