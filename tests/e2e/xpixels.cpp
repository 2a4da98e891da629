// xpixels WINDOW X Y WIDTH HEIGHT RRGGBB: prints how many pixels of that
// colour a part of an X11 window shows. One request to the server, so it can
// look many times within a moment that a screenshot tool would miss (the
// one-second hold after a miss).
// Exit status: 0 counted, 1 the window or the part cannot be read, 2 bad use
// or no display.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A whole number of the given base, all of the text.
bool Number(const char *text, int base, long &value)
{
    char *end = nullptr;
    value = std::strtol(text, &end, base);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char **argv)
{
    long id = 0, x = 0, y = 0, width = 0, height = 0, colour = 0;
    if (argc != 7 || !Number(argv[1], 0, id) || !Number(argv[2], 10, x) || !Number(argv[3], 10, y)
        || !Number(argv[4], 10, width) || !Number(argv[5], 10, height) || !Number(argv[6], 16, colour) || id <= 0
        || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > 32767 || y + height > 32767) {
        std::fprintf(stderr, "usage: xpixels WINDOW X Y WIDTH HEIGHT RRGGBB\n");
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "xpixels: cannot open the display\n");
        xcb_disconnect(c);
        return 2;
    }
    const auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_drawable_t(id), int16_t(x), int16_t(y),
                                      uint16_t(width), uint16_t(height), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(xcb_get_image_reply(c, cookie, nullptr),
                                                                       &std::free);
    // A depth-24 picture comes as 32 bits a pixel, blue first (the server's
    // byte order on the machines the tests run on), rows unpadded.
    if (!image || image->depth != 24 || xcb_get_image_data_length(image.get()) != width * height * 4) {
        std::fprintf(stderr, "xpixels: cannot read %ldx%ld+%ld+%ld of window 0x%lx\n", width, height, x, y,
                     static_cast<unsigned long>(id));
        xcb_disconnect(c);
        return 1;
    }
    const uint8_t *p = xcb_get_image_data(image.get());
    long count = 0;
    for (long i = 0; i < width * height; ++i, p += 4)
        if ((long(p[2]) << 16 | long(p[1]) << 8 | long(p[0])) == colour)
            ++count;
    std::printf("%ld\n", count);
    xcb_disconnect(c);
    return 0;
}
