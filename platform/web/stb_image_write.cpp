// The PNG writer of the screenshots, compiled in: a page has no system library of it.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
