/*
 * Turns XPM string arrays into SDL surfaces and SDL surfaces into PNG files, with no state kept
 * between calls. DecodeXpm reads the header, then the colour lines into a palette, then looks up
 * each pixel's key in it. WritePng goes the other way in layers: filtered RGB rows, a zlib stream
 * around them, PNG chunks around that, and one write of the finished bytes. Both report trouble
 * through `error`, which is left untouched on success.
 */
#include "platform/sdl/ImageFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace Frontend {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RGB", "#RRGGBB" or "#RRRRGGGGBBBB" as 0xAARRGGBB; "None" as 0; false for anything else.
bool ParseColour(const std::string& v, uint32_t& argb) {
  if (v == "None" || v == "none") {
    argb = 0;
    return true;
  }
  if (v.size() < 4 || v[0] != '#' || (v.size() - 1) % 3 != 0) return false;
  size_t digits = (v.size() - 1) / 3;
  if (digits != 1 && digits != 2 && digits != 4) return false;
  uint32_t out = 0xff000000u;
  for (size_t channel = 0; channel < 3; ++channel) {
    int value = 0;
    for (size_t k = 0; k < digits; ++k) {
      int d = HexDigit(v[1 + channel * digits + k]);
      if (d < 0) return false;
      value = value * 16 + d;
    }
    // A single digit is repeated, as 0x8 * 17 = 0x88, so 0xf reaches the full 0xff. Four digits
    // keep their upper byte: 0x1234 becomes 0x12.
    if (digits == 1) value *= 17;
    if (digits == 4) value >>= 8;
    out |= static_cast<uint32_t>(value) << (16 - 8 * channel);
  }
  argb = out;
  return true;
}

}  // namespace

// The array must hold 1 + colours + h strings, as the header announces: entries are read by that
// count, and only a null entry or a wrong length stops the reading early.
SDL_Surface* DecodeXpm(const char* const* xpm, std::string& error) {
  if (!xpm || !xpm[0]) {
    error = "no picture";
    return nullptr;
  }
  std::istringstream header(xpm[0]);
  int w = 0, h = 0, colours = 0, perPixel = 0;
  if (!(header >> w >> h >> colours >> perPixel) || w <= 0 || h <= 0 || colours <= 0 || perPixel <= 0 ||
      perPixel > 4 || w > 4096 || h > 4096) {
    error = std::string("bad XPM header \"") + xpm[0] + "\"";
    return nullptr;
  }
  const auto cpp = static_cast<size_t>(perPixel);
  std::unordered_map<std::string, uint32_t> palette;
  for (int i = 1; i <= colours; ++i) {
    const char* line = xpm[i];
    if (!line || std::strlen(line) < cpp) {
      error = "missing colour line " + std::to_string(i);
      return nullptr;
    }
    // Cut out by position rather than parsed, because a space is a valid key character.
    std::string key(line, cpp);
    // The rest is pairs of a context ("c", "m", "g", "s") and a value; the colour context counts.
    std::istringstream rest(line + cpp);
    // A line may give values for several contexts; without a "c" pair `colour` stays empty and the
    // picture is refused.
    std::string context, value, colour;
    while (rest >> context >> value)
      if (context == "c") colour = value;
    uint32_t argb = 0;
    if (colour.empty() || !ParseColour(colour, argb)) {
      error = std::string("unsupported colour in \"") + line + "\"";
      return nullptr;
    }
    palette[key] = argb;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    error = SDL_GetError();
    return nullptr;
  }
  for (int y = 0; y < h; ++y) {
    const char* row = xpm[1 + colours + y];
    // The exact length keeps the lookups below inside the string: 16 pixels of 2 characters need
    // 32.
    if (!row || std::strlen(row) != static_cast<size_t>(w) * cpp) {
      error = "row " + std::to_string(y) + " is not " + std::to_string(w) + " pixels wide";
      SDL_FreeSurface(s);
      return nullptr;
    }
    // Rows are found by pitch, in bytes, since a surface may pad them beyond w * 4.
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      auto it = palette.find(std::string(row + static_cast<size_t>(x) * cpp, cpp));
      if (it == palette.end()) {
        error = "row " + std::to_string(y) + " uses an undefined colour";
        SDL_FreeSurface(s);
        return nullptr;
      }
      out[x] = it->second;
    }
  }
  return s;
}

namespace {

// The inversion on entry undoes the one on return, so passing an earlier result as `crc` continues
// that checksum over further data. The table is built once, on the first call.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

// Most significant byte first, the order PNG fields and the Adler-32 trailer use.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The checksum covers the type and the data but not the length, so `start` is taken after the
// length is written. It is an index because the inserts may move the vector's storage.
void Chunk(std::vector<uint8_t>& png, const char type[4], const std::vector<uint8_t>& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  Put32(png, Crc32(png.data() + start, png.size() - start));
}

}  // namespace

bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    error = "not an ARGB8888 picture";
    return false;
  }
  const int w = surface->w, h = surface->h;
  // Filter byte 0 and RGB triples per row.
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < w; ++x) {
      raw.push_back(static_cast<uint8_t>(in[x] >> 16));
      raw.push_back(static_cast<uint8_t>(in[x] >> 8));
      raw.push_back(static_cast<uint8_t>(in[x]));
    }
  }
  // A zlib stream of stored deflate blocks (at most 65535 bytes each) and its Adler-32.
  std::vector<uint8_t> z{0x78, 0x01};
  // Each block has a last-block flag, its length with the low byte first, and the length's
  // complement. 100000 bytes become blocks of 65535 and 34465, the second flagged last. The `at ==
  // 0` test lets an empty picture still get one final block of length 0.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at), raw.begin() + static_cast<ptrdiff_t>(at + n));
    at += n;
    if (last) break;
  }
  // Computed over the raw bytes, not the block headers. Reducing at each step keeps both sums
  // below 65521, so `b` fits the upper 16 bits; a single byte 0 gives a = 1, b = 1 and the value
  // 0x00010001.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, static_cast<uint32_t>(w));
  Put32(ihdr, static_cast<uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, standard filters, no interlace
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.string().c_str(), "wb"), std::fclose);
  if (!f) {
    error = std::string("cannot open for writing: ") + std::strerror(errno);
    return false;
  }
  // The flush makes a failed buffered write show here, as the result of the fclose run by the
  // unique_ptr is not seen.
  if (std::fwrite(png.data(), 1, png.size(), f.get()) != png.size() || std::fflush(f.get()) != 0) {
    error = std::string("cannot write: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace Frontend
