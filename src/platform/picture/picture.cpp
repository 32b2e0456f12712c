#include "platform/picture/picture.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace vork {

Picture::Picture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0),
      rgba_(std::move(rgba)) {
  // A buffer of the wrong size never reads out of bounds: it is cut or padded with clear pixels.
  rgba_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

Color Picture::GetPixel(int i, int j) const {
  if (i < 0 || j < 0 || i >= width_ || j >= height_) return Color::Clear();
  const std::size_t row =
      static_cast<std::size_t>(height_ - 1 - j);  // rows are stored from the top
  const std::uint8_t* p = &rgba_[(row * static_cast<std::size_t>(width_) + i) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace {

constexpr std::size_t kSignatureSize = 8;
// Signature, then the IHDR chunk: length (4), type (4), width (4), height (4), 5 more bytes, CRC.
constexpr std::size_t kHeaderSize = kSignatureSize + 4 + 4 + 13 + 4;
// Even an uncompressed 16-bit RGBA picture at the size limit stays below this.
constexpr std::size_t kMaxFileSize = std::size_t{256} << 20;
// What libpng may allocate for one ancillary chunk (it ignores them all but tRNS and PLTE anyway).
constexpr png_alloc_size_t kMaxChunkMalloc = std::size_t{1} << 20;
// Compressed bytes allowed after the last row is decoded. libpng inflates whatever image data
// follows the picture (to throw it away), so a small file could otherwise keep it busy for
// seconds: each byte of deflate data can stand for about a thousand bytes of output.
constexpr std::size_t kMaxTrailingImageData = 16 * 1024;

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Everything that must outlive a longjmp lives here, in the caller's frame: the frames that
// libpng jumps over (its own and the callbacks below) hold no object with a destructor.
struct DecodeState {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
  bool truncated = false;
  char error[256] = {};  // libpng's message, copied without allocating
  std::jmp_buf jump;

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::vector<png_bytep> rows;
  const char* failure = nullptr;  // a reason found by our own checks after libpng accepted the data

  std::size_t rows_expected = 0;  // rows libpng decodes, all passes together
  std::size_t rows_decoded = 0;
  bool reading_rows = false;  // inside png_read_row, where trailing image data is inflated
  std::size_t trailing_bytes = 0;
};

extern "C" void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<DecodeState*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message ? message : "unknown error");
  std::longjmp(state->jump, 1);
}

extern "C" void OnPngWarning(png_structp, png_const_charp) {
  // Warnings (a bad CRC on an ignored chunk, an unknown sRGB profile...) change nothing we
  // return, so they are dropped rather than printed.
}

extern "C" void OnPngRead(png_structp png, png_bytep out, png_size_t length) {
  auto* state = static_cast<DecodeState*>(png_get_io_ptr(png));
  if (state->reading_rows && state->rows_decoded == state->rows_expected) {
    state->trailing_bytes += length;
    if (state->trailing_bytes > kMaxTrailingImageData) {
      state->failure = "corrupt PNG (too much image data after the last row)";
      png_error(png, "too much image data");
    }
  }
  if (length > state->size - state->position) {
    state->truncated = true;
    png_error(png, "unexpected end of data");
  }
  std::memcpy(out, state->data + state->position, length);
  state->position += length;
}

template <class T>
bool TryResize(std::vector<T>& vector, std::size_t size) noexcept {
  try {
    vector.resize(size);
    return true;
  } catch (...) {
    return false;
  }
}

bool TryReserve(std::vector<std::uint8_t>& vector, std::size_t size) noexcept {
  try {
    vector.reserve(size);
    return true;
  } catch (...) {
    return false;
  }
}

// Called by libpng for every decoded row (of every pass), before it looks for more data.
extern "C" void OnPngRow(png_structp png, png_row_infop, png_bytep) {
  ++static_cast<DecodeState*>(png_get_io_ptr(png))->rows_decoded;
}

// Runs libpng over state->data. Holds no object with a destructor, since libpng longjmps here.
// Returns false with state->error (or state->failure) set.
bool RunLibpng(png_structp png, png_infop info, DecodeState* state) {
  if (setjmp(state->jump)) return false;

  png_set_read_fn(png, state, OnPngRead);
  png_set_user_limits(png, Picture::kMaxSide, Picture::kMaxSide);
  png_set_chunk_malloc_max(png, kMaxChunkMalloc);
  // Text, colour profiles and every other ancillary chunk are skipped unread, so a compressed
  // text or profile bomb is never inflated; only IHDR, PLTE, tRNS, IDAT and IEND are handled.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);

  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, color_type = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, &interlace, nullptr, nullptr);
  if (width == 0 || height == 0 || width > Picture::kMaxSide || height > Picture::kMaxSide) {
    state->failure = "size out of range";  // caught earlier from the header; kept as a guard
    return false;
  }

  // Everything becomes 8-bit RGBA.
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bit_depth == 16) png_set_scale_16(png);
  if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  if (!(color_type & PNG_COLOR_MASK_ALPHA)) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_set_read_user_transform_fn(png, OnPngRow);
  png_read_update_info(png, info);

  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  if (png_get_rowbytes(png, info) != row_bytes || png_get_bit_depth(png, info) != 8 ||
      png_get_channels(png, info) != 4) {
    state->failure = "unsupported pixel format";
    return false;
  }

  state->width = static_cast<int>(width);
  state->height = static_cast<int>(height);
  const std::size_t total = row_bytes * height;
  if (passes > 1) {
    for (int pass = 0; pass < 7; ++pass) {
      if (PNG_PASS_COLS(width, pass) > 0) state->rows_expected += PNG_PASS_ROWS(height, pass);
    }
  } else {
    state->rows_expected = height;
  }
  state->reading_rows = true;
  if (passes > 1) {
    // Interlaced: every pass revisits every row, so the whole picture is needed at once.
    if (!TryResize(state->rgba, total) || !TryResize(state->rows, height)) {
      state->failure = "out of memory";
      return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) state->rows[y] = state->rgba.data() + y * row_bytes;
    png_read_image(png, state->rows.data());
  } else {
    // Row by row into reserved (not yet touched) memory: a short file that claims a large
    // picture costs only the rows it really holds.
    if (!TryReserve(state->rgba, total)) {
      state->failure = "out of memory";
      return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
      state->rgba.resize(state->rgba.size() + row_bytes);  // within the capacity: cannot throw
      png_read_row(png, state->rgba.data() + y * row_bytes, nullptr);
    }
  }
  state->reading_rows = false;
  png_read_end(png, nullptr);
  return true;
}

