/*
 * Writes an image to a PNG file through libpng and reports failure as text. SavePng owns the file
 * and the table of row pointers, while WriteRows makes the libpng calls that may end in a longjmp.
 * Their shared WriteState carries the message from the error handler back to SavePng.
 */
#include "platform/render/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vork {
namespace {

// Kept in the caller's frame: libpng jumps back over everything in between.
struct WriteState {
  char error[256] = {};
};

// libpng requires that this handler does not return. It copies the message, cut to 255 characters,
// and then jumps to the setjmp in WriteRows.
void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Everything that can longjmp lives here, with no object that needs a destructor.
bool WriteRows(std::FILE* file, const Image& image, png_bytep* rows, WriteState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  if (!png) {
    std::snprintf(state.error, sizeof state.error, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Reached again with a nonzero result when a later call fails. `png` and `info` are set before
  // the setjmp, so they can still be destroyed after the jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    // The text is still empty when the info struct could not be made, as no jump took place.
    if (!state.error[0]) std::snprintf(state.error, sizeof state.error, "out of memory");
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string SavePng(const Image& image, const std::string& path) {
  if (!image.valid()) return "cannot write " + path + ": the picture is empty";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "cannot write " + path + ": " + std::strerror(errno);
  // PNG rows run from the top; the image's from the bottom.
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    // In a picture of height 3, row 0 of the image becomes the last entry, rows[2]. The cast is
    // needed because libpng takes writable row pointers, though writing a PNG only reads them.
    rows[static_cast<std::size_t>(image.height - 1 - y)] =
        const_cast<png_bytep>(image.rgba.data() + stride * static_cast<std::size_t>(y));
  }
  WriteState state;
  const bool written = WriteRows(file, image, rows.data(), state);
  // Buffered bytes may reach the disk only now, so a full disk can first show here. This and the
  // close also run after a failed write, so the file is not left open.
  const bool flushed = std::fflush(file) == 0;
  const int flush_errno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) return "cannot write " + path + ": " + state.error;
  if (!flushed || !closed) return "cannot write " + path + ": " + std::strerror(flush_errno);
  return "";
}

}  // namespace vork
