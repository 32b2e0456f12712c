/*
 * Saves RGBA rows, given from the bottom up, as an 8-bit PNG without ever leaving a half-written
 * picture under the target name. SavePng checks the buffer and the target, writes a new file
 * beside the target, flushes it to disk and only then renames it over the target. A failure along
 * the way removes the partial file and comes back as a Result with the reason; libpng's own errors
 * get there by a long jump through WriteState.
 */
#include "platform/picture/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vork {
namespace {

using Written = Result<void>;

// Kept in the caller's frame: libpng jumps back over everything in between.
struct WriteState {
  // Empty until something fails, which is how WriteRows tells a failed allocation from an error
  // libpng has described.
  char error[256] = {};
};

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message);
  // libpng requires that an error handler does not return.
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Everything that can longjmp lives here, with no object that needs a destructor.
bool WriteRows(std::FILE* file, int width, int height, png_bytep* rows, WriteState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  if (!png) {
    std::snprintf(state.error, sizeof state.error, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // The jump target must be set before the first libpng call that can fail below. When info is
  // null, setjmp is not reached and the text is still empty, so the reason becomes "out of
  // memory".
  if (!info || setjmp(png_jmpbuf(png))) {
    if (!state.error[0]) std::snprintf(state.error, sizeof state.error, "out of memory");
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

// Done when `path` names nothing yet, or a regular file that may be replaced.
Written CheckTarget(const std::string& path) {
  struct stat seen {};
  if (::stat(path.c_str(), &seen) != 0) {
    // A missing parent folder gives ENOENT as well and passes here; creating the file beside the
    // target then fails and reports it.
    if (errno == ENOENT) return Written::Ok();
    return Written::Fail("cannot write " + path + ": " + std::strerror(errno));
  }
  if (S_ISREG(seen.st_mode)) return Written::Ok();
  return Written::Fail("cannot write " + path + ": it is " + KindOf(seen.st_mode) +
                       ", which is left as it is");
}

// A file of this process's own beside `path`, made new (never one that is there already).
int CreateBeside(const std::string& path, std::string& made) {
  // Shared by all threads, and atomic so that no two draw the same number. For "a.png" in process
  // 412 the first name is "a.png.writing-412-0".
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = path + ".writing-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // O_EXCL makes open fail with EEXIST on a name already in use, and only that error moves on to
    // the next number. Staying in the target's folder keeps the later rename within one file
    // system.
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Writes the PNG into `file` and closes it; the reason when any part of that fails.
Written WriteAndClose(std::FILE* file, int width, int height, std::span<const std::uint8_t> rgba) {
  // PNG rows run from the top; these from the bottom.
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // With height 3, the first stored row (y = 0) becomes rows[2], the last in the PNG. The cast
    // only satisfies libpng's signature; writing does not change the pixels.
    rows[static_cast<std::size_t>(height - 1 - y)] =
        const_cast<png_bytep>(rgba.data() + stride * static_cast<std::size_t>(y));
  }
  WriteState state;
  const bool written = WriteRows(file, width, height, rows.data(), state);
  // fflush must come first, since fsync only covers what has already left the stdio buffer. Both
  // precede the rename, so the final name is not given to data still waiting to reach the disk.
  const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  // Saved at once because fclose may overwrite errno.
  const int flush_errno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) return Written::Fail(state.error);
  if (!flushed || !closed) return Written::Fail(std::strerror(flush_errno));
  return Written::Ok();
}

bool WholePicture(int width, int height, std::span<const std::uint8_t> rgba) {
  // The sign tests run before the casts, which would turn a negative side into a huge number. A
  // 2×3 picture needs exactly 24 bytes.
  return width > 0 && height > 0 &&
         rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

Written SavePng(int width, int height, std::span<const std::uint8_t> rgba,
                const std::string& path) {
  if (!WholePicture(width, height, rgba)) {
    return Written::Fail("cannot write " + path + ": the picture is empty");
  }
  if (Written target = CheckTarget(path); !target) return target;
  std::string partial;
  const int fd = CreateBeside(path, partial);
  if (fd < 0) return Written::Fail("cannot write " + path + ": " + std::strerror(errno));
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    // A failed fdopen leaves the descriptor open, so it is closed here; errno is saved first
    // because the clean-up may change it.
    const int error = errno;
    ::close(fd);
    ::unlink(partial.c_str());
    return Written::Fail("cannot write " + path + ": " + std::strerror(error));
  }
  Written written = WriteAndClose(file, width, height, rgba);
  // The file is already closed here, and rename swaps it in as one step: readers of the path see
  // the old file or the whole new one.
  if (written && ::rename(partial.c_str(), path.c_str()) != 0) {
    written = Written::Fail(std::strerror(errno));
  }
  if (written) return written;
  ::unlink(partial.c_str());
  // The inner reasons do not name the target, so the path is added here.
  return Written::Fail("cannot write " + path + ": " + written.error());
}

}  // namespace vork