Result<std::shared_ptr<const Picture>> Fail(const std::string& name, const std::string& reason) {
  return Result<std::shared_ptr<const Picture>>::Fail("cannot decode " + name + ": " + reason);
}

}  // namespace

Result<std::shared_ptr<const Picture>> DecodePicture(const std::uint8_t* data, std::size_t size,
                                                     const std::string& name) {
  try {
    if (size == 0 || data == nullptr) return Fail(name, "empty file");
    if (size < kSignatureSize || png_sig_cmp(data, 0, kSignatureSize) != 0) {
      return Fail(name, "not a PNG file (bad signature)");
    }
    // The size is read from the header before libpng (or we) allocate anything for it.
    if (size < kHeaderSize) return Fail(name, "truncated PNG (the file ends inside its header)");
    if (ReadBigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
      return Fail(name, "corrupt PNG (the first chunk is not a valid IHDR)");
    }
    const std::uint32_t width = ReadBigEndian32(data + 16);
    const std::uint32_t height = ReadBigEndian32(data + 20);
    if (width == 0 || height == 0) {
      return Fail(name, "invalid size " + std::to_string(width) + "x" + std::to_string(height) +
                            " (width and height must be at least 1)");
    }
    if (width > Picture::kMaxSide || height > Picture::kMaxSide) {
      return Fail(name, "picture too large: " + std::to_string(width) + "x" +
                            std::to_string(height) + " is over the limit of " +
                            std::to_string(Picture::kMaxSide) + "x" +
                            std::to_string(Picture::kMaxSide));
    }

    DecodeState state;
    state.data = data;
    state.size = size;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    if (png == nullptr) return Fail(name, "out of memory (libpng)");
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
      png_destroy_read_struct(&png, nullptr, nullptr);
      return Fail(name, "out of memory (libpng)");
    }
    const bool ok = RunLibpng(png, info, &state);
    png_destroy_read_struct(&png, &info, nullptr);

    if (!ok) {
      if (state.failure != nullptr) return Fail(name, state.failure);
      if (state.truncated) {
        return Fail(name, "truncated PNG (the data ends after " + std::to_string(size) +
                              " bytes, before the picture is complete)");
      }
      return Fail(name, std::string("corrupt PNG (") + state.error + ")");
    }
    return Result<std::shared_ptr<const Picture>>::Ok(
        std::make_shared<const Picture>(state.width, state.height, std::move(state.rgba)));
  } catch (const std::bad_alloc&) {
    return Fail(name, "out of memory");
  }
}

Result<std::shared_ptr<const Picture>> LoadPicture(const std::string& path) {
  using R = Result<std::shared_ptr<const Picture>>;
  // Only files are read: a FIFO, a socket or a device may never end or never send anything,
  // and opening a device can itself do something (rewind a tape).
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) {
    return R::Fail("cannot read " + path + ": not a regular file");
  }
  // Without waiting, should it have become a FIFO since.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return R::Fail("cannot open " + path + ": " + std::strerror(errno));

  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return R::Fail("cannot read " + path + ": " + std::strerror(error));
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    return R::Fail("cannot read " + path + ": " + std::strerror(EISDIR));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return R::Fail("cannot read " + path + ": not a regular file");
  }
  if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > kMaxFileSize) {
    ::close(fd);
    return R::Fail("cannot decode " + path + ": file too large (" + std::to_string(info.st_size) +
                   " bytes, the limit is " + std::to_string(kMaxFileSize) + ")");
  }

  std::vector<std::uint8_t> bytes;
  try {
    bytes.reserve(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0);
    std::uint8_t buffer[64 * 1024];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd);
        return R::Fail("cannot read " + path + ": " + std::strerror(error));
      }
      if (got == 0) break;
      if (bytes.size() + static_cast<std::size_t>(got) > kMaxFileSize) {
        ::close(fd);
        return R::Fail("cannot decode " + path + ": file too large (over " +
                       std::to_string(kMaxFileSize) + " bytes)");
      }
      bytes.insert(bytes.end(), buffer, buffer + got);
    }
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return R::Fail("cannot read " + path + ": out of memory");
  }
  ::close(fd);
  return DecodePicture(bytes.data(), bytes.size(), path);
}

}  // namespace vork
