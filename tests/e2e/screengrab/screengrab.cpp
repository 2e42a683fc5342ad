// Writes the whole screen of an X display as a binary PPM (8 bits a sample): screengrab DISPLAY FILE.
// The scenarios read the screen many times a step; one small process that takes the picture in one
// request costs a fraction of the xwd | xwdtopnm | pamdepth pipeline it stands for. A test program
// of its own rather than a call in the test: a server that goes away under a test ends this process,
// never the test (Xlib exits on a lost connection).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

namespace {

// The shift that brings the top bit of `mask` to bit 7, and the mask's width.
void Field(unsigned long mask, int* shift, int* bits) {
  *shift = 0;
  *bits = 0;
  if (!mask) return;
  while (!(mask & 1)) {
    mask >>= 1;
    ++*shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++*bits;
  }
}

unsigned char Sample(unsigned long pixel, int shift, int bits) {
  if (bits == 0) return 0;
  const unsigned long v = (pixel >> shift) & ((1ul << bits) - 1);
  return static_cast<unsigned char>(bits >= 8 ? v >> (bits - 8) : v * 255 / ((1ul << bits) - 1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: screengrab DISPLAY FILE\n");
    return 2;
  }
  Display* display = XOpenDisplay(argv[1]);
  if (!display) return 1;
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  XImage* image = XGetImage(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return 1;
  int shifts[3], bits[3];
  Field(image->red_mask, &shifts[0], &bits[0]);
  Field(image->green_mask, &shifts[1], &bits[1]);
  Field(image->blue_mask, &shifts[2], &bits[2]);
  std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  const size_t head = out.size();
  out.resize(head + static_cast<size_t>(width) * height * 3);
  unsigned char* to = reinterpret_cast<unsigned char*>(&out[head]);
  // The usual depth-24 server: each pixel's bytes blue, green, red, unused.
  const bool bgrx = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                    image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
  for (int y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const unsigned char*>(image->data) + static_cast<size_t>(y) * image->bytes_per_line;
    for (int x = 0; x < width; ++x) {
      if (bgrx) {
        *to++ = row[4 * x + 2];
        *to++ = row[4 * x + 1];
        *to++ = row[4 * x];
        continue;
      }
      const unsigned long pixel = XGetPixel(image, x, y);
      for (int c = 0; c < 3; ++c) *to++ = Sample(pixel, shifts[c], bits[c]);
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  // Written beside the file and put in place whole, so that a reader never meets half a picture.
  const std::string part = std::string(argv[2]) + ".part";
  FILE* file = std::fopen(part.c_str(), "wb");
  if (!file) return 1;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  if (std::fclose(file) != 0 || !written || std::rename(part.c_str(), argv[2]) != 0) return 1;
  return 0;
}
