// The stb functions the game calls (fonts, PNG screenshots), compiled once:
// the desktop build takes them from Debian's libstb, which has no
// WebAssembly copy.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
